#!/usr/bin/env python3
"""The built program as a native Wayland client of a compositor of its own (headless sway).

Usage: run_wayland.py [--list] [--app-id ID] [--link-url URL] PROGRAM [CASE-SUBSTRING...]

Runs the cases that hold on Wayland: those of the X11 suite that hold on any desktop
(cases.py), then what only Wayland asks (wayland_cases.py). Each case starts the program
afresh in one shared session and has a time bound of its own. Prints one line per case and
closes with "N passed, N failed"; --list prints the cases' names instead.
"""

import sys

from harness import WAYLAND, arguments, run
from session.wlsession import Program, Session


def main(argv):
    parser = arguments(__doc__)
    parser.add_argument("--app-id", help="the desktop id the windows carry")
    args = parser.parse_args(argv[1:])
    return run(WAYLAND, args, Session, Program, app_id=args.app_id)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
