#!/bin/sh
# Checks that debian/ says what the build is configured with: the maker's addresses in the
# control file, the copyright file made from LICENSE, and one version and release date in
# the changelog, the manual page and the AppStream metadata.
# Usage: debian-metadata.sh SOURCE_DIR EXPECTED_FIELDS EXPECTED_COPYRIGHT MANUAL_PAGE METAINFO
set -eu
src=$1 fields=$2 copyright=$3 manual=$4 metainfo=$5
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
# The manual page as mandoc reads it, style hints included.
out=$(mandoc -Tlint -W style "$manual" 2>&1) || true
[ -z "$out" ] || fail "mandoc on the manual page: $out"
[ $status -ne 0 ] || echo "debian/ agrees with the build: version $version of $date"
exit $status
