#!/bin/sh
# Measures the converter against the baseline window and prints one table (make bench; see
# docs/performance.md). It starts its own X servers and ends only what it started. It reports
# and never fails on a figure.
set -eu

build=${1:-build/bench}
# The bench-windows preset's build, measured under Wine when it is there.
windows=${2:-}
here=$(dirname "$0")
tools=$here/..
program=$build/main_window/qem-zerudazer
harnesses=$build/tools/bench
baseline=$harnesses/zerudazer-baseline
probe=$harnesses/zerudazer-probe
tickcost=$harnesses/zerudazer-tickcost
paste=$harnesses/zerudazer-paste
paintcost=$harnesses/zerudazer-paintcost
answer=$harnesses/zerudazer-answer
# The 64-bit loader itself: the wine wrapper may pick another.
wine=/usr/lib/wine/wine64
launches=15
ticks=450 # ten cycles of the main window's lights
pasted=32757 # with the "0" and nine typed digits, as much as the input box takes

work=$(mktemp -d)
servers=
cleanup() {
    if [ -d "$work/wine" ]; then
        WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true
    fi
    for pid in $servers; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -m 700 "$work/runtime"
# Both programs run in the same small environment, whatever the caller's session holds.
run() {
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" LANG="${LANG:-C.UTF-8}" \
        "$@"
}

echo "Counting instructions per tick with callgrind..." >&2
# Prints the instructions per call, then the allocation counts of the harness.
tick_cost() {
    out="$work/callgrind.$1"
    run QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --quiet \
        --toggle-collect=zerudazer_measured_tick --callgrind-out-file="$out" \
        "$tickcost" "$1" "$ticks" >"$work/allocations.$1"
    awk -v ticks="$ticks" '/^totals:/ { printf "%.0f\n", $2 / ticks }' "$out"
}
tick_main=$(tick_cost main)
tick_refused=$(tick_cost refused)
tick_settings=$(tick_cost settings)
tick_baseline=$(tick_cost baseline)
# Instructions per paint of the input box: program or baseline, focused or unfocused, and
# the length of its text.
paint_cost() {
    out="$work/callgrind.paint.$1.$2.$3"
    run QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --quiet \
        --toggle-collect=zerudazer_measured_paint --callgrind-out-file="$out" \
        "$paintcost" "$1" "$2" "$3" 3
    awk '/^totals:/ { printf "%.0f\n", $2 / 3 }' "$out"
}
for box in program baseline; do
    for focus in focused unfocused; do
        for length in 10 32767; do
            paint_cost $box $focus $length >"$work/paint.$box.$focus.$length"
        done
    done
done
paint() {
    cat "$work/paint.$1.$2.$3"
}
# Allocations per tick of one kind: quiet (no light switched) or switching.
allocations() {
    awk -v kind="$2" '
        $1 == kind "_ticks" { ticks = $2 }
        $1 == kind "_allocations" { made = $2 }
        END { if (ticks > 0) printf "%.2f\n", made / ticks; else print "-" }' "$work/allocations.$1"
}

# Starts an Xvfb on a free display and sets $display to it.
start_server() {
    mkfifo "$work/display.$1"
    sh "$tools/../tests/xvfb.sh" 1024x768 >"$work/display.$1" 2>"$work/xvfb.$1.log" &
    servers="$servers $!"
    if ! read -r number <"$work/display.$1"; then
        cat "$work/xvfb.$1.log" >&2
        echo "bench: Xvfb did not start" >&2
        exit 1
    fi
    display=":$number"
}
start_server launch
display_launch=$display
xrun() {
    on=$1
    shift
    run DISPLAY="$on" QT_QPA_PLATFORM=xcb "$@"
}

echo "Timing $launches launches of each..." >&2
i=0
while [ "$i" -lt "$launches" ]; do
    xrun "$display_launch" "$probe" launch "$program" | awk '{ print $2 }' >>"$work/launch.program"
    xrun "$display_launch" "$probe" launch "$baseline" | awk '{ print $2 }' >>"$work/launch.baseline"
    i=$((i + 1))
done
median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Watching each window state idle for ten seconds, all at the same time..." >&2
# Every state runs at the same time, each on its own display, so that whatever else the
# machine does weighs on all of them alike. The clicks land on the centres of the main
# window's "Nastavení" and "Nápověda" buttons and of the About window's "Nápověda".
settings_button=40,56
about_button=152,56
help_button=192,152
idle() {
    name=$1
    shift
    start_server "$name"
    xrun "$display" "$probe" idle "$@" >"$work/idle.$name" &
    watchers="$watchers $!"
}
watchers=
idle shown "$program"
idle minimized --minimize "$program"
idle settings --click $settings_button "$program"
idle settings_minimized --click $settings_button --minimize "$program"
idle about --click $about_button "$program"
idle help --click $about_button --click $help_button "$program"
idle baseline_shown "$baseline"
idle baseline_minimized --minimize "$baseline"
idle baseline_second "$baseline" --second
for pid in $watchers; do
    wait "$pid"
done
value() {
    awk -v key="$2" '$1 == key { print $2 }' "$work/idle.$1"
}

echo "Typing after a paste of $pasted characters, in each (a few minutes)..." >&2
start_server paste
xrun "$display" "$paste" program "$pasted" >"$work/paste.program" &
paste_program=$!
start_server paste_baseline
xrun "$display" "$paste" baseline "$pasted" >"$work/paste.baseline" &
paste_baseline=$!
wait "$paste_program"
wait "$paste_baseline"
pasted() {
    awk -v key="$2" '$1 == key { print $2 }' "$work/paste.$1"
}

echo "Pasting 1, 10, 50 and 100 MB into the input box of each..." >&2
# The program and the baseline side by side, each on a display of its own.
answer_sizes="1000000 10000000 50000000 100000000"
answer_limit=300
for size in $answer_sizes; do
    start_server "answer.$size"
    xrun "$display" "$answer" program "$size" "$answer_limit" >"$work/answer.program.$size" &
    answer_program=$!
    start_server "answer_baseline.$size"
    xrun "$display" "$answer" baseline "$size" "$answer_limit" >"$work/answer.baseline.$size" &
    wait "$answer_program" || echo "bench: the $size paste into the program ended with $?" >&2
    wait "$!" || echo "bench: the $size paste into the baseline ended with $?" >&2
done
answered() {
    value=$(awk -v key="$3" '$1 == key { print $2 }' "$work/answer.$1.$2")
    echo "${value:--}"
}

wayland=
if command -v sway >/dev/null && command -v python3 >/dev/null; then
    echo "The same under Wayland, in headless sway..." >&2
    if PYTHONPATH="$tools" python3 "$here/wayland.py" "$program" "$baseline" >"$work/wayland"; then
        wayland=yes
    else
        echo "bench: the Wayland rows are left out" >&2
    fi
else
    echo "bench: no sway, the Wayland rows are left out" >&2
fi
wl() {
    awk -v key="$1" '$1 == key { print $2 }' "$work/wayland"
}

windows_rows=
if [ -n "$windows" ] && [ -f "$windows/qem-zerudazer.exe" ] && [ -x "$wine" ]; then
    echo "The Windows build under Wine..." >&2
    # Both from one folder with the DLLs and plugins the program is installed with.
    exes=$work/windows
    cmake --install "$windows" --prefix "$exes" >/dev/null
    cp "$windows/zerudazer-baseline.exe" "$exes/"
    start_server windows
    display_windows=$display
    mkdir "$work/wine"
    # Wine's menu builder stays out: it would write menu entries into the home folder.
    wrun() {
        run DISPLAY="$display_windows" WINEPREFIX="$work/wine" WINEDEBUG=-all \
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" "$@"
    }
    wrun wineserver -p </dev/null >/dev/null 2>&1
    wrun wineboot -i </dev/null >"$work/wineboot.log" 2>&1
    # The first program a new prefix starts takes Wine seconds more than any after it.
    wrun "$probe" launch "$wine" "$exes/zerudazer-baseline.exe" >/dev/null
    i=0
    while [ "$i" -lt "$launches" ]; do
        for kind in program baseline; do
            exe=$exes/qem-zerudazer.exe
            [ "$kind" = program ] || exe=$exes/zerudazer-baseline.exe
            wrun "$probe" launch "$wine" "$exe" | awk '{ print $2 }' >>"$work/wine_launch.$kind"
        done
        i=$((i + 1))
    done
    wrun "$probe" idle "$wine" "$exes/qem-zerudazer.exe" >"$work/idle.wine_program"
    wrun "$probe" idle "$wine" "$exes/zerudazer-baseline.exe" >"$work/idle.wine_baseline"
    windows_rows=yes
else
    echo "bench: no Windows build or no Wine, the Windows rows are left out" >&2
fi

echo
echo "$(nproc) × $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
    "Qt $(run QT_QPA_PLATFORM=offscreen "$tickcost" version)"
# name | program | baseline | target ratio, or - for none
{
    echo "instructions per main-window tick|$tick_main|$tick_baseline|1.25"
    echo "  with 32767 digits beyond the double range as input|$tick_refused|$tick_baseline|-"
    echo "  with the settings window open (both ticks)|$tick_settings|$tick_baseline|-"
    echo "heap allocations per tick, no light switched|$(allocations main quiet)|$(allocations baseline quiet)|-"
    echo "  on the ticks that switch a light|$(allocations main switching)|-|-"
    echo "launch to first mapped window, median of $launches (ms)|$(median "$work/launch.program")|$(median "$work/launch.baseline")|1.15"
    echo "resident memory 2 s after start (MiB)|$(value shown rss_kb)|$(value baseline_shown rss_kb)|1.02"
    echo "idle CPU, main window shown (% of a core)|$(value shown cpu_percent)|$(value baseline_shown cpu_percent)|1.15"
    echo "  wake-ups per second|$(value shown wakeups)|$(value baseline_shown wakeups)|-"
    echo "idle CPU, main window minimized (% of a core)|$(value minimized cpu_percent)|$(value baseline_minimized cpu_percent)|-"
    echo "  wake-ups per second|$(value minimized wakeups)|$(value baseline_minimized wakeups)|-"
    echo "Beside the program's main window alone:"
    echo "idle CPU, settings window open (% of a core)|$(value settings cpu_percent)|$(value shown cpu_percent)|1.15"
    echo "  wake-ups per second|$(value settings wakeups)|$(value shown wakeups)|1.15"
    echo "idle CPU, About window open (% of a core)|$(value about cpu_percent)|$(value shown cpu_percent)|1.15"
    echo "  wake-ups per second|$(value about wakeups)|$(value shown wakeups)|1.15"
    echo "idle CPU, help window over the About window (% of a core)|$(value help cpu_percent)|$(value shown cpu_percent)|1.15"
    echo "  wake-ups per second|$(value help wakeups)|$(value shown wakeups)|1.15"
    echo "idle CPU, settings open, both minimized (% of a core)|$(value settings_minimized cpu_percent)|$(value minimized cpu_percent)|-"
    echo "  wake-ups per second|$(value settings_minimized wakeups)|$(value minimized wakeups)|-"
    echo "The baseline with a second window of four lights, beside the baseline alone:"
    echo "idle CPU, second window open (% of a core)|$(value baseline_second cpu_percent)|$(value baseline_shown cpu_percent)|-"
    echo "  wake-ups per second|$(value baseline_second wakeups)|$(value baseline_shown wakeups)|-"
    echo "With $pasted characters pasted into the input box, beside the baseline's:"
    echo "idle CPU, focus in the box (% of a core)|$(pasted program focused_cpu_percent)|$(pasted baseline focused_cpu_percent)|1.15"
    echo "  of it in the tick|$(pasted program focused_tick_cpu_percent)|$(pasted baseline focused_tick_cpu_percent)|-"
    echo "idle CPU, focus in the other box (% of a core)|$(pasted program unfocused_cpu_percent)|$(pasted baseline unfocused_cpu_percent)|1.15"
    echo "  of it in the tick|$(pasted program unfocused_tick_cpu_percent)|$(pasted baseline unfocused_tick_cpu_percent)|-"
    echo "a typed digit to its result on screen, median of 9 (ms)|$(pasted program key_ms)|$(pasted baseline key_ms)|1.15"
    echo "  of it in the tick, CPU per digit (ms)|$(pasted program key_tick_ms)|$(pasted baseline key_tick_ms)|-"
    echo "Instructions per paint of the input box, beside a bare line edit's:"
    echo "10 characters, focus in the box|$(paint program focused 10)|$(paint baseline focused 10)|1.15"
    echo "32767 characters, focus in the box|$(paint program focused 32767)|$(paint baseline focused 32767)|1.15"
    echo "10 characters, focus in the other box|$(paint program unfocused 10)|$(paint baseline unfocused 10)|1.15"
    echo "32767 characters, focus in the other box|$(paint program unfocused 32767)|$(paint baseline unfocused 32767)|1.15"
    echo "A paste over the input box's text, then a \"1\" typed over it until its result is on"
    echo "screen and the lights move again, beside the baseline's (- not within ${answer_limit} s):"
    for size in $answer_sizes; do
        mb=$((size / 1000000))
        echo "$mb MB: the paste (ms)|$(answered program "$size" paste_ms)|$(answered baseline "$size" paste_ms)|1.15"
        echo "  \"1\" typed to its result (ms)|$(answered program "$size" answer_ms)|$(answered baseline "$size" answer_ms)|-"
        echo "  resident memory before the paste (MiB)|$(answered program "$size" rss_before_kb)|$(answered baseline "$size" rss_before_kb)|-"
        echo "  resident memory after the \"1\" (MiB)|$(answered program "$size" rss_after_kb)|$(answered baseline "$size" rss_after_kb)|1.15"
        echo "  peak resident memory (MiB)|$(answered program "$size" peak_kb)|$(answered baseline "$size" peak_kb)|1.15"
    done
    if [ -n "$wayland" ]; then
        echo "Under Wayland (headless sway), beside the baseline's:"
        echo "idle CPU, main window shown (% of a core)|$(wl shown_cpu_percent)|$(wl baseline_shown_cpu_percent)|1.15"
        echo "  wake-ups per second|$(wl shown_wakeups)|$(wl baseline_shown_wakeups)|-"
        echo "idle CPU, main window off screen (% of a core)|$(wl hidden_cpu_percent)|$(wl baseline_hidden_cpu_percent)|-"
        echo "  wake-ups per second|$(wl hidden_wakeups)|$(wl baseline_hidden_wakeups)|-"
        echo "Under Wayland, beside the program's main window alone:"
        echo "idle CPU, settings window open (% of a core)|$(wl settings_cpu_percent)|$(wl shown_cpu_percent)|1.15"
        echo "  wake-ups per second|$(wl settings_wakeups)|$(wl shown_wakeups)|1.15"
        echo "Under Wayland, the baseline with a second window of four lights, beside it alone:"
        echo "idle CPU, second window open (% of a core)|$(wl baseline_second_cpu_percent)|$(wl baseline_shown_cpu_percent)|-"
        echo "  wake-ups per second|$(wl baseline_second_wakeups)|$(wl baseline_shown_wakeups)|-"
    fi
    if [ -n "$windows_rows" ]; then
        echo "The Windows build under Wine, beside the baseline cross-built and run the same way:"
        echo "launch to first mapped window, median of $launches (ms)|$(median "$work/wine_launch.program")|$(median "$work/wine_launch.baseline")|1.15"
        echo "resident memory 2 s after start (MiB)|$(value wine_program rss_kb)|$(value wine_baseline rss_kb)|1.02"
        echo "idle CPU, main window shown (% of a core)|$(value wine_program cpu_percent)|$(value wine_baseline cpu_percent)|1.15"
        echo "  wake-ups per second|$(value wine_program wakeups)|$(value wine_baseline wakeups)|-"
    fi
} | awk -F'|' '
    function show(v) { return v == "-" ? "-" : (v == int(v) ? sprintf("%d", v) : sprintf("%.2f", v)) }
    BEGIN { printf "%-58s %10s %10s %6s  %s\n", "", "program", "baseline", "ratio", "target" }
    NF == 1 { print; next }
    {
        program = $2; baseline = $3
        if ($1 ~ /MiB/) { program /= 1024; baseline /= 1024 }
        known = program != "-" && baseline != "-" && baseline > 0
        ratio = known ? sprintf("%.2f", program / baseline) : "-"
        target = ""
        if ($4 != "-")
            target = sprintf("<= %s %s", $4, known && program / baseline <= $4 + 0 ? "met" : "MISSED")
        printf "%-58s %10s %10s %6s  %s\n", $1, show(program), show(baseline), ratio, target
    }'
echo "Wake-ups are context switches, voluntary and involuntary, of all the threads of the" \
    "process. The program's windows open stand beside its main window alone, and the" \
    "baseline's second window beside the baseline alone, measured at the same time."
