#!/bin/sh
# Builds the source package the way Debian's buildds build it: in a fresh root of a release
# made by mmdebstrap --variant=buildd, with build-essential and the Build-Depends alone, as a
# user that is not root, with no network but loopback, the tests run unless nocheck is asked
# for. Then that release's lintian looks at the source and the packages. Prints one line a
# build; exits non-zero when any failed.
#
#   scripts/buildd.sh [TARGET...]   TARGET is RELEASE[/ARCH][+nocheck]; when none is given:
#                                   bookworm trixie sid sid/i386 sid+nocheck
#
# Each build's logs and packages stay in build/buildd/TARGET; the roots are thrown away.
# BUILDD_JOBS sets the build's parallel=, 4 when not set.
set -eu

project=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- bookworm trixie sid sid/i386 sid+nocheck
if [ "$(id -u)" -ne 0 ]; then
    exec sudo env BUILDD_JOBS="${BUILDD_JOBS:-4}" sh "$0" "$@"
fi
. "$project/scripts/debian-sources.sh"

# The second half: run by mmdebstrap as the root's customize hook, with the root's /dev, /proc
# and /sys mounted. Builds in /build as the user "builder", then copies what came out.
if [ "${1:-}" = --in-root ]; then
    root=$2 out=$3 profile=$4 jobs=$5
    echo "builder:x:1000:1000::/build:/bin/sh" >>"$root/etc/passwd"
    echo "builder:x:1000:" >>"$root/etc/group"
    mkdir "$root/build"
    cp "$out"/source/* "$root/build/"
    chroot "$root" sh -c 'cd /build && dpkg-source --no-check -x *.dsc src' >/dev/null
    chroot "$root" env DEBIAN_FRONTEND=noninteractive \
        apt-get build-dep -y -q ${profile:+-P "$profile"} /build/src >"$out/build-deps.log" 2>&1 ||
        { tail -n 20 "$out/build-deps.log"; exit 1; }
    chroot "$root" chown -R builder: /build
    options="parallel=$jobs${profile:+ $profile}"
    # A network namespace of its own, where only loopback is up, as on a buildd.
    status=0
    # shellcheck disable=SC2016 # the inner shells expand their own arguments
    unshare --net sh -c 'ip link set lo up && exec chroot --userspec=1000:1000 "$1" \
        env -i PATH=/usr/bin:/bin HOME=/nonexistent LC_ALL=C.UTF-8 \
            DEB_BUILD_OPTIONS="$2" DEB_BUILD_PROFILES="$3" \
        sh -c "cd /build/src && dpkg-buildpackage -us -uc -B"' sh \
        "$root" "$options" "$profile" >"$out/build.log" 2>&1 || status=$?
    cp "$root"/build/*.deb "$root"/build/*.buildinfo "$root"/build/*.changes "$out/" 2>/dev/null ||
        true
    [ "$status" -eq 0 ] || exit "$status"
    # The conversion core's tests once more, for their line in the summary.
    if [ -z "$profile" ]; then
        chroot "$root" sh -c '/build/src/obj-*/tests/tst_modes' >"$out/tst_modes.log" 2>&1
    fi
    chroot "$root" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends lintian >/dev/null 2>&1
    # A release older than the package's Standards-Version has a lintian that does not know it.
    chroot --userspec=1000:1000 "$root" env HOME=/build sh -c 'lintian --pedantic \
        --fail-on error,warning --suppress-tags newer-standards-version /build/*.dsc /build/*.changes' \
        >"$out/lintian.log" 2>&1 || { cat "$out/lintian.log"; exit 1; }
    exit 0
fi

if ! command -v mmdebstrap >/dev/null || ! command -v arch-test >/dev/null; then
    apt-get -o DPkg::Lock::Timeout=900 update -q
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        mmdebstrap arch-test
fi

# One source package for every build, of what the checkout holds.
work=$project/build/buildd
source=$work/source.$$
trap 'rm -rf "$source"' EXIT
rm -rf "$source"
tree=$source/$(cd "$project" && dpkg-parsechangelog -S Source)-$(cd "$project" && dpkg-parsechangelog -S Version)
sh "$project/scripts/copy-source.sh" "$project" "$tree"
(cd "$source" && dpkg-source -b "${tree##*/}" >/dev/null && rm -rf "$tree")

jobs=${BUILDD_JOBS:-4}
failed=0
for target in "$@"; do
    release=${target%%[/+]*}
    arch=$(dpkg --print-architecture)
    case $target in */*) arch=${target#*/} arch=${arch%%+*} ;; esac
    profile=""
    case $target in *+nocheck) profile=nocheck ;; esac
    out=$work/$(echo "$target" | tr '/+' '-_')
    rm -rf "$out"
    mkdir -p "$out"
    cp -r "$source" "$out/source"
    # One argument a suite, as mmdebstrap takes them.
    sources=$(debian_sources "$release")
    set --
    while read -r line; do set -- "$@" "$line"; done <<EOF
$sources
EOF
    start=$(date +%s)
    status=ok
    mmdebstrap --variant=buildd --architectures="$arch" --quiet \
        "$valid_until_option" \
        --customize-hook="sh '$project/scripts/buildd.sh' --in-root \"\$1\" '$out' '$profile' $jobs" \
        "$release" /dev/null "$@" >"$out/mmdebstrap.log" 2>&1 || status=failed
    took=$(($(date +%s) - start))
    warnings=$(grep -cE '^[^ ]+:[0-9]+:[0-9]+: warning:' "$out/build.log" 2>/dev/null || true)
    tests=$(grep -E '^[0-9]+% tests passed' "$out/build.log" 2>/dev/null | tail -n 1)
    modes=$(grep '^Totals:' "$out/tst_modes.log" 2>/dev/null | sed 's/, [0-9]*ms$//')
    line="buildd: $release/$arch${profile:+ ($profile)}: $status in ${took}s"
    line="$line, ${warnings:-0} compiler warnings, ${tests:-no tests run}"
    [ -z "$modes" ] || line="$line; tst_modes $modes"
    echo "$line"
    if [ $status != ok ]; then
        failed=1
        tail -n 40 "$out/mmdebstrap.log"
        echo "buildd: $release/$arch: logs in $out"
    fi
done
exit $failed
