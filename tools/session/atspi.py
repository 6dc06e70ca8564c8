#!/usr/bin/env python3
"""What a screen reader reads: the program's accessibility tree through the AT-SPI registry.

Every program of a Session is on its session bus, where ScreenReader turns the screen reader
on as Orca does (org.a11y.Status.ScreenReaderEnabled, or IsEnabled where the AT-SPI bus has no
such property; either starts the AT-SPI bus and registry): the suites find the controls there,
by their roles and names, to click where they are. It reads the tree by running this file as a
script:

  atspi.py enable               prints the AT-SPI bus's address
  atspi.py tree PID             the application's tree as JSON
  atspi.py do PID ROLE NAME ACTION
"""

import json
import os
import subprocess
import sys


HERE = os.path.dirname(os.path.abspath(__file__))


def _python():
    # pyatspi is a Debian package of the system's interpreter.
    for candidate in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([candidate, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return candidate
    raise RuntimeError("pyatspi is missing (make deps installs debian-packages.txt)")


class ScreenReader:
    """A screen reader's view of the session's bus."""

    def __init__(self, session):
        # The variables a program on this bus needs, to be added to its environment.
        self.env = {"DBUS_SESSION_BUS_ADDRESS": session.env["DBUS_SESSION_BUS_ADDRESS"]}
        self.session_env = {**session.env, **self.env}
        self.python = _python()
        # Given to the screen reader's side by name: left to find it, libatspi takes the bus
        # the X server's root window names, which may be an earlier session bus's. (Qt finds
        # it through the session bus; given the variable, Qt 6.4 does not register at all.)
        self.session_env["AT_SPI_BUS_ADDRESS"] = self.run("enable").strip()

    def run(self, *args):
        result = subprocess.run([self.python, os.path.join(HERE, "atspi.py"), *map(str, args)],
                                env=self.session_env, capture_output=True, timeout=20)
        if result.returncode != 0:
            raise AssertionError(f"atspi.py {' '.join(map(str, args))} failed: "
                                 + result.stderr.decode(errors="replace").strip())
        return result.stdout.decode()

    def tree(self, pid):
        """The application's tree, or None while it has not registered."""
        return json.loads(self.run("tree", pid))

    def do(self, pid, role, name, action):
        self.run("do", pid, role, name, action)


def find(node, role, name=None):
    """The nodes of a tree with this role (and name), depth first."""
    found = []
    if node["role"] == role and (name is None or node["name"] == name):
        found.append(node)
    for child in node["children"]:
        found += find(child, role, name)
    return found


def walk(node):
    """The nodes of a tree, depth first."""
    yield node
    for child in node["children"]:
        yield from walk(child)


# The script, run with the interpreter that has pyatspi.

def _describe(accessible):
    try:
        action = accessible.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        actions = []
    try:
        text = accessible.queryText()
        text = text.getText(0, text.characterCount)
    except NotImplementedError:
        text = None
    states = accessible.getState()
    try:
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # In screen coordinates, as the program knows them: a Wayland client knows none
        # but its windows' own, so only the difference from its window's tells.
        extents = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        extents = None
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "text": text,
        "actions": actions,
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "extents": extents,
        "children": [_describe(child) for child in accessible if child is not None],
    }


def _application(pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def _walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from _walk(child)


def _enable(bus):
    # at-spi2-core 2.61 and later have no ScreenReaderEnabled: there IsEnabled, which every
    # release has, turns accessibility on (Qt reads either).
    def set_status(name):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 10000, None)

    try:
        set_status("ScreenReaderEnabled")
    except GLib.Error as error:
        if "ScreenReaderEnabled" not in error.message:
            raise
        set_status("IsEnabled")


def main(argv):
    if argv[1] == "enable":
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        _enable(bus)
        address = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000,
                                None)
        print(address.unpack()[0])
        return 0
    application = _application(int(argv[2]))
    if argv[1] == "tree":
        print(json.dumps(application and _describe(application), ensure_ascii=False))
        return 0
    if argv[1] == "do":
        role, name, wanted = argv[3:6]
        if application is None:
            raise SystemExit("the application has not registered")
        for accessible in _walk(application):
            if accessible.getRoleName() == role and accessible.name == name:
                action = accessible.queryAction()
                for i in range(action.nActions):
                    if action.getName(i) == wanted:
                        return 0 if action.doAction(i) else 1
                raise SystemExit(f"{role} {name!r} has no action {wanted!r}")
        raise SystemExit(f"no {role} {name!r}")
    raise SystemExit(__doc__)


if __name__ == "__main__":
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Gio, GLib
    import pyatspi
    sys.exit(main(sys.argv))
