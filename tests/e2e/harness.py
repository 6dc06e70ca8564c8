"""What both real-window suites share: the cases, the display servers each runs on, and the
runner.

A case is a function of a Case; it registers with @case, or once for each row of a table with
@table, and names the display servers it holds on. The runner starts one session of the
server, runs each of the server's cases afresh in it within the case's own time bound, prints
one line per case and closes with "N passed, N failed".
"""

import argparse
import enum
import importlib
import signal
import sys
import time
import traceback
from typing import Callable, NamedTuple

# Where the cases are; each registers itself when its module is loaded.
CASE_MODULES = ("cases", "wayland_cases", "desktop_cases")

# The regional settings the program starts under unless a case asks for others.
CZECH = {"LANG": "cs_CZ.UTF-8"}


class Server(enum.Flag):
    X11 = enum.auto()  # Xvfb with openbox
    WAYLAND = enum.auto()  # headless sway
    KDE = enum.auto()  # KWin's Wayland session
    GNOME = enum.auto()  # mutter's Wayland session
    KDE_X11 = enum.auto()  # Xvfb with kwin_x11


X11, WAYLAND, KDE, GNOME, KDE_X11 = (Server.X11, Server.WAYLAND, Server.KDE, Server.GNOME,
                                     Server.KDE_X11)
# The Wayland sessions of the desktops most people run, and every display server and
# desktop the suites run on.
DESKTOPS = KDE | GNOME
EVERYWHERE = X11 | WAYLAND | DESKTOPS | KDE_X11


class Registered(NamedTuple):
    name: str
    function: Callable
    on: Server
    seconds: int
    params: dict


CASES = []


def _servers(name, on):
    if not isinstance(on, Server) or not on:
        raise TypeError(f"{name!r}: say which display servers it runs on (X11, WAYLAND, KDE, "
                        f"GNOME, or several joined with |), not {on!r}")
    return on


# A case's own bound, in seconds: a case that has not ended by then hangs. Several of the
# waits it holds (session.PATIENCE each) fit in it, on a machine of two busy cores.
SECONDS = 120


def case(name, *, on, seconds=SECONDS):
    """Registers a case that runs on the servers `on` names."""

    def register(function):
        CASES.append(Registered(name, function, _servers(name, on), seconds, {}))
        return function

    return register


def table(rows, seconds=SECONDS):
    """Registers one case per row; a row is (name, the servers it runs on, parameters...)."""

    def register(function):
        for name, on, *params in rows:
            CASES.append(Registered(name, function, _servers(name, on), seconds,
                                    {"row": params}))
        return function

    return register


class Case:
    """What a case is given: the session, and the program to start in it."""

    def __init__(self, session, program_type, binary, link_url=None, version=None, app_id=None,
                 installed=None):
        self.session = session
        self.program_type = program_type
        self.binary = binary
        self.link_url = link_url
        self.version = version
        self.app_id = app_id
        # The prefix the program is installed in, where a suite is given one.
        self.installed = installed
        self.programs = []

    def start(self, locale=CZECH, path_first=None, binary=None):
        program = self.program_type(self.session, binary or self.binary, locale, path_first)
        self.programs.append(program)
        return program

    def end(self):
        for program in self.programs:
            program.kill()


# The runner.

def arguments(doc):
    """The command line every suite takes; a suite adds its own options."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--list", action="store_true",
                        help="print the names of the cases that would run, and start nothing")
    parser.add_argument("--link-url", help="the address the About window's link opens")
    parser.add_argument("--version", help="the program's version, which the About window shows")
    parser.add_argument("program", nargs="?", help="the program under test")
    parser.add_argument("cases", nargs="*", help="run only the cases whose names hold these")
    return parser


def select(server, words=()):
    """The cases that run on the server, and whose names hold one of the words if any."""
    for module in CASE_MODULES:
        importlib.import_module(module)
    return [c for c in CASES if server in c.on and (not words or any(w in c.name for w in words))]


def run(server, args, session_type, program_type, **options):
    """Runs the server's cases chosen on the command line; gives the exit status."""
    cases = select(server, args.cases)
    if args.list:
        for c in cases:
            print(c.name)
        return 0
    if not args.program:
        sys.exit("the program under test is missing (only --list runs without it)")
    return run_cases(cases, session_type, lambda session: Case(
        session, program_type, args.program, args.link_url, args.version, **options))


class CaseTimeout(Exception):
    pass


def on_alarm(signum, frame):
    raise CaseTimeout()


def on_termination(signum, frame):
    # Turned into an exception, so the session's clean-up runs.
    raise SystemExit(128 + signum)


def run_cases(cases, new_session, new_case):
    """Runs each case afresh in one session, within its own time bound.

    Prints one line per case and closes with "N passed, N failed"; gives the exit status.
    """
    signal.signal(signal.SIGALRM, on_alarm)
    signal.signal(signal.SIGTERM, on_termination)
    signal.signal(signal.SIGHUP, on_termination)
    passed = failed = 0
    with new_session() as session:
        for name, function, _on, seconds, params in cases:
            t = new_case(session)
            started = time.monotonic()
            signal.alarm(seconds)
            try:
                function(t, **params)
                status = "PASS"
            except CaseTimeout:
                status = f"FAIL (no end within {seconds} s)"
            except Exception as error:
                status = f"FAIL: {error}"
                if not isinstance(error, AssertionError):
                    traceback.print_exc()
            finally:
                signal.alarm(0)
                t.end()
            passed += status == "PASS"
            failed += status != "PASS"
            print(f"{status[:4]}  {name} ({time.monotonic() - started:.1f} s)"
                  + ("" if status == "PASS" else "\n      " + status[4:].lstrip(": ")),
                  flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not cases else 0
