#!/usr/bin/env python3
"""The built program in a real X server, driven only from outside, as a person drives it.

Usage: run_e2e.py [--list] [--link-url URL] [--version VERSION] PROGRAM [CASE-SUBSTRING...]

Runs the cases that hold on X11 (cases.py), each afresh in one shared Xvfb + openbox session
with a time bound of its own. Prints one line per case and closes with "N passed, N failed";
--list prints the cases' names instead.
"""

import sys

from harness import X11, arguments, run
from session.xsession import Program, Session


def main(argv):
    return run(X11, arguments(__doc__).parse_args(argv[1:]), Session, Program)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
