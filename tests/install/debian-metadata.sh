#!/bin/sh
# Checks that debian/ says what the build is configured with: the maker's addresses in the
# control file, the copyright file made from LICENSE, and one version and release date: the
# changelog's version is the build's, and the manual page, the AppStream metadata and the
# program's About window (read by about-texts.py, with PYTHON) say the same.
# Usage: debian-metadata.sh SOURCE_DIR EXPECTED_FIELDS EXPECTED_COPYRIGHT MANUAL_PAGE METAINFO
#            VERSION PYTHON BINARY
set -eu
src=$1 fields=$2 copyright=$3 manual=$4 metainfo=$5 build_version=$6 python=$7 binary=$8
here=$(cd "$(dirname "$0")" && pwd)
status=0
fail() { echo "FAIL: $*"; status=1; }

while IFS= read -r line; do
    grep -Fqx "$line" "$src/debian/control" || fail "debian/control has no line '$line'"
done <"$fields"
diff -u "$copyright" "$src/debian/copyright" ||
    fail "debian/copyright is not the one made from LICENSE (- made, + debian/)"

cd "$src"
version=$(dpkg-parsechangelog -S Version)
date=$(date -u -d "@$(dpkg-parsechangelog -S Timestamp)" +%F)
grep -q "^\.TH QEM-ZERUDAZER 1 $date \"qem-zerudazer $version\" " "$manual" ||
    fail "the manual page is not dated $date for version $version: $(head -n1 "$manual")"
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" ||
    fail "the AppStream metadata has no release $version of $date"
[ "$version" = "$build_version" ] ||
    fail "the changelog's version is $version, the build's (CMakeLists.txt) $build_version"
# The About window's version text: "v", the version, then blanks.
about=$("$python" "$here/about-texts.py" "$binary") || fail "the About window was not read"
pattern=$(printf '%s' "$version" | sed 's/[.]/[.]/g')
printf '%s\n' "$about" | grep -q "^v$pattern " ||
    fail "the About window shows no version $version:
$about"
# The manual page as mandoc reads it, style hints included.
out=$(mandoc -Tlint -W style "$manual" 2>&1) || true
[ -z "$out" ] || fail "mandoc on the manual page: $out"
[ $status -ne 0 ] || echo "debian/ agrees with the build and its About window: version $version of $date"
exit $status
