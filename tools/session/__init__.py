"""What every display server's session shares: its processes, waiting, and screenshots.

A session is a display server of our own with the programs started in it; xsession.py and
wlsession.py start the server and drive it with its own tools, through the methods named
here. Only processes started here are ever ended, each by its own id.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from .atspi import ScreenReader, walk
from .controls import LIGHT, Controls, role, shown

# Variables of the outer session that would change what the program or the tools do.
FOREIGN = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "LANG",
           "LANGUAGE", "BROWSER",
           "DEFAULT_BROWSER", "DESKTOP_SESSION", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE")


def end_with_parent():
    # If the suite itself is killed (a ctest timeout sends SIGKILL), the kernel ends its
    # children too, so no display server outlives it.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def stop(processes, grace):
    """Ends the processes still running, newest first; one that ignores SIGTERM for grace
    seconds is killed."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(grace)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    processes.clear()


# How long a wait for a state or an event may take before it counts as never coming: long
# enough for a machine of two cores busy with the other suites too, the sanitizer build of
# the program among them. Waits end as soon as what they wait for comes, so a passing run is
# no slower for it.
PATIENCE = 30.0
# How long a display server, compositor or window manager may take to come up. With the
# package builds and four other suites on two cores, kwin_x11 once took more than PATIENCE.
STARTING = 4 * PATIENCE


def wait_until(what, predicate, timeout=PATIENCE):
    """Polls predicate until it gives something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(0.02)


def read_line(fd, timeout=STARTING):
    """The first line a started server writes to a pipe, stripped; the pipe is closed after."""
    deadline = time.monotonic() + timeout
    written = b""
    while not written.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0, deadline - time.monotonic()))
        chunk = os.read(fd, 256) if ready else b""
        if not chunk:
            break
        written += chunk
    os.close(fd)
    return written.decode().strip()


# Screenshots.

class Image:
    """A screenshot of one window, in the window's own coordinates."""

    def __init__(self, ppm):
        # P6, width, height, maxval, each followed by one blank, then the RGB bytes.
        fields = ppm.split(maxsplit=4)
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("unexpected screenshot format")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.rgb = fields[4]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, box):
        rows = []
        for y in range(box.top, box.top + box.height):
            i = (y * self.width + box.left) * 3
            rows.append(self.rgb[i:i + box.width * 3])
        return b"".join(rows)


def is_red(rgb):
    r, g, b = rgb
    return r > 200 and g < 80 and b < 80


def lit(image, lights):
    """Which of the lights are lit, judged by the colour at their centres."""
    return tuple(is_red(image.pixel(*light.centre)) for light in lights)


def has_ink(region):
    """True when some pixel of the region is dark, as text is."""
    return any(max(region[i:i + 3]) < 110 for i in range(0, len(region), 3))


# The session and the program in it.

class ProcessSession:
    """A display server of our own and the programs started in it; a context manager that
    tidies up fully. Subclasses start the server in _start() and drive it with their tools:
    windows, title, active_window, activate, click, keys, key_down and key_up (a key held
    down), type, close_window, move, grab, offer_clipboard (which gives what offers the text),
    clipboard (None where nothing could be read)."""

    TOOLS = ()
    HOME_PREFIX = "zerudazer-e2e-"
    # The caller's variables that would point the programs elsewhere.
    DROPPED = ("LC_", "QT_", "XDG_")

    def __init__(self, width=1024, height=768):
        missing = [tool for tool in self.TOOLS if shutil.which(tool) is None]
        if missing:
            raise RuntimeError("missing tools: " + " ".join(missing)
                               + " (make deps installs debian-packages.txt)")
        self.processes = []
        self.home = tempfile.mkdtemp(prefix=self.HOME_PREFIX)
        self.size = (width, height)
        env = {k: v for k, v in os.environ.items()
               if k not in FOREIGN and not k.startswith(self.DROPPED)}
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        # A home of its own keeps the user's settings out, and ours out of theirs.
        env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   LC_ALL="C.UTF-8")
        self.env = env
        self.log = open(os.path.join(self.home, "session.log"), "wb")
        self.reader = None

    def __enter__(self):
        try:
            self._start_bus()
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start_bus(self):
        # A session bus of the session's own, as every desktop session has one.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus()

    def screen_reader(self):
        """The screen reader's view of the session's bus, turned on at its first use."""
        if self.reader is None:
            self.reader = ScreenReader(self)
        return self.reader

    def start_bus(self):
        """Starts a session bus that ends with the session; gives its address."""
        read_end, write_end = os.pipe()
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                    f"--print-address={write_end}"], pass_fds=(write_end,))
        os.close(write_end)
        address = read_line(read_end)
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        return address

    def spawn(self, argv, env=None, log=None, **options):
        """Starts a program that ends with the session; it writes to the session's log, or to
        the file `log` when given."""
        self.processes = [p for p in self.processes if p.poll() is None]
        log = log or self.log
        options.setdefault("stdout", log)
        process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                                   stderr=log, preexec_fn=end_with_parent, **options)
        self.processes.append(process)
        return process

    def close(self):
        stop(self.processes, grace=3)
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def program_log(self):
        """Where a program under test writes, where not to the session's log."""
        return None

    def placed(self, window):
        """Whether a window is on screen where the server says it is."""
        return True

    def unseen(self, pid):
        """Why a process's windows are not on screen, where the server can tell."""
        return ""

    def log_tail(self, lines=30):
        """The end of what the programs started here wrote to stdout and stderr."""
        self.log.flush()
        with open(self.log.name, "rb") as log:
            return b"".join(log.readlines()[-lines:]).decode(errors="replace")

    # The tools, each run to its end.

    def run(self, *argv, input=None, check=True, raw=False, env=None):
        result = subprocess.run(argv, env=env or self.env, input=input, capture_output=True,
                                timeout=PATIENCE, preexec_fn=end_with_parent)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} failed: "
                                 f"{(result.stderr or result.stdout).decode().strip()}")
        return result.stdout if raw else result.stdout.decode()

    # What a person does, on the tools of each display server.

    def copy_text(self, window, point):
        """Clicks a text box, selects all and copies it; gives what landed on the clipboard."""
        # A marker first, so a copy that has not arrived yet is never mistaken for one.
        marker = "(nothing copied yet)"
        offer = self.offer_clipboard(marker)
        self.click(window, point)
        self.keys(window, "ctrl+a", "ctrl+c")

        def copied():
            text = self.clipboard()
            return None if text in (marker, None) else (text,)

        try:
            return wait_until("the copied text", copied)[0]
        except AssertionError as error:
            # The marker's owner loses the clipboard once another program takes it: a copy that
            # never came leaves it there, a copy of the marker itself (pasted earlier) does not.
            taken = "still owns the clipboard: nothing was copied" if self.offering(offer) else (
                "has lost it: the copy was of the marker")
            raise AssertionError(f"{error}; the marker's owner {taken}. The programs' output "
                                 f"ends:\n{self.log_tail()}") from None

    def offering(self, offer):
        """Whether what offer_clipboard gave still owns the clipboard: a process offering the
        text owns it until it ends."""
        return offer.poll() is None


class Program:
    """The program under test, started in a session with the given regional settings."""

    # What tells the program which display to use, besides the session's own variables, and
    # which of those it must not see.
    PLATFORM = {}
    HIDDEN = ()

    def __init__(self, session, binary, locale, path_first=None):
        self.session = session
        env = dict(session.env)
        del env["LC_ALL"]
        env.update(locale)
        env.update(self.PLATFORM)
        for name in self.HIDDEN:
            env.pop(name, None)
        if path_first:
            env["PATH"] = path_first + os.pathsep + env["PATH"]
        # On a bus with a screen reader, where the program tells where its controls are.
        self.reader = session.screen_reader()
        self.controls = {}
        self.process = session.spawn([binary], env=env, log=session.program_log())
        self.main = self.wait_window(lambda title: title, "the main window")

    def accessible(self, kind, name):
        """Waits until the program's accessibility tree has a node of this role and name;
        gives the first."""
        def registered():
            tree = self.reader.tree(self.process.pid)
            found = tree and [n for n in walk(tree) if role(n) == kind and n["name"] == name]
            return found and found[0]

        return wait_until(f"a {kind} {name!r} in the AT-SPI registry", registered)

    def text(self, control):
        """The text of one of its text boxes, as its accessibility tree has it now."""
        tree = self.reader.tree(self.process.pid)
        found = tree and [n for n in walk(tree) if role(n) == control.role
                          and n["name"] == control.name]
        return found[0]["text"] if found else None

    def controls_of(self, window):
        """The controls of one of its windows, as its accessibility tree places them."""
        if window not in self.controls:
            def found():
                tree = self.reader.tree(self.process.pid)
                return tree and shown(tree, self.title(window))

            node = wait_until(f"{self.title(window)!r} in the accessibility tree", found)
            self.controls[window] = Controls(node)
        return self.controls[window]

    def box(self, window, control):
        return self.controls_of(window).box(control)

    def lights(self, window):
        return self.controls_of(window).every(LIGHT)

    def click(self, window, control, times=1):
        """Clicks a control where a hand would, wherever the window's code has put it."""
        self.session.click(window, control.spot(self.box(window, control)), times)

    def windows(self):
        return self.session.windows(self.process.pid)

    def wait_window(self, matches, what, timeout=PATIENCE):
        def find():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended (exit {self.process.returncode}):\n"
                                     + self.session.log_tail())
            found = [w for w, title in self.windows().items()
                     if matches(title) and self.session.placed(w)]
            return found[0] if found else None

        try:
            return wait_until(what, find, timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}\n{self.session.unseen(self.process.pid)}") from None

    def window_titled(self, title, timeout=PATIENCE):
        return self.wait_window(lambda t: t == title, f"a window titled {title!r}", timeout)

    def wait_gone(self, window, what):
        wait_until(f"{what} to close", lambda: window not in self.windows())

    def title(self, window=None):
        return self.session.title(window or self.main)

    def wait_title(self, title, window=None):
        try:
            wait_until("the title", lambda: self.title(window) == title)
        except AssertionError:
            raise AssertionError(f"title: expected {title!r}, it is {self.title(window)!r}")

    def quit(self, timeout=PATIENCE):
        """Closes the main window and expects the program to end by itself."""
        if self.process.poll() is None:
            self.session.close_window(self.main)
            self.wait_end(timeout)

    def wait_end(self, timeout=PATIENCE):
        """Expects the program to end by itself, as it does once its main window is closed."""
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("closing the main window did not end the program")
        # A sanitizer build tells what it found at exit through the exit status.
        if self.process.returncode != 0:
            raise AssertionError(f"the program ended with exit {self.process.returncode}:\n"
                                 + self.session.log_tail())

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
