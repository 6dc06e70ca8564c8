#!/bin/sh
# Runs shellcheck over every shell script of the source tree and flake8 (with the root's
# .flake8) over every Python file; fails on anything either finds. shellcheck reads no
# .shellcheckrc, so that one of the user's own changes nothing.
# A shell script is a file whose name ends in .sh or whose first line starts it with sh, dash,
# bash or ksh (the shells shellcheck knows), directly or through env, such as .ci/run; a Python
# file is one ending in .py or started with python. So debian/rules, a makefile, is not a shell
# script, nor are the shell lines inside the Makefile, debian/rules and the CMake files. The
# files are those of scripts/source-files.sh, so a new script is checked without being listed.
# Usage: lint.sh SOURCE_DIR [SHELLCHECK [FLAKE8]]
set -eu
cd "$1"
shellcheck=${2:-shellcheck} flake8=${3:-flake8}
# One path a line: a path with a line break in it would not be checked.
files=$(sh scripts/source-files.sh . | tr '\0' '\n')

# Sets kind to shell, python or nothing for a file.
kind_of() {
    kind=""
    case $1 in
    *.sh) kind=shell; return 0 ;;
    *.py) kind=python; return 0 ;;
    esac
    first=""
    IFS= read -r first <"$1" 2>/dev/null || true
    case $first in '#!'*) ;; *) return 0 ;; esac
    read -r interpreter program _ <<EOF
${first#??}
EOF
    if [ "${interpreter##*/}" = env ]; then interpreter=$program; fi
    case ${interpreter##*/} in
    sh | dash | bash | ksh) kind=shell ;;
    python | python3 | python3.*) kind=python ;;
    esac
}

# check KIND WHAT CHECKER [OPTION...] runs the checker over the files of that kind. It fails
# when there are none too: a search that went wrong would otherwise pass.
check() {
    wanted=$1 what=$2
    shift 2
    count=0
    while IFS= read -r file; do
        [ -f "$file" ] || continue
        kind_of "$file"
        [ "$kind" = "$wanted" ] || continue
        set -- "$@" "$file"
        count=$((count + 1))
    done <<EOF
$files
EOF
    echo "lint: $count $what"
    [ "$count" -gt 0 ] || { echo "lint: no $what found in $(pwd)"; return 1; }
    "$@"
}

echo "lint: shellcheck $("$shellcheck" --version | sed -n 's/^version: //p')," \
    "flake8 $("$flake8" --version | sed -n '1s/ .*//p')"
status=0
check shell "shell scripts" "$shellcheck" --norc || status=1
check python "Python files" "$flake8" --config .flake8 || status=1
exit "$status"
