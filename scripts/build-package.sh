#!/bin/sh
# Builds the Debian source and binary packages from a copy of the source tree, so that the
# checkout stays clean and every output lands in OUT_DIR: the .dsc and its tarball, the
# program's .deb and its -dbgsym .deb, the .buildinfo, the .changes and the build log.
# Usage: build-package.sh SOURCE_DIR OUT_DIR [JOBS]
set -eu
src=$(cd "$1" && pwd -P) out=$2 jobs=${3:-auto}
name=$(cd "$src" && dpkg-parsechangelog -S Source)
version=$(cd "$src" && dpkg-parsechangelog -S Version)
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/$name-$version
sh "$src/scripts/copy-source.sh" "$src" "$tree"
cd "$tree"
if ! dpkg-buildpackage -us -uc -J"$jobs" >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    exit 1
fi
ls "$out"/*.dsc "$out"/*.deb "$out"/*.changes
