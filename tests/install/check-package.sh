#!/bin/sh
# Checks the Debian packages that build-package-as.sh built: what the program's package holds,
# the hardening of its binary, the build log, the debug symbols, lintian's verdict, and the
# packaged program started under Xvfb.
# Usage: check-package.sh files|hardening|buildlog|dbgsym|lintian|starts PACKAGE_DIR
#            EXPECTED_LIST
set -eu
check=$1 dir=$2 expected=$3
deb=$(ls "$dir"/qem-zerudazer_*.deb)
dbgsym=$(ls "$dir"/qem-zerudazer-dbgsym_*.deb)
unpacked=$dir/unpacked-$check
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
binary=$unpacked/usr/bin/qem-zerudazer
case $check in
files)
    # What an install puts under the prefix, and the package's own copyright and changelog.
    wanted=$( (sed 's|^|usr/|' "$expected"; printf '%s\n' \
        usr/share/doc/qem-zerudazer/copyright usr/share/doc/qem-zerudazer/changelog.gz) |
        LC_ALL=C sort)
    actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' |
        LC_ALL=C sort)
    if [ "$actual" != "$wanted" ]; then
        echo "$deb holds other files (- expected, + packaged):"
        printf '%s\n' "$wanted" >"$dir/expected-files"
        printf '%s\n' "$actual" | diff -u "$dir/expected-files" - || true
        exit 1
    fi
    echo "$(printf '%s\n' "$actual" | wc -l) files packaged as expected"
    ;;
hardening)
    out=$(hardening-check "$binary" || true)
    echo "$out"
    for feature in 'Position Independent Executable' 'Stack protected' \
        'Fortify Source functions' 'Read-only relocations' 'Immediate binding'; do
        printf '%s\n' "$out" | grep -q "^ $feature: yes" || {
            echo "FAIL: $feature"; exit 1
        }
    done
    ;;
buildlog)
    # blhc prints only what is missing, and exits 0 on a clean log. The compiler makes
    # position-independent executables by itself; immediate binding is asked for.
    out=$(blhc --bindnow "$dir/build.log" 2>&1) || { echo "$out"; exit 1; }
    [ -z "$out" ] || { echo "$out"; exit 1; }
    echo "blhc: every compile and link line has the build flags"
    ;;
dbgsym)
    # The debug symbols are found by the binary's build id, and name no build directory.
    id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: *//p')
    debug=$dir/debug-symbols
    rm -rf "$debug"
    dpkg-deb -x "$dbgsym" "$debug"
    file=$debug/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
    [ -f "$file" ] || { echo "FAIL: no $file for build id $id"; exit 1; }
    echo "ok: debug symbols for build id $id"
    # The debug sections are compressed; the path is looked for in their text.
    objcopy --decompress-debug-sections "$file" "$debug/plain.debug"
    if grep -aq "$(cd "$dir" && pwd)" "$binary" "$debug/plain.debug"; then
        echo "FAIL: the build directory is named in the binary or its debug symbols"; exit 1
    fi
    echo "ok: no build path in the binary or its debug symbols"
    ;;
lintian)
    # The .changes brings the .dsc and both .debs along.
    changes=$(ls "$dir"/*.changes)
    echo "lintian $changes: $(sed -n 's/^ [0-9a-f]\{64\} [0-9]* //p' "$changes" | tr '\n' ' ')"
    # A release older than the package's Standards-Version has a lintian that does not know it.
    set -- --pedantic --fail-on error,warning --suppress-tags newer-standards-version "$changes"
    lintian --display-info "$@" 2>&1 |
        grep -v '^running with root privileges is not recommended!$' || true
    lintian "$@" >/dev/null 2>&1
    ;;
starts)
    exec sh "$(dirname "$0")/start-under-xvfb.sh" "$binary"
    ;;
*)
    echo "usage: $0 files|hardening|buildlog|dbgsym|lintian|starts PACKAGE_DIR EXPECTED" >&2
    exit 2
    ;;
esac
