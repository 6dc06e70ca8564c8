#!/bin/sh
# Copies the source tree into a new folder: the files a checkout holds, edits not yet
# committed included, and never a build tree.
# Usage: copy-source.sh SOURCE_DIR TARGET_DIR
set -eu
src=$1 tree=$2
mkdir -p "$tree"
if [ "$(git -C "$src" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$src" && pwd -P)" ]; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi
