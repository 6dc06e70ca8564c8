#!/bin/sh
# Starts the installed program on an X server of its own and checks that its main window is
# shown with its title, its icon and the window class that the menu entry names, and that it
# converts what is typed into it. The package's autopkgtest runs it too.
# Usage: start-under-xvfb.sh BINARY
# shellcheck disable=SC2317,SC2329 # the functions run from the trap and wait_for
set -eu
binary=$1
# The title of the conversion the program starts with.
title="QEM - Teplota °C=>°F"
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Polls a condition up to 30 s, time for a loaded machine; the condition is a command.
wait_for() {
    for _ in $(seq 300); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

mkfifo "$work/display"
sh "$(dirname "$0")/../xvfb.sh" 640x480 >"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! read -r display <"$work/display"; then
    echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
fi
DISPLAY=:$display
export DISPLAY
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$binary" 2>"$work/app.log" &
app_pid=$!

# The program's top-level window is the one carrying its window class.
find_window() {
    kill -0 "$app_pid" 2>/dev/null || { echo "The program ended:"; cat "$work/app.log"; exit 1; }
    window=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*("qem-zerudazer" .*/\1/p')
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'
}
if ! wait_for find_window; then
    echo "No main window was shown:"; xwininfo -root -children; cat "$work/app.log"; exit 1
fi

status=0
check() { # what, expected, actual
    if [ "$2" = "$3" ]; then
        echo "ok: $1 is $3"
    else
        echo "FAIL: $1 is '$3', expected '$2'"; status=1
    fi
}
property() {
    LC_ALL=C.UTF-8 xprop -id "$window" -notype "$1" | head -n1
}
check "the title" "_NET_WM_NAME = \"$title\"" "$(property _NET_WM_NAME)"
check "the window class" 'WM_CLASS = "qem-zerudazer", "qem-zerudazer"' "$(property WM_CLASS)"
check "the window's process" "_NET_WM_PID = $app_pid" "$(property _NET_WM_PID)"
icon=$(property _NET_WM_ICON)
case $icon in
*"Icon ("*) echo "ok: the icon is set ($icon)" ;;
*) echo "FAIL: no icon: $icon"; status=1 ;;
esac

# 100 typed into the input box (left) reads back as 212 from the result box (right), copied
# as a person copies it. No window manager runs, so a click is what gives the focus.
size=$(xwininfo -id "$window" | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | tr '\n' ' ')
width=${size%% *} height=${size#* }
height=${height% }
# Two clicks on one spot closer than the double-click time would open a box's pop-up, so
# each click lands 8 px from the last one.
clicks=0
click() {
    clicks=$((clicks + 1))
    xdotool mousemove --window "$window" $(($1 + clicks % 2 * 8)) $((height / 4)) click 1
}
copy() { # the box's x; sets text to what came on the clipboard
    click "$1"
    xdotool key ctrl+a ctrl+c
    text=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null || true)
}
click $((width / 5))
xdotool key ctrl+a type 100
copied() {
    copy $((width * 3 / 4))
    result=$text
    [ "$result" = 212 ]
}
if wait_for copied; then
    echo "ok: 100 converts to $result"
else
    # What the input box holds; until its own copy lands, the clipboard gives the result's.
    held() {
        copy $((width / 5))
        input=$text
        [ "$input" != "$result" ]
    }
    wait_for held || true
    echo "FAIL: 100 converts to '$result', expected 212; the input box holds '$input'"
    cat "$work/app.log"
    status=1
fi
exit $status
