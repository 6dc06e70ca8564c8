#!/bin/sh
# Prints the files of a source tree, each as a path below it ended by a NUL: in a checkout the
# files git tracks and the new ones it does not ignore, edits not yet committed included;
# elsewhere every file but those of git and of the build trees in build/.
# Usage: source-files.sh SOURCE_DIR
set -eu
cd "$1"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    # git still lists a tracked file that is gone from the working tree.
    # shellcheck disable=SC2016 # the inner shell's own loop variable
    git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ ! -e "$f" ] || printf "%s\0" "$f"; done' sh
else
    find . -path ./build -prune -o -name .git -prune -o ! -type d -printf '%P\0'
fi
