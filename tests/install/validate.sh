#!/bin/sh
# Runs a desktop metadata validator and fails on any error or warning, not only on errors.
# Usage: validate.sh desktop FILE | validate.sh metainfo FILE PREFIX
set -eu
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
    for check in "validate --pedantic --no-net $2" "validate-tree --pedantic --no-net $3"; do
        out=$(appstreamcli $check 2>&1) || { echo "$out"; exit 1; }
        echo "$out"
        if printf '%s\n' "$out" | grep -Eq '^ *([EW]: |P: .*cid-contains-uppercase-letter)'; then
            exit 1
        fi
    done
    ;;
*)
    echo "usage: $0 desktop FILE | metainfo FILE PREFIX" >&2
    exit 2
    ;;
esac
