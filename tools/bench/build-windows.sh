#!/bin/sh
# The Windows build for make bench's rows under Wine: the program and the baseline window
# cross-built into the bench-windows preset's folder, once Qt for Windows has been built
# (make windows builds it; scripts/windows-qt.sh keeps it in CACHE_DIR). Without it, or
# without the cross compiler, it says so and builds nothing, and run.sh leaves the rows out.
#
#   build-windows.sh [CACHE_DIR]
set -eu
cd "$(dirname "$0")/../.."
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/qem-zerudazer}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    ! ls "$cache"/qtbase-*/.complete >/dev/null 2>&1; then
    echo "bench: no Qt for Windows built yet (make windows), the Windows rows are left out" >&2
    exit 0
fi
ZERUDAZER_WINDOWS_QT=$(sh scripts/windows-qt.sh "$cache" | tail -n 1)
export ZERUDAZER_WINDOWS_QT
cmake --preset bench-windows
cmake --build --preset bench-windows
