#!/usr/bin/env python3
"""Prints the names of the About window and everything in it, one a line, as a screen reader
reads them through the AT-SPI registry: the program is started in an X session of its own
(the real-window suite's), and its About window opened by pressing the main window's button.

  about-texts.py BINARY
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))

import xsession  # noqa: E402
from atspi import ScreenReader, find, walk  # noqa: E402
from session import wait_until  # noqa: E402

# The main window's button that opens the About window, and the window's title.
BUTTON = "Nápověda"
TITLE = "About"
# What the registry calls a push button: "push button" in at-spi2-core 2.46 (Debian 12),
# "button" in 2.56 (Debian 13) and 2.62 (Debian unstable).
BUTTON_ROLES = ("push button", "button")


def main(binary):
    with xsession.Session() as session:
        reader = ScreenReader(session)
        program = xsession.Program(session, binary, reader.env)
        pid = program.process.pid

        def registered(roles, name):
            def found():
                tree = reader.tree(pid)
                nodes = tree and [node for role in roles for node in find(tree, role, name)]
                return nodes and nodes[0]

            return wait_until(f"a {' or '.join(roles)} {name!r} in the AT-SPI registry", found)

        button = registered(BUTTON_ROLES, BUTTON)
        reader.do(pid, button["role"], BUTTON, "Press")
        for node in walk(registered(("dialog",), TITLE)):
            if node["name"]:
                print(node["name"])
        program.kill()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
