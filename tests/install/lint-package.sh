#!/bin/sh
# Builds the Debian package from this build and fails on any error or warning of lintian's,
# the pedantic checks included; the informational tags are shown too.
# Usage: lint-package.sh BUILD_DIR WORK_DIR
set -eu
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/*.deb)
echo "lintian $package"
lintian --pedantic --display-info --fail-on error,warning "$package"
