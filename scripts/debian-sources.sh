# shellcheck shell=sh
# Sourced by clean-root.sh and buildd.sh: the apt sources of a fresh root of a Debian release,
# from the mirror this machine's own apt sources name.

# The first "deb" URI of the host's sources that matches a pattern, from either source format.
mirror_of() {
    {
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs:[[:space:]]*//p' | tr ' ' '\n'
        grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | sed 's/\[[^]]*\]//' |
            awk '{ print $2 }'
    } | grep -E "$1" | head -n 1
}

# debian_sources RELEASE prints one "deb" line a suite, as mmdebstrap takes them: the release's
# own, and for a stable release its -updates and -security, which unstable has not.
debian_sources() {
    archive=$(mirror_of '/debian/?$')
    security=$(mirror_of '/debian-security/?$')
    if [ -z "$archive" ]; then
        echo "$0: this machine's apt sources name no Debian archive" >&2
        return 1
    fi
    echo "deb $archive $1 main"
    case $1 in
    sid | unstable) ;;
    *)
        echo "deb $archive $1-updates main"
        [ -z "$security" ] || echo "deb $security $1-security main"
        ;;
    esac
}

# A mirror's copy of a suite can carry a Release file past its Valid-Until (a snapshot of
# unstable does within days): the roots accept it, its signature is still checked.
# shellcheck disable=SC2034 # used by the scripts that source this file
valid_until_option='--aptopt=Acquire::Check-Valid-Until "false"'
