#!/bin/sh
# Installs the packages of the named groups of debian-packages.txt that are not installed yet,
# through sudo when not run as root, then brings the system font cache up to date.
#
#   scripts/install-deps.sh run [test]
set -eu
list="$(dirname "$0")/../debian-packages.txt"
[ $# -gt 0 ] || set -- run
wanted=""
for group in "$@"; do
    found=$(awk -v group="[$group]" '
        /^\[/ { on = ($0 == group); seen = seen || on; next }
        on && !/^[[:space:]]*(#|$)/ { print }
        END { if (!seen) exit 1 }' "$list") || {
        echo "install-deps: no group [$group] in debian-packages.txt" >&2
        exit 2
    }
    wanted="$wanted $found"
done
# The missing ones become the arguments.
set --
for pkg in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || set -- "$@" "$pkg"
done
[ $# -eq 0 ] && exit 0
echo "Installing: $*"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=900 update -q
# Through env, so that sudo does not drop it.
$sudo env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "$@"
# Font packages refresh the cache of their own folders only; the folders of fonts that came
# with other packages can be left stale, and a stale system cache is rebuilt by every
# program a normal user starts, as it cannot write it. Only root can bring it up to date.
$sudo fc-cache -s
