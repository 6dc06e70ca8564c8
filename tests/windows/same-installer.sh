#!/bin/sh
# Makes the installer again from a copy of the same files, under another folder, with other file
# times, at another time, in another time zone, locale and umask, and compares it byte for byte
# with the one made first.
#
#   same-installer.sh MAKE_INSTALLER CONFIG FOLDER VERSION INSTALLER WORK
set -eu
make=$1 config=$2 folder=$3 version=$4 first=$5 work=$6
rm -rf "$work"
mkdir -p "$work"
umask 077
cp -R "$folder" "$work/files"
again=$work/$(basename "$first")
TZ=Pacific/Kiribati LC_ALL=C.UTF-8 faketime -f +400d \
    sh "$make" "$config" "$work/files" "$version" "$again"
if cmp "$first" "$again"; then
    echo "ok: $(basename "$first") is the same made again"
else
    echo "FAIL: $(basename "$first") differs when made again under $work"
    exit 1
fi
