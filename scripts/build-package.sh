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
mkdir -p "$out/$name-$version"
out=$(cd "$out" && pwd)
tree=$out/$name-$version
# The files a checkout holds, edits not yet committed included, and never a build tree.
if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$src" ]; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi
cd "$tree"
if ! dpkg-buildpackage -us -uc -J"$jobs" >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    exit 1
fi
ls "$out"/*.dsc "$out"/*.deb "$out"/*.changes
