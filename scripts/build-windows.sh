#!/bin/sh
# make windows: the program for 64-bit Windows, from Debian's own packages. Installs the MinGW-w64
# toolchain and Wine, builds Qt for Windows once (scripts/windows-qt.sh), cross-builds the
# program with warnings as errors, runs its suites under Wine and makes, in build/windows/,
# the portable zip, its debug zip and the installer, then the winget and scoop manifests of them.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh run test windows
# Its notices reach the terminal; its stdout is the prefix alone, and its failure ends this.
qt=$(sh scripts/windows-qt.sh)
export ZERUDAZER_WINDOWS_QT="$qt"
cmake --preset windows
cmake --build --preset windows
cmake --build --preset windows --target installer
ctest --preset windows
cd build/windows
cpack
cmake --build . --target windows_manifests
