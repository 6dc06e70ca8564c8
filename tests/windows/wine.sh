#!/bin/sh
# Wine for the Windows build's tests, in a prefix of the build's own:
#
#   wine.sh start PREFIX [DPI]     makes the prefix and starts its server, which stays; its
#                                  programs get the DPI as the system's (96 unless told)
#   wine.sh stop PREFIX            ends the server and every program of the prefix
#   wine.sh run PREFIX DLL_DIRS PROGRAM [ARGUMENTS...]
#                                  runs a Qt Test program; DLL_DIRS are the folders of the DLLs
#                                  it links, separated by ':'
#
# The server is started apart, its output going nowhere: started by the first test instead,
# it and the prefix's services would keep that test's output pipe open, and ctest would wait
# for them until the test timed out.
#
# Programs are started by the loader WINELOADER names, Wine's 64-bit one as CMake found it:
# where wine32 is installed, /usr/bin/wine starts the 32-bit loader, which starts a 64-bit
# program as another process.
set -eu
command=$1
export WINEPREFIX="$2"
shift 2
export WINEDEBUG=-all
wine=${WINELOADER:-wine}
# No prompts to install Wine's .NET and HTML engines into the prefix, nothing here uses them;
# no menu entries and icons for the shortcuts programs make, which Wine would put in the
# user's own desktop menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
case $command in
start)
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    "$wine" wineboot -i </dev/null >"$WINEPREFIX/wineboot.log" 2>&1
    if [ $# -gt 0 ]; then
        "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
            </dev/null >>"$WINEPREFIX/wineboot.log" 2>&1
        # Under Wine 10 the DPI takes only for a desktop started after it is set (under Wine 8
        # it took at once), and wineboot started the prefix's desktop: it is started again.
        wineserver -k
        wineserver -w
        wineserver -p </dev/null >/dev/null 2>&1
        "$wine" wineboot </dev/null >>"$WINEPREFIX/wineboot.log" 2>&1
    fi
    ;;
stop)
    wineserver -k 2>/dev/null || true
    ;;
run)
    WINEPATH=""
    old_ifs=$IFS
    IFS=:
    for dir in $1; do
        WINEPATH="$WINEPATH${WINEPATH:+;}Z:$(printf '%s' "$dir" | tr / '\134')"
    done
    IFS=$old_ifs
    export WINEPATH
    shift
    # Wine keeps the host's QT_ variables from Windows programs, and passes on those named
    # WINEQT_ in their stead: the tests' QT_QPA_PLATFORM among them.
    for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
        eval "export WINE$variable=\"\$$variable\""
    done
    # Qt Test's log reaches ctest only through a file: under Wine its console output is lost.
    log=$(mktemp)
    status=0
    "$wine" "$@" -o "$log,txt" </dev/null || status=$?
    cat "$log"
    rm -f "$log"
    exit $status
    ;;
esac
