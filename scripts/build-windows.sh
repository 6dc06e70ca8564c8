#!/bin/sh
# make windows: the program for 64-bit Windows, from Debian's own packages. Installs the MinGW-w64
# toolchain and Wine, builds Qt for Windows once (scripts/windows-qt.sh), cross-builds the
# program with warnings as errors, runs its suites under Wine and makes, in build/windows/,
# the portable zip and the installer.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh run test windows
qt=$(sh scripts/windows-qt.sh | tail -n 1)
export ZERUDAZER_WINDOWS_QT="$qt"
cmake --preset windows
cmake --build --preset windows
cmake --build --preset windows --target installer
ctest --preset windows
cd build/windows
cpack
