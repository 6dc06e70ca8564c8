#!/bin/sh
# Builds the Debian packages under one of two settings of everything a build should not depend
# on: the build path, the umask, the time zone, the locale, the clock and the times of the
# source files.
# Usage: build-package-as.sh first|second SOURCE_DIR WORK_DIR
set -eu
variant=$1 src=$2 work=$3
build=$src/scripts/build-package.sh
# The two builds run side by side with the rest of the suite: a quarter of the cores each.
jobs=$(($(nproc) / 4))
[ "$jobs" -ge 1 ] || jobs=1
unset LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LANGUAGE
rm -rf "$work"
mkdir -p "$work"
case $variant in
first)
    umask 022
    TZ=UTC LANG=C.UTF-8 sh "$build" "$src" "$work/out" "$jobs"
    ;;
second)
    # Files group-writable and all of another date, as a checkout made elsewhere has
    # them; a deeper path, a zone 14 hours ahead, plain ASCII, and a clock more than a year
    # on. Only the clock is faked, not the times files carry, which ninja compares.
    umask 002
    copy=$work/checkout
    mkdir "$copy"
    tar -C "$src" --exclude=./build --exclude=./.git -cf - . |
        tar -C "$copy" -xf -
    chmod -R g+w "$copy"
    find "$copy" -exec touch -h -d '2001-02-03 04:05:06' {} +
    TZ=Pacific/Kiritimati LANG=C NO_FAKE_STAT=1 faketime -f +400d \
        sh "$build" "$copy" "$work/a/longer/build/path" "$jobs"
    ;;
*)
    echo "usage: $0 first|second SOURCE_DIR WORK_DIR" >&2
    exit 2
    ;;
esac
