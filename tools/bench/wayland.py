"""The idle figures of the benchmark under Wayland, for make bench (tools/bench/run.sh).

Each case runs in a headless sway of its own, the one the real-window suite starts
(tools/session/wlsession.py): the program shown, with the settings window open, and taken off
screen by sway's scratchpad, and the baseline window shown, with its second window and off
screen. All are measured over the same ten seconds, as under X11, and printed as "name value"
lines.

    PYTHONPATH=tools python3 tools/bench/wayland.py PROGRAM BASELINE
"""

import contextlib
import os
import sys
import time

from session import wait_until, wlsession

IDLE_SPAN = 10
SETTLE = 2
# The centre of the main window's "Nastavení" button, in its client area.
SETTINGS_BUTTON = (40, 56)


def usage(pid):
    """CPU seconds and context switches of all threads of a process so far."""
    cpu, switches = 0.0, 0
    tasks = f"/proc/{pid}/task"
    for task in os.listdir(tasks):
        with open(f"{tasks}/{task}/schedstat") as f:
            cpu += int(f.read().split()[0]) / 1e9
        with open(f"{tasks}/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                    switches += int(line.split(":")[1])
    return cpu, switches


def start(stack, command):
    binary = command[0]
    session = stack.enter_context(wlsession.Session())
    env = dict(session.env, XDG_SESSION_TYPE="wayland")
    process = session.spawn(command, env=env)

    def main_window():
        if process.poll() is not None:
            raise RuntimeError(f"{binary} ended:\n" + session.log_tail())
        views = session.views(process.pid)
        return next((w for w in views if session.placed(w)), None)

    return session, process, wait_until(f"the window of {binary}", main_window, timeout=20)


def main():
    program, baseline = sys.argv[1:3]
    with contextlib.ExitStack() as stack:
        cases = {}
        for name, command in (("shown", [program]), ("settings", [program]),
                              ("hidden", [program]), ("baseline_shown", [baseline]),
                              ("baseline_second", [baseline, "--second"]),
                              ("baseline_hidden", [baseline])):
            cases[name] = start(stack, command)

        session, process, window = cases["settings"]
        session.click(window, SETTINGS_BUTTON)
        wait_until("the settings window", lambda: len(session.views(process.pid)) == 2)
        session, process, window = cases["baseline_second"]
        wait_until("the baseline's second window",
                   lambda: len(session.views(process.pid)) == 2)
        for name in ("hidden", "baseline_hidden"):
            session, process, window = cases[name]
            session.sway(f"[con_id={window}] move scratchpad")
            wait_until("the window to leave the screen",
                       lambda: not session.views(process.pid)[window].visible)
        # Qt gives up on the frame callbacks of a hidden window after 100 ms.
        time.sleep(SETTLE)

        before = {name: usage(case[1].pid) for name, case in cases.items()}
        time.sleep(IDLE_SPAN)
        after = {name: usage(case[1].pid) for name, case in cases.items()}
        for name in cases:
            cpu = (after[name][0] - before[name][0]) / IDLE_SPAN * 100
            wakeups = (after[name][1] - before[name][1]) / IDLE_SPAN
            print(f"{name}_cpu_percent {cpu:.3f}")
            print(f"{name}_wakeups {wakeups:.1f}")


if __name__ == "__main__":
    main()
