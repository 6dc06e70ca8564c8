#!/usr/bin/env python3
"""Prints the names of the About window and everything in it, one a line, as a screen reader
reads them through the AT-SPI registry: the program is started in an X session of its own
(the real-window suite's), and its About window opened by pressing the main window's button.

  about-texts.py BINARY
"""

import sys

from session import xsession
from session.atspi import walk
from session.controls import About, Main


def main(binary):
    with xsession.Session() as session:
        # Every program of the session is on a bus with a screen reader.
        program = xsession.Program(session, binary, {})
        # The main window's button that opens the About window.
        button = program.accessible(Main.ABOUT.role, Main.ABOUT.name)
        program.reader.do(program.process.pid, button["role"], button["name"], "Press")
        for node in walk(program.accessible("dialog", About.TITLE)):
            if node["name"]:
                print(node["name"])
        program.kill()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
