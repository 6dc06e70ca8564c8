#!/bin/sh
# Copies the source tree into a new folder: the files a checkout holds, edits not yet
# committed included, and never a build tree (source-files.sh says which).
# Usage: copy-source.sh SOURCE_DIR TARGET_DIR
set -eu
src=$1 tree=$2
mkdir -p "$tree"
sh "$(dirname "$0")/source-files.sh" "$src" | tar -C "$src" --null -T - -cf - | tar -C "$tree" -xf -
