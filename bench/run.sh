#!/bin/sh
# Measures the converter against the baseline window and prints one table (make bench; see
# docs/performance.md). It starts its own X servers and ends only what it started. It reports
# and never fails on a figure.
set -eu

build=${1:-build/bench}
program=$build/main_window/qem-zerudazer
baseline=$build/bench/zerudazer-baseline
probe=$build/bench/zerudazer-probe
tickcost=$build/bench/zerudazer-tickcost
launches=15
ticks=450 # ten cycles of the main window's lights

work=$(mktemp -d)
servers=
cleanup() {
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
# Allocations per tick of one kind: quiet (no light switched) or switching.
allocations() {
    awk -v kind="$2" '
        $1 == kind "_ticks" { ticks = $2 }
        $1 == kind "_allocations" { made = $2 }
        END { if (ticks > 0) printf "%.2f\n", made / ticks; else print "-" }' "$work/allocations.$1"
}

# Starts an Xvfb that picks a free display and sets $display to it.
start_server() {
    fd_file="$work/display.$1"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>"$work/xvfb.$1.log" &
    servers="$servers $!"
    while [ ! -s "$fd_file" ]; do
        if ! kill -0 "$!" 2>/dev/null; then
            cat "$work/xvfb.$1.log" >&2
            echo "bench: Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.05
    done
    display=":$(cat "$fd_file")"
}
start_server program
display_program=$display
start_server baseline
display_baseline=$display
xrun() {
    on=$1
    shift
    run DISPLAY="$on" QT_QPA_PLATFORM=xcb "$@"
}

echo "Timing $launches launches of each..." >&2
i=0
while [ "$i" -lt "$launches" ]; do
    xrun "$display_program" "$probe" launch "$program" | awk '{ print $2 }' >>"$work/launch.program"
    xrun "$display_program" "$probe" launch "$baseline" | awk '{ print $2 }' >>"$work/launch.baseline"
    i=$((i + 1))
done
median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Watching both idle, side by side, ten seconds per window state (under a minute)..." >&2
# The two run at the same time, each on its own display, so that whatever else the machine
# does weighs on both. The centre of the main window's "Nastavení" button opens the settings.
xrun "$display_program" "$probe" idle --click 40,56 "$program" >"$work/idle.program" &
idle_program=$!
xrun "$display_baseline" "$probe" idle "$baseline" >"$work/idle.baseline" &
idle_baseline=$!
wait "$idle_program"
wait "$idle_baseline"
value() {
    awk -v key="$2" '$1 == key { print $2 }' "$work/idle.$1"
}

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
    echo "resident memory 2 s after start (MiB)|$(value program rss_kb)|$(value baseline rss_kb)|1.15"
    echo "idle CPU, main window shown (% of a core)|$(value program shown_cpu_percent)|$(value baseline shown_cpu_percent)|1.15"
    echo "  wake-ups per second|$(value program shown_wakeups)|$(value baseline shown_wakeups)|-"
    echo "idle CPU, settings window open (% of a core)|$(value program settings_cpu_percent)|$(value baseline shown_cpu_percent)|-"
    echo "  wake-ups per second|$(value program settings_wakeups)|$(value baseline shown_wakeups)|-"
    echo "idle CPU, main window minimized (% of a core)|$(value program minimized_cpu_percent)|$(value baseline minimized_cpu_percent)|-"
    echo "  wake-ups per second|$(value program minimized_wakeups)|$(value baseline minimized_wakeups)|-"
    echo "idle CPU, settings open, both minimized (% of a core)|$(value program settings_minimized_cpu_percent)|$(value baseline minimized_cpu_percent)|-"
    echo "  wake-ups per second|$(value program settings_minimized_wakeups)|$(value baseline minimized_wakeups)|-"
} | awk -F'|' '
    function show(v) { return v == "-" ? "-" : (v == int(v) ? sprintf("%d", v) : sprintf("%.2f", v)) }
    BEGIN { printf "%-54s %10s %10s %6s  %s\n", "", "program", "baseline", "ratio", "target" }
    {
        program = $2; baseline = $3
        if ($1 ~ /MiB/) { program /= 1024; baseline /= 1024 }
        known = program != "-" && baseline != "-" && baseline > 0
        ratio = known ? sprintf("%.2f", program / baseline) : "-"
        target = ""
        if ($4 != "-")
            target = sprintf("<= %s %s", $4, known && program / baseline <= $4 + 0 ? "met" : "MISSED")
        printf "%-54s %10s %10s %6s  %s\n", $1, show(program), show(baseline), ratio, target
    }'
echo "Wake-ups are context switches, voluntary and involuntary, of all the threads of the" \
    "process. The baseline has no settings window: its shown and minimized figures stand" \
    "beside the program's."
