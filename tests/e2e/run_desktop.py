#!/usr/bin/env python3
"""The built program as a native Wayland client of a desktop's own compositor, nested in Xvfb.

Usage: run_desktop.py --desktop {kde,gnome,kde-x11} [--list] [--app-id ID] [--link-url URL]
                      [--installed PREFIX] PROGRAM [CASE-SUBSTRING...]

Runs the cases that hold on the desktop (cases.py, wayland_cases.py, desktop_cases.py), each
afresh in one shared session of KWin or mutter (kde-x11: kwin_x11, the program an X11
client) with a time bound of its own. Prints one line per case and closes with "N passed,
N failed"; --list prints the cases' names instead. Where the desktop cannot run at all, says
why and exits with SKIPPED.
"""

import functools
import os
import sys

from desktops import DESKTOPS
from harness import Server, arguments, run

# The exit status of a run whose desktop cannot run here: ctest counts it as skipped.
SKIPPED = 77


def main(argv):
    parser = arguments(__doc__)
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), required=True)
    parser.add_argument("--app-id", help="the desktop id the windows carry")
    parser.add_argument("--installed", help="the prefix the program is installed in, whose "
                        "desktop file and icons the desktop then knows")
    args = parser.parse_args(argv[1:])
    installed = args.installed and os.path.abspath(args.installed)
    session, program = DESKTOPS[args.desktop]
    if not args.list and (reason := session.unavailable()):
        print(f"skipped: {reason}")
        return SKIPPED
    return run(Server[session.DESKTOP], args, functools.partial(session, installed), program,
               app_id=args.app_id, installed=installed)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
