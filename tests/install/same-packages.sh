#!/bin/sh
# Compares the .debs of two builds byte for byte, and on a difference says where it lies.
# Usage: same-packages.sh DIR_A DIR_B
set -eu
a=$1 b=$2
status=0
for deb in "$a"/*.deb; do
    name=$(basename "$deb")
    if cmp -s "$deb" "$b/$name"; then
        echo "ok: $name is the same in both builds"
        continue
    fi
    status=1
    echo "FAIL: $name differs between the builds"
    [ -f "$b/$name" ] || { echo "  (the second build made no $name)"; continue; }
    for part in control fsys; do
        [ $part = control ] && list="dpkg-deb --ctrl-tarfile" || list="dpkg-deb --fsys-tarfile"
        $list "$deb" | tar -tv --full-time >"$a/$name.$part.list"
        $list "$b/$name" | tar -tv --full-time >"$b/$name.$part.list"
        diff -u "$a/$name.$part.list" "$b/$name.$part.list" || true
    done
    rm -rf "$a/$name.tree" "$b/$name.tree"
    dpkg-deb -R "$deb" "$a/$name.tree"
    dpkg-deb -R "$b/$name" "$b/$name.tree"
    diff -r -q "$a/$name.tree" "$b/$name.tree" || true
done
exit $status
