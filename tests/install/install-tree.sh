#!/bin/sh
# Installs the build into a fresh prefix and compares what landed there with the expected list.
# Usage: install-tree.sh BUILD_DIR PREFIX EXPECTED_LIST
set -eu
build=$1 prefix=$2 expected=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
# Files and links alike: anything installed by mistake must show up.
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$expected")
if [ "$actual" != "$wanted" ]; then
    echo "Installed files differ from $expected (- expected, + installed):"
    printf '%s\n' "$wanted" >"$prefix.expected"
    printf '%s\n' "$actual" | diff -u "$prefix.expected" - || true
    rm -f "$prefix.expected"
    exit 1
fi
# The binary must not look for libraries next to itself.
if readelf -d "$prefix/$(head -n1 "$expected")" | grep -Eq 'RPATH|RUNPATH'; then
    echo "The installed binary carries a library search path"
    exit 1
fi
echo "$(printf '%s\n' "$actual" | wc -l) files installed as expected"
