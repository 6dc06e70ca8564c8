"""The compositors of the desktops most people run, each nested in an Xvfb of our own, and
the program as a native Wayland client of them, driven from outside.

KDE's KWin (kwin_wayland) and GNOME's mutter each run as a window of the Xvfb, the size of
its screen, and show their Wayland clients in it: the mouse and the keyboard are the Xvfb's,
through xdotool, and pixels are read from its screen. Copied text goes through wl-clipboard
on the compositor's own socket. Neither compositor starts Xwayland here, and the program is
not told of the Xvfb, so it can only be a Wayland client.

Only processes started here are ever ended, each by its own id.
"""

import json
import os
import shutil

import session
import xsession
from session import Image, wait_until

# The KWin that a user has carries a file capability (CAP_SYS_RESOURCE); a normal user's
# kwin_wayland refuses to start from such a binary when its environment is not a login's.
# A copy has none.
KWIN = "kwin_wayland"

KWIN_CONFIG = {
    # No animations: a window is where KWin says as soon as it is there, and a screenshot
    # never catches one fading in. No focus stealing prevention: a window the program opens
    # takes the keyboard, as the program asks.
    "kdeglobals": "[KDE]\nAnimationDurationFactor=0\n",
    "kwinrc": "[Windows]\nFocusStealingPreventionLevel=0\n",
}

# What every query of KWin's scripting starts with, for KWin 5 and 6 alike: the windows,
# the active one, and each as a plain record. Text is sent as ASCII, whatever the log's
# encoding.
KWIN_PRELUDE = r"""
var kwin6 = typeof workspace.windowList === "function";
var all = kwin6 ? workspace.windowList() : workspace.clientList();
var active = kwin6 ? workspace.activeWindow : workspace.activeClient;
function rect(r) { return [r.x, r.y, r.width, r.height]; }
function id(w) { return String(w.internalId); }
function record(w) {
    return {id: id(w), title: w.caption, pid: w.pid, app_id: w.desktopFileName,
            client: rect(w.bufferGeometry), frame: rect(w.frameGeometry),
            active: active !== null && id(active) === id(w), minimized: w.minimized};
}
function windows() {
    var found = [];
    for (var i = 0; i < all.length; i++)
        if (!all[i].deleted && (all[i].normalWindow || all[i].dialog))
            found.push(all[i]);
    return found;
}
function byId(wanted) {
    var list = windows();
    for (var i = 0; i < list.length; i++)
        if (id(list[i]) === wanted) return list[i];
    return null;
}
function ascii(text) {
    return text.replace(/[\u007f-\uffff]/g, function (c) {
        return "\\u" + ("000" + c.charCodeAt(0).toString(16)).slice(-4);
    });
}
"""


class View:
    """A window as the compositor shows it: its client area and outer frame, in screen
    coordinates."""

    def __init__(self, record):
        self.id = record["id"]
        self.title = record["title"]
        self.app_id = record["app_id"]
        self.pid = record["pid"]
        self.client = tuple(round(v) for v in record["client"])
        self.frame = tuple(round(v) for v in record["frame"])
        self.active = record["active"]
        self.minimized = record["minimized"]

    @property
    def size(self):
        return self.client[2:]


class NestedSession(xsession.Session):
    """Xvfb with a Wayland compositor in it; subclasses start the compositor and tell where
    its windows are: views(), activate(), close_window(), move(), minimize(), unminimize()."""

    DESKTOP = None
    HOME_PREFIX = "zerudazer-desktop-"

    def __init__(self, installed=None, width=1024, height=768):
        super().__init__(width, height)
        self.window_manager = None
        if installed:
            # The desktop finds the program's desktop file and icons there, as under /usr.
            self.env["XDG_DATA_DIRS"] = os.pathsep.join(
                (os.path.join(installed, "share"), "/usr/local/share", "/usr/share"))

    def _start(self):
        self.start_xvfb()
        socket = self.start_compositor()
        self.env["WAYLAND_DISPLAY"] = socket

    def wait_socket(self, compositor, name):
        """Waits until the compositor listens on its socket; gives the socket's path."""
        path = os.path.join(self.env["XDG_RUNTIME_DIR"], name)

        def listening():
            if compositor.poll() is not None:
                raise RuntimeError(f"{compositor.args[0]} ended at start:\n" + self.log_tail())
            return os.path.exists(path)

        wait_until(f"{os.path.basename(compositor.args[0])}'s socket", listening, timeout=15)
        return path

    def view(self, window):
        view = self.views().get(window)
        if view is None:
            raise AssertionError(f"window {window} is not on screen")
        return view

    def windows(self, pid):
        return {i: v.title for i, v in self.views().items() if v.pid == pid and not v.minimized}

    def title(self, window):
        view = self.views().get(window)
        return view and view.title

    def active_window(self):
        active = [i for i, v in self.views().items() if v.active]
        return active[0] if active else None

    def activate(self, window):
        if self.active_window() != window:
            self.raise_window(window)
            wait_until(f"{self.title(window)!r} to become active",
                       lambda: self.active_window() == window)

    def unseen(self, pid):
        return "\n".join(f"  window {v.title!r}: client {v.client}, frame {v.frame}"
                         f"{', minimized' if v.minimized else ''}"
                         for v in self.views().values() if v.pid == pid) or "  no window"

    def click(self, window, point, times=1):
        left, top = self.view(window).client[:2]
        x, y = left + point[0], top + point[1]
        if times == 1 and self.last_click == (x, y):
            # Two clicks on one spot would make a double-click; a person's hand moves a little.
            x += 10
        self.last_click = (x, y)
        self.xdotool("mousemove", x, y, "click", "--repeat", times, "--delay", 80, 1)

    def keys(self, window, *keys):
        self.activate(window)
        self.xdotool("key", "--delay", 30, *keys)

    def type(self, window, text):
        self.activate(window)
        self.xdotool("type", "--delay", 30, "--", text)

    def grab(self, window, frame=False):
        """The window's client area, or all of it with the frame, from the screen."""
        view = self.view(window)
        x, y, width, height = view.frame if frame else view.client
        return Image(self.run("import", "-window", "root", "-depth", "8", "-crop",
                              f"{width}x{height}+{x}+{y}", "+repage", "ppm:-", raw=True))

    def offer_clipboard(self, text):
        """Puts text on the clipboard, owned by a wl-copy that ends once someone else copies."""
        self.spawn(["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8", "--",
                    text])
        wait_until(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)

    def clipboard(self):
        return self.run("wl-paste", "--no-newline", check=False)


class KdeSession(NestedSession):
    """KDE's KWin, its Wayland session in a window of the Xvfb, with its Breeze frames.

    Where the windows are, and what is done to them besides clicks and keys, goes through
    KWin's scripting over the session bus: a script's print() lands in KWin's log.
    """

    TOOLS = xsession.TOOLS + (KWIN, "gdbus", "wl-copy", "wl-paste")
    DESKTOP = "KDE"

    def __init__(self, installed=None, width=1024, height=768):
        super().__init__(installed, width, height)
        self.scripts = 0
        self.kwin_log = None
        self.kwin_read = 0

    def start_compositor(self):
        config = self.env["XDG_CONFIG_HOME"]
        os.makedirs(config, exist_ok=True)
        for name, text in KWIN_CONFIG.items():
            with open(os.path.join(config, name), "w") as f:
                f.write(text)
        binary = os.path.join(self.home, KWIN)
        shutil.copy(shutil.which(KWIN), binary)
        self.kwin_log = open(os.path.join(self.home, "kwin.log"), "wb")
        env = dict(self.env, QT_LOGGING_RULES="kwin_scripting.debug=true")
        width, height = self.size
        self.window_manager = self.spawn(
            [binary, "--x11-display", self.display, "--width", str(width), "--height",
             str(height), "--socket", "wayland-kde"], env=env, log=self.kwin_log)
        socket = self.wait_socket(self.window_manager, "wayland-kde")
        wait_until("KWin's scripting", lambda: self.run(
            "gdbus", "introspect", "--session", "--dest", "org.kde.KWin", "--object-path",
            "/Scripting", check=False), timeout=15)
        return socket

    def close(self):
        super().close()
        if self.kwin_log:
            self.kwin_log.close()

    def log_tail(self, lines=30):
        tail = super().log_tail(lines)
        if self.kwin_log:
            self.kwin_log.flush()
            with open(self.kwin_log.name, "rb") as log:
                tail += "\nKWin:\n" + b"".join(log.readlines()[-lines:]).decode(
                    errors="replace")
        return tail

    def scripting(self, method, *args):
        self.run("gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path",
                 "/Scripting", "--method", f"org.kde.kwin.Scripting.{method}", *args)

    def kwin(self, body):
        """Runs a script's body in KWin, after KWIN_PRELUDE; gives what it returns."""
        self.scripts += 1
        name = f"zerudazer{self.scripts}"
        path = os.path.join(self.home, name + ".js")
        with open(path, "w") as f:
            f.write(KWIN_PRELUDE + "print('%s ' + ascii(JSON.stringify((function () {\n%s\n"
                    "})() || null)));\n" % (name, body))
        self.scripting("loadScript", path, name)
        self.scripting("start")
        marker = f"js: {name} ".encode()

        def answered():
            with open(self.kwin_log.name, "rb") as log:
                log.seek(self.kwin_read)
                for line in log:
                    if marker in line:
                        self.kwin_read = log.tell()
                        return [line.split(marker, 1)[1]]
            return None

        try:
            reply = wait_until(f"KWin to run {name}", answered)[0]
        finally:
            self.scripting("unloadScript", name)
        return json.loads(reply)

    def on_window(self, window, statement):
        """Does something to one window, named `w` in the statement."""
        self.kwin(f"var w = byId({json.dumps(window)}); if (w) {{ {statement}; }}")

    def views(self):
        return {r["id"]: View(r) for r in self.kwin("return windows().map(record);")}

    def raise_window(self, window):
        self.on_window(window, "if (kwin6) workspace.activeWindow = w; "
                               "else workspace.activeClient = w")

    def close_window(self, window):
        """As the title-bar close button does: xdg_toplevel.close."""
        self.on_window(window, "w.closeWindow()")

    def move(self, window, x, y):
        self.on_window(window, f"w.frameGeometry = {{x: {x}, y: {y}, width: "
                               "w.frameGeometry.width, height: w.frameGeometry.height}")
        wait_until("the window to move", lambda: self.view(window).frame[:2] == (x, y))

    def minimize(self, window):
        self.on_window(window, "w.minimized = true")

    def unminimize(self, window):
        self.on_window(window, "w.minimized = false")


class Program(session.Program):
    """The program under test as a Wayland client of the desktop's compositor."""

    # The Xvfb is the compositor's screen, not the program's.
    HIDDEN = ("DISPLAY",)

    @property
    def PLATFORM(self):
        return {"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": self.session.DESKTOP}

    def view(self, window=None):
        return self.session.view(window or self.main)


DESKTOPS = {"kde": KdeSession}
