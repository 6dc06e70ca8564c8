#!/usr/bin/env python3
"""The installer under Wine, from install to uninstall, as a Windows user and a packager run it.

Usage: run_installer.py --installer SETUP.exe --make-installer SCRIPT CONFIG --files FOLDER
           --shell WINE_SHELL.exe --offer-text OFFER_TEXT.exe --version VERSION [CASE...]

Each case installs silently into the Czech prefix of run_wine.py's session, starts the program
from its shortcut's target as the Start menu does, converts, and uninstalls silently with the
entry's own command, after which the prefix holds nothing of it. The older version the first
case upgrades from is made here by the same script, from the files the installer was made of
(FOLDER) and a file this version no longer has. Commands are run as Windows runs them, and
shortcuts read as its shell reads them, by wine_shell.exe (shell.cpp). Prints one line per case
and closes with "N passed, N failed".
"""

import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys

import run_wine
from run_wine import WINE, Program, alt_f4
from cases import enter, expect, wait_result  # noqa: E402
from harness import CZECH, Case, Registered, X11, run_cases  # noqa: E402
from session import PATIENCE, wait_until  # noqa: E402

UNINSTALLER = "Uninstall.exe"
OLD_VERSION = "0.1"
# A plugin of the older version that this one no longer has: left behind, Qt would load it.
STALE = os.path.join("styles", "qwindowsoldstyle.dll")
# Spaces and Czech letters. Wine keeps a shortcut's path in the ANSI code page, which holds them
# under Czech settings (1250), as Windows keeps it in Unicode.
CZECH_FOLDER = r"C:\Program Files\Převodník teplot a rychlostí"
PROGRAMS = r"Microsoft\Windows\Start Menu\Programs"
# How long an install or uninstall may take on a loaded machine.
INSTALLING = 4 * PATIENCE


def windows_path(path):
    """A Unix path as Wine's Z: drive shows it."""
    return "Z:" + path.replace("/", "\\")


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


# A value of an entry as reg export writes it: a string or a DWORD.
REG_VALUE = re.compile(r'"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))$')


class Session(run_wine.Session):
    """run_wine.py's session with its Czech prefix alone."""

    LOCALES = (CZECH,)

    def __init__(self, args):
        super().__init__(args.offer_text)
        self.args = args
        with open(args.make_installer[1], encoding="utf-8") as config:
            self.names = dict(re.findall(r'^!define (\w+) "(.*)"$', config.read(), re.M))
        self.older = os.path.join(self.home, "older-setup.exe")

    def _start(self):
        # The installer of an older version is made while the prefix boots.
        files = os.path.join(self.home, "older")
        shutil.copytree(self.args.files, files)
        with open(os.path.join(files, STALE), "wb") as stale:
            stale.write(b"MZ")
        script, config = self.args.make_installer
        self.making = self.spawn(["sh", script, config, files, OLD_VERSION, self.older])
        super()._start()

    def older_installer(self):
        """The installer of an older version."""
        expect(self.making.wait(INSTALLING), 0, "the exit status of the older installer's make")
        return self.older


class Windows:
    """The session's Czech prefix as the installer's Windows shows it."""

    def __init__(self, t):
        self.session = t.session
        self.names = t.session.names
        self.env = t.session.wine_env(CZECH)
        self.drive = os.path.join(self.env["WINEPREFIX"], "drive_c")
        users = [u for u in os.listdir(os.path.join(self.drive, "users")) if u != "Public"]
        self.profile = rf"C:\users\{users[0]}"

    def unix(self, path):
        """The Unix path of a path on the prefix's C: drive."""
        drive, rest = path.split(":\\", 1)
        assert drive.upper() == "C", path
        return os.path.join(self.drive, *rest.split("\\"))

    def shell(self, command, text):
        return subprocess.run([WINE, self.session.args.shell, command], input=text.encode(),
                              env=self.env, capture_output=True, timeout=INSTALLING)

    def run(self, command_line):
        """Runs a command line as Windows does; gives its exit status, and what wine_shell said
        where it could not run it."""
        ran = self.shell("run", command_line)
        return (ran.returncode, ran.stderr.decode().strip()) if ran.stderr else ran.returncode

    def install(self, installer, *switches):
        return self.run(" ".join([f'"{windows_path(installer)}"', *switches]))

    def export(self, key, view):
        """The registry key's text as reg export writes it, None where there is no such key."""
        path = os.path.join(self.session.home, "export.reg")
        exported = subprocess.run([WINE, "reg", "export", key, windows_path(path), view, "/y"],
                                  env=self.env, capture_output=True, timeout=INSTALLING)
        if exported.returncode != 0:
            return None
        with open(path, encoding="utf-16") as text:
            return text.read()

    def entry(self, root, view="/reg:64"):
        """The program's entry among the installed programs under root, None where it has none."""
        text = self.export(rf"{root}\{self.entry_key()}", view)
        if text is None:
            return None
        values = {}
        for line in text.splitlines():
            value = REG_VALUE.match(line)
            if value:
                values[unescape(value[1])] = (
                    unescape(value[2]) if value[3] is None else int(value[3], 16))
        return values

    def entry_key(self):
        return r"Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + self.names["KEY"]

    def entries(self):
        """Where the program has an entry: the user's registry, whose programs' entries both
        views share, or either view of the computer's."""
        return [(root, view) for root, view in (("HKCU", ""), ("HKLM", "64"), ("HKLM", "32"))
                if self.entry(root, "/reg:" + (view or "64")) is not None]

    def traces(self):
        """The registry's lines that name the program, its entry or its maker's key, in both
        views of the user's and the computer's registry."""
        maker = "\\" + self.names["PUBLISHER"].lower()
        found = []
        for root in ("HKCU", "HKLM"):
            # The 64-bit view holds the 32-bit one's keys too, under Wow6432Node.
            for line in self.export(root, "/reg:64").splitlines():
                lower = line.lower()
                if self.names["KEY"] in lower or (lower.startswith("[")
                                                  and (maker + "\\" in lower
                                                       or lower.endswith(maker + "]"))):
                    found.append(line)
        return found

    def files(self):
        """Every file and folder on the C: drive but the temporary ones, which Windows lets
        programs leave until it starts again: the uninstaller's copy of itself among them."""
        found = set()
        for folder, folders, files in os.walk(self.drive):
            folders[:] = [f for f in folders if f.lower() != "temp"]
            found.update(os.path.relpath(os.path.join(folder, name), self.drive)
                         for name in folders + files)
        return found


def packed_files(args):
    found = {}
    for folder, _, files in os.walk(args.files):
        for name in files:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, args.files)] = path
    return found


def installed(w, root, folder, programs):
    """Expects the program installed into folder for the users of root, with one entry and one
    shortcut in the programs folder of their Start menu; gives the shortcut's target."""
    args = w.session.args
    names = w.names
    packed = packed_files(args)
    expect(w.entries(), [(root, "" if root == "HKCU" else "64")],
           "the entries of the program (root, view)")
    exe = folder + "\\" + names["EXE"]
    uninstaller = f'"{folder}\\{UNINSTALLER}"'
    expected = {
        "DisplayName": names["NAME"], "DisplayVersion": args.version,
        "Publisher": names["PUBLISHER"], "URLInfoAbout": names["URL"],
        "DisplayIcon": exe + ",0", "InstallLocation": folder,
        "UninstallString": uninstaller, "QuietUninstallString": uninstaller + " /S",
        "EstimatedSize": (sum(os.path.getsize(p) for p in packed.values()) + 1023) // 1024,
        "NoModify": 1, "NoRepair": 1,
    }
    expect(w.entry(root), expected, f"the entry under {root}")
    # Exactly the files it was made of, byte for byte, and the uninstaller.
    where = w.unix(folder)
    files = {os.path.relpath(os.path.join(d, n), where)
             for d, _, found in os.walk(where) for n in found}
    expect(sorted(files), sorted([*packed, UNINSTALLER]), f"the files in {folder}")
    changed = [name for name, path in packed.items()
               if not filecmp.cmp(path, os.path.join(where, name), shallow=False)]
    expect(changed, [], "the installed files that differ from those it was made of")
    shortcut = f"{programs}\\{PROGRAMS}\\{names['NAME']}.lnk"
    target = w.shell("target", shortcut)
    expect((target.returncode, target.stdout.decode()), (0, exe),
           f"the shortcut's target ({shortcut})")
    # Wine's menu builder is off: the shortcut made no menu entry in the session's home.
    for made in (".config/menus", "config/menus", ".local/share/applications",
                 ".local/share/desktop-directories"):
        expect(os.path.exists(os.path.join(w.session.home, made)), False, f"~/{made}")
    return exe


def converts(t, exe):
    """Starts the program as its shortcut does and converts; gives the running program."""
    p = t.start(CZECH, binary=exe)
    enter(p, "37,5")
    wait_result(p, "99,5")
    return p


def uninstall(w, root, folder, before):
    """Uninstalls with the entry's quiet command and expects the prefix as before the install."""
    quiet = w.entry(root)["QuietUninstallString"]
    expect(w.run(quiet), 0, f"the exit status of {quiet}")
    # The uninstaller runs on from a copy of itself, so that it can remove its own file; the
    # entry is the last it removes.
    wait_until("the uninstaller to remove the entry", lambda: not w.entries(), INSTALLING)
    now = w.files()
    expect((sorted(now - before), sorted(before - now)), ([], []),
           "the files and folders left and removed by the uninstall")
    expect(w.traces(), [], "the registry's lines naming the program after the uninstall")


def for_me(t):
    w = Windows(t)
    before = w.files()
    expect(w.install(t.session.older_installer(), "/S"), 0, "the older installer's exit status")
    expect(w.entry("HKCU")["DisplayVersion"], OLD_VERSION, "the older version's entry")
    installer = t.session.args.installer
    expect(w.install(installer, "/S"), 0, "the installer's exit status")
    folder = rf"{w.profile}\AppData\Local\Programs\{w.names['NAME']}"
    exe = installed(w, "HKCU", folder, rf"{w.profile}\AppData\Roaming")
    p = converts(t, exe)
    # Installing while the program runs fails and changes nothing.
    files = {path: open(path, "rb").read() for path in (
        os.path.join(d, n) for d, _, names in os.walk(w.unix(folder)) for n in names)}
    entry = w.entry("HKCU")
    status = w.install(installer, "/S")
    expect(status != 0, True, f"the installer's exit status while the program runs ({status})")
    expect(p.process.poll(), None, "the program's exit status after that install")
    after = {path: open(path, "rb").read() for path in files}
    expect(after == files, True, "the installed files are as they were")
    expect(w.entry("HKCU"), entry, "the entry after the install that failed")
    alt_f4(p)
    uninstall(w, "HKCU", folder, before)


def for_everyone(t):
    w = Windows(t)
    before = w.files()
    status = w.install(t.session.args.installer, "/S", "/AllUsers", f"/D={CZECH_FOLDER}")
    expect(status, 0, "the installer's exit status")
    exe = installed(w, "HKLM", CZECH_FOLDER, r"C:\ProgramData")
    alt_f4(converts(t, exe))
    uninstall(w, "HKLM", CZECH_FOLDER, before)


CASES = [
    Registered("for me, into my own programs folder, over an older version; not while it runs",
               for_me, X11, 240, {}),
    Registered("for everyone, into a folder of spaces and Czech letters", for_everyone, X11,
               150, {}),
]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--installer", required=True)
    parser.add_argument("--make-installer", nargs=2, required=True, metavar=("SCRIPT", "CONFIG"))
    parser.add_argument("--files", required=True, help="the folder the installer was made of")
    parser.add_argument("--shell", required=True, help="wine_shell.exe")
    parser.add_argument("--offer-text", required=True, help="offer_text.exe")
    parser.add_argument("--version", required=True, help="the installer's version")
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args(argv[1:])
    # Wine's Z: drive shows the whole Unix tree, from its root.
    args.installer = os.path.abspath(args.installer)
    cases = [c for c in CASES if not args.cases or any(w in c.name for w in args.cases)]
    return run_cases(cases, lambda: Session(args), lambda session: Case(session, Program, None))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
