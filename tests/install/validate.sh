#!/bin/sh
# Runs a desktop metadata validator and fails on any error or warning, not only on errors.
# Usage: validate.sh desktop FILE | validate.sh metainfo FILE PREFIX
set -eu
# appstreamcli COMMAND PATH, pedantic and offline.
appstream_check() {
    out=$(appstreamcli "$1" --pedantic --no-net "$2" 2>&1) || { echo "$out"; exit 1; }
    echo "$out"
    if printf '%s\n' "$out" | grep -Eq '^ *([EW]: |P: .*cid-contains-uppercase-letter)'; then
        exit 1
    fi
}
case $1 in
desktop)
    # desktop-file-validate prints only problems, and exits 0 after warnings.
    out=$(desktop-file-validate "$2" 2>&1) || { echo "$out"; exit 1; }
    [ -z "$out" ] || { echo "$out"; exit 1; }
    ;;
metainfo)
    # The file on its own, then the installed tree, which also checks that the desktop file
    # and the icon it names are where the metadata says. Of the pedantic hints, an upper-case
    # letter in the id counts too, as AppStream asks for lower-case ids.
    appstream_check validate "$2"
    appstream_check validate-tree "$3"
    ;;
*)
    echo "usage: $0 desktop FILE | metainfo FILE PREFIX" >&2
    exit 2
    ;;
esac
