#!/bin/sh
# Tries the README's two commands the way a new user meets them: a fresh root of a Debian
# release, a clone of this checkout in it, and `make run` and then `make test` run by a normal
# user who has sudo. Prints each preset's ctest summary; exits non-zero at the first failure.
#
#   scripts/clean-root.sh [RELEASE]     RELEASE is a Debian codename, trixie when not given
#
# CLEAN_ROOT_USER=root runs the two commands as root instead; CLEAN_ROOT_ARCH=i386 makes a root
# of that architecture (one this machine's kernel runs), the machine's own when not given.
# CLEAN_ROOT_WINDOWS=1 runs `make windows` instead of the two, Qt for Windows built anew, and
# prints how long it took; WINDOWS_QT_JOBS and CMAKE_BUILD_PARALLEL_LEVEL are handed to it.
#
# The root is made with mmdebstrap from the mirror this machine's own apt sources name, and
# is kept in build/clean-root/RELEASE-USER (RELEASE-ARCH-USER for another architecture,
# RELEASE-windows-USER for make windows) for a look afterwards; the next run makes it anew.
set -eu

release=${1:-trixie}
project=$(cd "$(dirname "$0")/.." && pwd)
user=${CLEAN_ROOT_USER:-tester}
home=/home/$user
arch=${CLEAN_ROOT_ARCH:-$(dpkg --print-architecture)}
[ "$user" = root ] && home=/root

if [ "$(id -u)" -ne 0 ]; then
    exec sudo env CLEAN_ROOT_USER="$user" CLEAN_ROOT_ARCH="${CLEAN_ROOT_ARCH:-}" \
        CLEAN_ROOT_WINDOWS="${CLEAN_ROOT_WINDOWS:-}" WINDOWS_QT_JOBS="${WINDOWS_QT_JOBS:-}" \
        CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-}" sh "$0" "$@"
fi

. "$project/scripts/debian-sources.sh"
sources=$(debian_sources "$release")

if ! command -v mmdebstrap >/dev/null || ! command -v arch-test >/dev/null; then
    apt-get -o DPkg::Lock::Timeout=900 update -q
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        mmdebstrap arch-test
fi

root="$project/build/clean-root/$release-$user"
[ "$arch" = "$(dpkg --print-architecture)" ] || root="$project/build/clean-root/$release-$arch-$user"
[ -z "${CLEAN_ROOT_WINDOWS:-}" ] || root="$project/build/clean-root/$release-windows-$user"
mounted=""
# Every process whose root is the fresh one; nothing else on the machine is touched.
end_root_processes() {
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -TERM "${p#/proc/}" 2>/dev/null
    done
    return 0
}
cleanup() {
    end_root_processes
    for m in $mounted; do umount -l "$m" 2>/dev/null || true; done
    [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# A run that was killed can leave the host's /dev and others mounted in the old root: they
# are let go before it is removed, and the removal never leaves the root's file system.
grep -o " $root/[^ ]*" /proc/mounts | sort -r | while read -r m; do umount -l "$m" || true; done
rm -rf --one-file-system "$root"
mkdir -p "$root"
# One argument a suite, as mmdebstrap takes them.
set --
while read -r line; do set -- "$@" "$line"; done <<EOF
$sources
EOF
echo "clean-root: making a fresh $release root ($arch) in $root"
set -- --architectures="$arch" "$valid_until_option" "$@"
if [ "$user" = root ]; then
    mmdebstrap --variant=minbase --include=git,make,ca-certificates,locales,xauth \
        "$release" "$root" "$@"
else
    # shellcheck disable=SC2016 # mmdebstrap runs each hook with the root as $1
    mmdebstrap --variant=minbase --include=sudo,git,make,ca-certificates,locales,xauth \
        --customize-hook='chroot "$1" useradd --create-home --shell /bin/bash '"$user" \
        --customize-hook='echo "'"$user"' ALL=(ALL) NOPASSWD: ALL" > "$1/etc/sudoers.d/'"$user"'"' \
        --customize-hook='chmod 0440 "$1/etc/sudoers.d/'"$user"'"' \
        "$release" "$root" "$@"
fi

for m in sys dev dev/pts; do
    mount --rbind "/$m" "$root/$m"
    mount --make-rslave "$root/$m"
    mounted="$root/$m $mounted"
done
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted="$root/dev/shm $mounted"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" && mounted="$root/tmp $mounted"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The clone is of what is committed, as CI and a new user get it.
git clone --quiet --no-local "$project" "$root$home/zerudazer"
chroot "$root" chown -R "$user:" "$home/zerudazer"

# The root's processes see only one another, in a process namespace of their own with a
# /proc of its own: the host's, an Orca of the same user id among them, stay out of sight.
as_user() {
    unshare --pid --fork --kill-child --mount-proc="$root/proc" \
        chroot "$root" /usr/sbin/runuser -l "$user" -c "cd zerudazer && $1"
}

if [ -n "${CLEAN_ROOT_WINDOWS:-}" ]; then
    echo "clean-root: make windows as $user"
    log="$root$home/make-windows.log"
    start=$(date +%s)
    jobs="WINDOWS_QT_JOBS='${WINDOWS_QT_JOBS:-}'"
    jobs="$jobs CMAKE_BUILD_PARALLEL_LEVEL='${CMAKE_BUILD_PARALLEL_LEVEL:-}'"
    if ! as_user "$jobs make windows" >"$log" 2>&1; then
        tail -n 80 "$log"
        echo "clean-root: make windows on $release failed (whole log: $log)" >&2
        exit 1
    fi
    seconds=$(($(date +%s) - start))
    grep -E '^([0-9]+% tests passed|Total Test time|CPack: - package: )' "$log"
    echo "clean-root: make windows passed on $release in $((seconds / 60)) min $((seconds % 60)) s"
    exit 0
fi

# make run shows the window and stays until it is closed: it gets an X server of the
# host's, whose socket folder is bound into the root, and is ended once its window is up.
echo "clean-root: make run as $user"
[ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mounted="$root/tmp/.X11-unix $mounted"
fifo=$(mktemp -u)
mkfifo "$fifo"
sh "$project/tests/xvfb.sh" 1024x768 >"$fifo" 2>/dev/null &
xvfb_pid=$!
read -r display <"$fifo"
rm -f "$fifo"
log="$root$home/make-run.log"
as_user "DISPLAY=:$display make run" >"$log" 2>&1 &
run_pid=$!
shown=""
while kill -0 "$run_pid" 2>/dev/null; do
    if DISPLAY=:$display xwininfo -root -tree 2>/dev/null | grep -q '"QEM - '; then
        shown=yes
        break
    fi
    sleep 1
done
end_root_processes
wait "$run_pid" || true
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
if [ -z "$shown" ]; then
    tail -n 40 "$log"
    echo "clean-root: make run on $release did not show the main window" >&2
    exit 1
fi
echo "clean-root: make run on $release showed the main window"

echo "clean-root: make test as $user"
log="$root$home/make-test.log"
if ! as_user "make test" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "clean-root: make test on $release failed (whole log: $log)" >&2
    exit 1
fi
grep -E '^(ctest --preset|[0-9]+% tests passed|Total Test time)' "$log"
if [ "$user" = root ]; then
    echo "clean-root: make run and make test passed on $release as root"
else
    echo "clean-root: make run and make test passed on $release as a user with sudo"
fi
