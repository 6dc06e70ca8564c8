"""Start, type, close: many cycles of the program (or of the baseline window) as a native
Wayland client of one headless sway, the one the real-window suite starts
(tests/e2e/wlsession.py), with Qt's warnings made fatal. A window is closed as its title-bar
button does (xdg_toplevel.close, sent by sway's kill). Prints how many cycles ended each way:
a clean exit, an abort (a warning made fatal, whose last line is counted too), another
status, or no end within five seconds. It reports and never fails on a figure.

    python3 bench/closecycles.py [--tabs N] PROGRAM CYCLES [ARGUMENT...]

The digits are typed after N presses of Tab, which bring the program's focus from its first
button to its input box (3); the baseline's input box has the focus from the start (0).

With ZERUDAZER_CYCLES_KEEP set to a directory, what each cycle that did not end cleanly wrote
on stderr is kept there.
"""

import collections
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import wlsession  # noqa: E402
from xsession import wait_until  # noqa: E402


def cycle(session, command, log, tabs):
    env = dict(session.env, XDG_SESSION_TYPE="wayland", QT_QPA_PLATFORM="wayland",
               QT_FATAL_WARNINGS="1")
    log.seek(0)
    log.truncate()
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=log)
    try:
        def window():
            if process.poll() is not None:
                raise RuntimeError("ended before its window showed")
            views = session.views(process.pid)
            return next(iter(views), None)

        shown = wait_until("the window", window, timeout=20)
        if tabs:
            session.keys(shown, *["Tab"] * tabs)
        session.type(shown, "5")
        session.close_window(shown)
        try:
            status = process.wait(5)
        except subprocess.TimeoutExpired:
            return "no end within 5 s", ""
    except (RuntimeError, AssertionError) as error:
        status = process.poll()
        if status is None:
            process.kill()
        process.wait()
        return f"failed before the close: {error}", ""
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    log.flush()
    log.seek(0)
    said = log.read().decode(errors="replace").strip().splitlines()
    if status == 0:
        return "clean exit", ""
    if status == -6:
        return "abort", said[-1] if said else ""
    return f"status {status}", said[-1] if said else ""


def main():
    argv = sys.argv[1:]
    tabs = 0
    if argv[:1] == ["--tabs"]:
        tabs = int(argv[1])
        argv = argv[2:]
    program, cycles, *arguments = argv
    ends = collections.Counter()
    lines = collections.Counter()
    with wlsession.Session() as session, tempfile.TemporaryFile() as log:
        keep = os.environ.get("ZERUDAZER_CYCLES_KEEP")
        for number in range(int(cycles)):
            end, line = cycle(session, [program, *arguments], log, tabs)
            if keep and end != "clean exit":
                log.seek(0)
                with open(os.path.join(keep, f"cycle-{number}.log"), "wb") as kept:
                    kept.write(f"{end}\n".encode() + log.read())
            ends[end] += 1
            if line:
                lines[line] += 1
            if (number + 1) % 100 == 0:
                print(f"{number + 1} cycles: {dict(ends)}", file=sys.stderr, flush=True)
    for end, count in ends.most_common():
        print(f"{count:6d}  {end}")
    for line, count in lines.most_common():
        print(f"{count:6d}    {line}")


if __name__ == "__main__":
    main()
