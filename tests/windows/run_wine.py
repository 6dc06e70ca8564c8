#!/usr/bin/env python3
"""The Windows build's program under Wine in a real X server, driven from outside.

Usage: run_wine.py --link-url URL --offer-text OFFER_TEXT.exe --qt-version VERSION PROGRAM.exe
                   [CASE-SUBSTRING...]

The program is run as a user runs it, with no DLL search path: its folder must hold what it
needs. Wine runs in prefixes of the session's own, one for each locale, with their servers
started before it. Its regional settings follow the Unix locale Wine starts under, which the
cases make for it with localedef, so that no locale need be installed on the machine; a user's
own over them are written into the prefix's registry. The texts the cases offer on the
clipboard are put there by offer_text.exe (offertext.cpp). Prints one line per case and closes
with "N passed, N failed".
"""

import argparse
import contextlib
import ctypes
import os
import subprocess
import sys

# The real-window suite's cases, run here against the Windows build.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session  # noqa: E402
from session import xsession  # noqa: E402
import cases  # noqa: E402
import darkmode  # noqa: E402
from cases import (ENGLISH, close, enter, expect, input_text, open_about,  # noqa: E402
                   open_settings, result, wait_result, wait_ticks)
from harness import CZECH, Case, Registered, X11, run_cases  # noqa: E402
from session.controls import About, Box, Main, Settings  # noqa: E402
from session import wait_until  # noqa: E402


# Wine's 64-bit loader, as CMake found it: where wine32 is installed, /usr/bin/wine starts the
# 32-bit one, which starts a 64-bit program as a process of another id than the one started.
WINE = os.environ.get("WINELOADER", "wine")
# No prompts to install Wine's .NET and HTML engines, nothing here uses them; no menu entries and
# icons for the shortcuts programs make, which Wine would put in the home's desktop menus.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"

# Xlib, for the one question no tool here answers: which window owns the clipboard.
XLIB = ctypes.CDLL("libX11.so.6")
XLIB.XOpenDisplay.restype = ctypes.c_void_p
XLIB.XOpenDisplay.argtypes = [ctypes.c_char_p]
XLIB.XInternAtom.restype = ctypes.c_ulong
XLIB.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
XLIB.XGetSelectionOwner.restype = ctypes.c_ulong
XLIB.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
XLIB.XCloseDisplay.argtypes = [ctypes.c_void_p]


class Session(xsession.Session):
    """Xvfb and openbox, with a Wine prefix for each locale, whose server runs as long as the
    session."""

    TOOLS = xsession.TOOLS + (WINE, "wineserver", "localedef")
    # The regional settings it has a prefix for.
    LOCALES = (CZECH, ENGLISH)

    def __init__(self, offer_text, qt_version=None):
        super().__init__()
        self.offer_text = offer_text
        # The Qt the program is built with, which the dark-mode case alone asks.
        self.qt_version = qt_version
        # The prefix of the program started last, whose clipboard the cases use.
        self.program_env = None

    def _start(self):
        super()._start()
        self.locales = os.path.join(self.home, "locales")
        os.mkdir(self.locales)
        for name in ("cs_CZ", "en_US"):
            subprocess.run(["localedef", "-i", name, "-f", "UTF-8",
                            os.path.join(self.locales, name + ".UTF-8")], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Each locale has a prefix of its own, booted under it: a Wine process that starts under
        # another locale than the last one writes its regional settings over the prefix's, and
        # the services of a boot start when they will, on a loaded machine after the program
        # (which then read a point as its decimal separator).
        self.prefixes = {}
        for locale in self.LOCALES:
            self._boot(locale)
        self._boot(DARK, darkmode.SETTINGS)

    def wine_env(self, locale):
        """The environment of a Wine program under the locale, in that locale's prefix."""
        return dict(self.prefixes[locale.get(PREFIX, locale["LANG"])])

    def _boot(self, locale, settings=()):
        """Makes the locale's prefix, with its registry settings (key, value, type, data)."""
        env = dict(self.env)
        del env["LC_ALL"]
        env.update((k, v) for k, v in locale.items() if k != PREFIX)
        name = locale.get(PREFIX, locale["LANG"])
        prefix = os.path.join(self.home, "wine-" + name)
        env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES=DLL_OVERRIDES,
                   LOCPATH=self.locales)
        self.prefixes[name] = env
        os.mkdir(prefix)
        # Started apart, so that no program's output pipe is held open by the server.
        subprocess.run(["wineserver", "-p"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        subprocess.run([WINE, "wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                       stdout=self.log, stderr=self.log, check=True, timeout=120)
        if settings:
            subprocess.run([WINE, "winecfg", "-v", "win10"], env=env, stdin=subprocess.DEVNULL,
                           stdout=self.log, stderr=self.log, check=True, timeout=60)
        for key, value, kind, data in ((r"HKCU\Software\Wine\WineBrowser", "Browsers",
                                        "REG_SZ", BrowserStandIn.NAME),) + settings:
            subprocess.run([WINE, "reg", "add", key, "/v", value, "/t", kind, "/d", data,
                            "/f"], env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                           stderr=self.log, check=True, timeout=60)

    @contextlib.contextmanager
    def regional_settings(self, locale, values):
        """The user's own regional settings over the locale's, in its prefix, as Windows'
        Customize Format dialog writes them, while the context lasts: programs started then
        read them. The prefix's own are put back after."""
        env = self.wine_env(locale)
        saved = os.path.join(self.home, "international.reg")
        self.run(WINE, "reg", "export", INTERNATIONAL, saved, "/y", env=env)
        try:
            for name, value in values.items():
                self.run(WINE, "reg", "add", INTERNATIONAL, "/v", name, "/d", value, "/f",
                         env=env)
            yield
        finally:
            self.run(WINE, "reg", "import", saved, env=env)

    def offer_clipboard(self, text):
        """Puts text on the Windows clipboard of the program's prefix, from where Wine gives it to
        X; gives the X window that serves it.

        Offered from X, the text would reach that clipboard only when Wine's bridge takes it in.
        On a loaded machine that can come after the program's own copy, which it then replaces,
        and the copy never comes: the bridge, started anew with each program's desktop, takes
        X's clipboard in once it runs (measured on Wine 8.0). offer_text.exe waits for it."""
        self.run(WINE, self.offer_text, input=text.encode(), env=self.program_env)
        wait_until(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)
        return self.clipboard_owner()

    def clipboard(self):
        # Wine serves each change of the Windows clipboard from a new X window, and refuses a
        # read that reached the one before: nothing was read then, and the next read may be.
        result = subprocess.run(xsession.READ_CLIPBOARD, env=self.clipboard_env,
                                capture_output=True, timeout=session.PATIENCE,
                                preexec_fn=session.end_with_parent)
        return result.stdout.decode() if result.returncode == 0 else None

    def offering(self, offer):
        # Wine serves each change of the Windows clipboard from an X window of its own.
        return self.clipboard_owner() == offer

    def clipboard_owner(self):
        """The X window that owns the clipboard, 0 for none."""
        display = XLIB.XOpenDisplay(self.display.encode())
        if not display:
            raise AssertionError(f"cannot open the X display {self.display}")
        try:
            return XLIB.XGetSelectionOwner(display, XLIB.XInternAtom(display, b"CLIPBOARD", 0))
        finally:
            XLIB.XCloseDisplay(display)

    def close(self):
        for env in getattr(self, "prefixes", {}).values():
            subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        super().close()


# A locale's prefix is named after it, unless it says otherwise.
PREFIX = "prefix"
# Czech settings on Windows 11 in dark app mode.
DARK = dict(CZECH, **{PREFIX: "dark"})


# Where the controls the cases click are, in the windows' pixels. Wine shows no one the
# program's controls: a Windows program tells of them through UI Automation, which Wine does
# not pass on to AT-SPI. The link's text is as wide as Wine's font draws it: near its start.
PLACES = {
    Main.INPUT: Box(15, 16, 73, 19),
    Main.RESULT: Box(104, 16, 73, 19),
    Main.SETTINGS: Box(8, 48, 65, 17),
    Main.ABOUT: Box(120, 48, 65, 17),
    Settings.C_K: Box(16, 56, 73, 17),
    About.LINK: Box(80, 80, 12, 17),
}
# The main window's lights, from left to right.
LIGHTS = [Box(8, 72, 41, 9), Box(48, 80, 41, 9), Box(104, 80, 41, 9), Box(144, 72, 41, 9)]

# Where Windows keeps a user's regional settings.
INTERNATIONAL = r"HKCU\Control Panel\International"


class Program(session.Program):
    """The .exe under wine: the Unix process is the Windows one, and its X windows carry its
    id. Its first window takes Wine a few seconds more than a native program's."""

    def __init__(self, session, binary, locale, path_first=None):
        self.session = session
        env = session.wine_env(locale)
        if path_first:
            env["PATH"] = path_first + os.pathsep + env["PATH"]
        session.program_env = env
        self.process = session.spawn([WINE, binary], env=env)
        self.main = self.wait_window(lambda title: title, "the main window", timeout=30)

    def box(self, window, control):
        return PLACES[control]

    def lights(self, window):
        return LIGHTS


class BrowserStandIn(cases.BrowserStandIn):
    """The browser Wine's winebrowser is told to start, first in PATH, recording the addresses
    it is handed. Only winebrowser knows its name: the prefix's WineBrowser settings give it in
    place of the desktop's xdg-open. Wine's shell hands a web address to winebrowser."""

    NAME = "zerudazer-browser"


def alt_f4(p):
    """Ends the program as a person does, with Alt+F4 on its main window, and expects exit 0."""
    p.session.keys(p.main, "alt+F4")
    p.wait_end(timeout=15)


def typing(t, locale, typed, expected):
    p = t.start(locale)
    expect(p.title(), "QEM - Teplota °C=>°F", "title")
    enter(p, typed)
    wait_result(p, expected)
    alt_f4(p)


def regional(t, settings, typed, expected):
    """Under Czech regional settings with the user's own over them, a typed text converts, or
    is no number and the result stays what the start's 0 gave."""
    with t.session.regional_settings(CZECH, settings):
        p = t.start(CZECH)
        wait_result(p, "32")
        enter(p, typed)
        expect(input_text(p), typed, "input box")
        if expected is None:
            wait_ticks(p, p.main)
            expect(result(p), "32", "result box")
        else:
            wait_result(p, expected)
        alt_f4(p)


REGIONAL = [
    # the user's own settings, typed text, result (None: no number, nor any beginning of it,
    # which would give a result while the rest is typed)
    ({"sDecimal": "."}, "1.5", "34.7"),
    ({"sDecimal": "."}, ",5", None),  # 0,5 under the Czech settings alone
    ({"sNegativeSign": "\u2212"}, "-40", "\u221240"),
    ({"sThousand": "."}, "1.000", "1832"),
]


def windows(t):
    with BrowserStandIn() as browser:
        # Wine starts winebrowser with the program's PATH.
        p = t.start(path_first=browser.path)
        enter(p, "1")
        wait_result(p, "33,8")
        settings = open_settings(p)
        p.click(settings, Settings.C_K)
        p.wait_title("QEM - Teplota °C=>K")
        close(p, settings, "the settings window")
        wait_result(p, "274,15")
        about = open_about(p)
        p.click(about, About.LINK)
        wait_until("the shell to open the link", browser.calls, timeout=20)
        close(p, about, "the About window")
        expect(browser.calls(), [t.link_url], "addresses winebrowser was handed")
    alt_f4(p)


CASES = [
    Registered("Czech settings: the window shows, 37,5 converts, Alt+F4 ends it", typing, X11,
               90, {"locale": CZECH, "typed": "37,5", "expected": "99,5"}),
    Registered("English settings: 37.5 converts", typing, X11, 60,
               {"locale": ENGLISH, "typed": "37.5", "expected": "99.5"}),
    Registered("the settings and About windows open, the link goes to Windows' shell", windows,
               X11, 120, {}),
    Registered("dark app mode: the palette Qt gives it, every text, light and focus readable",
               darkmode.dark_mode, X11, 120, {"locale": DARK, "places": PLACES}),
] + [
    Registered(f"Czech settings, the user's own {settings}: {typed} gives "
               f"{expected or 'no number'}", regional, X11, 60,
               {"settings": settings, "typed": typed, "expected": expected})
    for settings, typed, expected in REGIONAL
]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--link-url", required=True)
    parser.add_argument("--offer-text", required=True, help="offer_text.exe")
    parser.add_argument("--qt-version", required=True, help="the Qt the program is built with")
    parser.add_argument("program")
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args(argv[1:])
    cases = [c for c in CASES if not args.cases or any(w in c.name for w in args.cases)]
    return run_cases(cases, lambda: Session(args.offer_text, args.qt_version),
                     lambda session: Case(session, Program, args.program, args.link_url))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
