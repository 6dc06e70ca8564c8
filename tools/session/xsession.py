"""An X server of our own, a window manager on it, and the program driven from outside.

Everything is done the way a person does it: the mouse and the keyboard through xdotool,
titles read from _NET_WM_NAME, text copied to the clipboard and read back with xclip, windows
closed through their title-bar button (WM_DELETE_WINDOW), pixels read from a screenshot.
Only processes started here are ever ended, each by its own id.
"""

import os
import subprocess

import session
from session import STARTING, Image, ProcessSession, end_with_parent, read_line, wait_until

# Starts the X server, as every script here that needs one does.
XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "xvfb.sh")

TOOLS = ("dbus-daemon", "Xvfb", "openbox", "xdotool", "xprop", "wmctrl", "xclip", "import")
# Writes the clipboard's text to stdout.
READ_CLIPBOARD = ("xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING")


class Session(ProcessSession):
    """Xvfb on a free display with openbox on it."""

    TOOLS = TOOLS

    def __init__(self, width=1024, height=768):
        super().__init__(width, height)
        self.display = None
        self.last_click = None
        # Where xclip finds the clipboard: the X server the session's programs are on.
        self.clipboard_env = self.env

    @staticmethod
    def unavailable():
        """Why this kind of session cannot run here, where it cannot; None where it can."""
        return None

    def _start(self):
        self.start_xvfb()
        self.window_manager = self.spawn(["openbox", "--sm-disable"])
        wait_until("openbox", lambda: "window id" in self.run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), STARTING)

    def start_xvfb(self):
        """Starts Xvfb on a free display, for the session's programs."""
        read_end, write_end = os.pipe()
        self.spawn(["sh", XVFB, "%dx%d" % self.size], stdout=write_end)
        os.close(write_end)
        number = read_line(read_end)
        if not number.isdigit():
            raise RuntimeError("Xvfb did not start:\n" + self.log_tail())
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def xdotool(self, *args):
        self.run("xdotool", *map(str, args))

    def unseen(self, pid):
        """Why a process's windows are not on screen, for a failure's message: each window's map
        state and WM_STATE (which the window manager sets once it manages a window), and what
        the window manager is doing."""
        lines = []
        for window in self.run("xdotool", "search", "--pid", str(pid), check=False).split():
            info = self.run("xwininfo", "-id", window, check=False)
            state = next((line.strip() for line in info.splitlines() if "Map State" in line), "")
            managed = self.run("xprop", "-id", window, "WM_STATE", check=False)
            managed = next((line.strip() for line in managed.splitlines() if "state:" in line),
                           "no WM_STATE")
            lines.append(f"  window {window} {self.title(int(window))!r}: {state}, {managed}")
        wm = self.window_manager.pid
        try:
            with open(f"/proc/{wm}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{wm}/wchan") as wchan:
                waiting = wchan.read() or "-"
            lines.append(f"  openbox: state {fields[0]}, {int(fields[11]) + int(fields[12])} "
                         f"clock ticks of CPU, waiting in {waiting}")
        except OSError:
            lines.append("  openbox has ended")
        return "\n".join(lines)

    def title(self, window):
        """The window's _NET_WM_NAME, read as bytes so no locale can mangle it."""
        out = self.run("xprop", "-id", str(window), "-notype", "-f", "_NET_WM_NAME", "8x",
                       " $0+", "_NET_WM_NAME", check=False)
        if "0x" not in out:
            return None
        return bytes(int(b, 16) for b in out.split(None, 1)[1].split(", ")).decode()

    def windows(self, pid):
        """The visible windows of a process, by id, with their titles."""
        out = self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
        return {int(w): self.title(int(w)) for w in out.split()}

    def active_window(self):
        out = self.run("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    def activate(self, window):
        """Makes sure the keyboard goes to this window."""
        if self.active_window() != window:
            self.xdotool("windowactivate", window)
            active = self.active_window()
            wait_until(f"{self.title(window)!r} to become active (active: "
                       f"{active and self.title(active)!r})",
                       lambda: self.active_window() == window)

    def click(self, window, point, times=1):
        x, y = point
        if times == 1 and self.last_click == (window, point):
            # Two clicks on one spot would make a double-click; a person's hand moves a little.
            x += 10
        self.last_click = (window, (x, y))
        self.xdotool("mousemove", "--window", window, x, y,
                     "click", "--repeat", times, "--delay", 80, 1)

    def keys(self, window, *keys):
        self.activate(window)
        self.xdotool("key", "--delay", 30, *keys)

    def key_down(self, window, key):
        """Presses a key and holds it down until key_up: the X server repeats it meanwhile."""
        self.activate(window)
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def type(self, window, text):
        self.activate(window)
        self.xdotool("type", "--delay", 30, "--", text)

    def close_window(self, window):
        """As the title-bar close button does: WM_DELETE_WINDOW through the window manager."""
        self.run("wmctrl", "-i", "-c", hex(window))

    def move(self, window, x, y):
        self.xdotool("windowmove", "--sync", window, x, y)

    def grab(self, window, frame=False):
        argv = ["import", "-window", str(window), "-depth", "8"]
        if frame:
            argv.insert(1, "-frame")
        return Image(self.run(*argv, "ppm:-", raw=True))

    # The clipboard, as a person's copy and paste use it.

    def offer_clipboard(self, text):
        """Puts text on the clipboard, owned by an xclip that ends once someone else copies."""
        process = subprocess.Popen(
            ["xclip", "-quiet", "-i", "-selection", "clipboard", "-t", "UTF8_STRING"],
            env=self.clipboard_env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=end_with_parent)
        self.processes = [p for p in self.processes if p.poll() is None] + [process]
        process.stdin.write(text.encode())
        process.stdin.close()
        wait_until(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)
        return process

    def clipboard(self):
        return self.run(*READ_CLIPBOARD, check=False, env=self.clipboard_env)


class Program(session.Program):
    """The program under test in an X session, with the given regional settings."""

    PLATFORM = {"QT_QPA_PLATFORM": "xcb"}
