"""The compositors of the desktops most people run, each nested in an Xvfb of our own, and
the program as a native Wayland client of them, driven from outside.

KDE's KWin (kwin_wayland) and GNOME's mutter each run as a window of the Xvfb, the size of
its screen, and show their Wayland clients in it: the mouse and the keyboard are the Xvfb's,
through xdotool, and pixels are read from its screen. Copied text goes through wl-clipboard
on the compositor's own socket. Neither compositor starts Xwayland here, and the program is
not told of the Xvfb, so it can only be a Wayland client.

Only processes started here are ever ended, each by its own id.
"""

import codecs
import json
import os
import re
import shutil
import subprocess
import time

import session
from session import xsession
from session.wlsession import Views
from session import STARTING, Image, wait_until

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


# Qt's double-click interval, in seconds.
DOUBLE_CLICK = 0.4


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


class NestedSession(Views, xsession.Session):
    """Xvfb with a Wayland compositor in it; subclasses start the compositor and tell where
    its windows are: views(), activate(), close_window(), move(), minimize(), unminimize()."""

    DESKTOP = None
    HOME_PREFIX = "zerudazer-desktop-"

    def __init__(self, installed=None, width=1024, height=768):
        super().__init__(width, height)
        self.window_manager = None
        self.last_time = 0.0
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

        wait_until(f"{os.path.basename(compositor.args[0])}'s socket", listening, STARTING)
        return path

    def windows(self, pid):
        return {i: v.title for i, v in self.views().items() if v.pid == pid and not v.minimized}

    def unseen(self, pid):
        return "\n".join(f"  window {v.title!r}: client {v.client}, frame {v.frame}"
                         f"{', minimized' if v.minimized else ''}"
                         for v in self.views().values() if v.pid == pid) or "  no window"

    def click(self, window, point, times=1):
        left, top = self.view(window).client[:2]
        x, y = left + point[0], top + point[1]
        if times == 1 and self.last_click == (x, y):
            # Two clicks on one spot would make a double-click; a person's hand moves a little,
            # and takes longer than Qt's double-click interval (400 ms) between them: with the
            # pointer gone from the window in between, as on mutter, Qt 6.4 takes two clicks
            # 10 pixels apart for one.
            x += 10
            time.sleep(max(0.0, self.last_time + DOUBLE_CLICK - time.monotonic()))
        self.last_click = (x, y)
        self.xdotool("mousemove", x, y, "click", "--repeat", times, "--delay", 80, 1)
        self.last_time = time.monotonic()

    def grab(self, window, frame=False):
        """The window's client area, or all of it with the frame, from the screen."""
        view = self.view(window)
        x, y, width, height = view.frame if frame else view.client
        return Image(self.run("import", "-window", "root", "-depth", "8", "-crop",
                              f"{width}x{height}+{x}+{y}", "+repage", "ppm:-", raw=True))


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
        write_kwin_config(self.env["XDG_CONFIG_HOME"])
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
            "/Scripting", check=False), STARTING)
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
        marker = f"{name} ".encode()

        def answered():
            with open(self.kwin_log.name, "rb") as log:
                log.seek(self.kwin_read)
                for line in log:
                    # A line still being written waits for its end.
                    if marker in line and line.endswith(b"\n"):
                        self.kwin_read = log.tell()
                        return [line.split(marker, 1)[1]]
            return None

        try:
            reply = wait_until(f"KWin to run {name}", answered)[0].strip()
        finally:
            self.scripting("unloadScript", name)
        try:
            return json.loads(reply)
        except ValueError:
            # Where the log quotes the message as a string, as qDebug does.
            return json.loads(codecs.decode(reply.rstrip(b'"'), "unicode_escape"))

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


class Toplevels:
    """The windows of one program as it tells its compositor of them, read from its protocol
    log (WAYLAND_DEBUG): each xdg_toplevel's title, window geometry, whether it has the
    keyboard and whether it asked to be minimized. A window's id is the line of the log it
    began on. libwayland writes an object as interface@id up to 1.21 (Debian 12) and as
    interface#id from 1.23 (Debian 13)."""

    CREATED = re.compile(rb"get_xdg_surface\(new id xdg_surface[@#](\d+), wl_surface[@#](\d+)\)")
    TOPLEVEL = re.compile(rb"xdg_surface[@#](\d+)\.get_toplevel\(new id xdg_toplevel[@#](\d+)\)")
    TITLE = re.compile(rb'xdg_toplevel[@#](\d+)\.set_title\("(.*)"\)$')
    APP_ID = re.compile(rb'xdg_toplevel[@#](\d+)\.set_app_id\("(.*)"\)$')
    GEOMETRY = re.compile(rb"xdg_surface[@#](\d+)\.set_window_geometry\((-?\d+), (-?\d+), "
                          rb"(\d+), (\d+)\)")
    MINIMIZED = re.compile(rb"xdg_toplevel[@#](\d+)\.set_minimized\(\)")
    DESTROYED = re.compile(rb"xdg_toplevel[@#](\d+)\.destroy\(\)")
    ENTER = re.compile(rb"wl_keyboard[@#]\d+\.enter\(\d+, wl_surface[@#](\d+),")
    LEAVE = re.compile(rb"wl_keyboard[@#]\d+\.leave\(\d+, wl_surface[@#](\d+)\)")

    def __init__(self, path):
        self.path = path
        self.read = 0
        self.lines = 0
        self.surfaces = {}  # xdg_surface -> wl_surface
        self.live = {}  # xdg_toplevel -> its record
        self.focus = None  # the wl_surface with the keyboard

    def update(self):
        with open(self.path, "rb") as log:
            log.seek(self.read)
            chunk = log.read()
        # Only whole lines; the rest waits for the next read.
        chunk = chunk[:chunk.rfind(b"\n") + 1]
        self.read += len(chunk)
        for line in chunk.splitlines():
            self.lines += 1
            self.take(line)
        return self

    def take(self, line):
        if m := self.CREATED.search(line):
            self.surfaces[m[1]] = m[2]
        elif m := self.TOPLEVEL.search(line):
            self.live[m[2]] = {"id": self.lines, "surface": self.surfaces.get(m[1]),
                               "xdg_surface": m[1], "title": "", "app_id": None, "size": None,
                               "minimized": False}
        elif m := self.TITLE.search(line):
            if m[1] in self.live:
                self.live[m[1]]["title"] = m[2].decode(errors="replace")
        elif m := self.APP_ID.search(line):
            if m[1] in self.live:
                self.live[m[1]]["app_id"] = m[2].decode(errors="replace")
        elif m := self.GEOMETRY.search(line):
            for record in self.live.values():
                if record["xdg_surface"] == m[1]:
                    record["size"] = (int(m[4]), int(m[5]))
        elif m := self.MINIMIZED.search(line):
            if m[1] in self.live:
                self.live[m[1]]["minimized"] = True
        elif m := self.DESTROYED.search(line):
            self.live.pop(m[1], None)
        elif m := self.ENTER.search(line):
            self.focus = m[1]
            for record in self.live.values():
                if record["surface"] == m[1]:
                    # Back from minimized: it has the keyboard again.
                    record["minimized"] = False
        elif m := self.LEAVE.search(line):
            if self.focus == m[1]:
                self.focus = None


class GnomeSession(NestedSession):
    """GNOME's mutter, its Wayland session in a window of the Xvfb, where Qt draws each
    window's frame itself.

    mutter tells no one outside where its windows are. The program's own protocol log
    tells which windows it has, their titles and sizes, and which has the keyboard; where the
    main window is, the screen shows: the only window there at first, a rectangle of Qt's
    frame and the program's grey on mutter's blue. What is done to a window goes through
    mutter's key bindings: Alt+F4 closes the window with the keyboard, as its close button
    does, Super+H minimizes it and Alt+Tab brings it back.
    """

    TOOLS = xsession.TOOLS + ("mutter", "Xwayland")
    DESKTOP = "GNOME"

    def __init__(self, installed=None, width=1024, height=768):
        super().__init__(installed, width, height)
        self.programs = {}  # pid -> Toplevels
        self.pending = None
        self.places = {}  # window -> where its window geometry starts on screen
        self.margins = None  # Qt's frame: left, top, right, bottom
        self.hidden = set()  # the windows minimized, which the program is not told of
        self.last_look = ((0, 0), None)

    @staticmethod
    def unavailable():
        # The cases run mutter in a window of the Xvfb: mutter 51 (Debian unstable) has no
        # --nested any more, and its --devkit viewer is not in Debian's package.
        if shutil.which("mutter") is None:
            return None
        usage = subprocess.run(["mutter", "--help"], capture_output=True, text=True, timeout=30)
        if "--nested" in usage.stdout + usage.stderr:
            return None
        return "this mutter runs no longer nested in an X server (it has no --nested)"

    def start_compositor(self):
        env = dict(self.env, MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % self.size)
        log = os.path.join(self.home, "mutter.log")
        with open(log, "wb") as mutter_log:
            self.window_manager = self.spawn(
                ["mutter", "--nested", "--wayland", "--wayland-display", "wayland-gnome"],
                env=env, log=mutter_log)
        socket = self.wait_socket(self.window_manager, "wayland-gnome")
        # mutter's Xwayland shares the clipboard with the Wayland clients, and an X client
        # reads and offers it without taking the keyboard, as wl-clipboard must on mutter.
        runtime = self.env["XDG_RUNTIME_DIR"]

        def xwayland():
            with open(log, "rb") as f:
                display = re.search(rb"Using public X11 display (:\d+)", f.read())
            auth = [n for n in os.listdir(runtime) if n.startswith(".mutter-Xwaylandauth")]
            return display and auth and (display[1].decode(), os.path.join(runtime, auth[0]))

        display, auth = wait_until("mutter's Xwayland", xwayland, STARTING)
        self.clipboard_env = dict(self.env, DISPLAY=display, XAUTHORITY=auth)
        self.park_pointer()
        return socket

    def park_pointer(self):
        # Two steps, so mutter sees a motion even where the pointer was already there: at
        # first it draws it at the top left until the first motion it sees.
        width, height = self.size
        self.xdotool("mousemove", width - 2, height - 2, "mousemove", width - 1, height - 1)

    def program_log(self):
        path = os.path.join(self.home, f"program-{len(self.programs) + 1}.log")
        self.pending = (open(path, "wb"), Toplevels(path))
        return self.pending[0]

    def spawn(self, argv, env=None, log=None, **options):
        process = super().spawn(argv, env, log, **options)
        if log is not None and self.pending and log is self.pending[0]:
            log.close()
            self.programs[process.pid] = (process, self.pending[1])
            self.pending = None
        return process

    def view_of(self, window, record, active):
        width, height = record["size"]
        x, y = self.places.get(window, (None, None))
        if x is None:
            frame = client = None
        else:
            left, top, right, bottom = self.margins
            frame = (x, y, width, height)
            client = (x + left, y + top, width - left - right, height - top - bottom)
        return View({"id": window, "title": record["title"], "pid": window[0],
                     "app_id": record["app_id"], "client": client or (0, 0, 0, 0),
                     "frame": frame or (0, 0, width, height), "active": active,
                     "minimized": record["minimized"]})

    def placed(self, window):
        """True once the window is where the screen shows it.

        mutter places a new window where it covers none of the others, as long as there is
        room: it is the light rectangle of its size (Qt's frame is light) outside the windows
        already placed.
        """
        if window in self.places:
            return True
        pid, _ = window
        self.park_pointer()
        views = self.views()
        taken = [v.frame for w, v in views.items() if w in self.places]
        screen = Image(self.run("import", "-window", "root", "-depth", "8", "ppm:-", raw=True))
        found = light_box(screen, taken)
        size = next(r["size"] for r in self.programs[pid][1].live.values()
                    if r["id"] == window[1])
        self.last_look = (size, found)
        if found is not None and not self.whole(found, size):
            found = centred_over(found, size, taken)
        if found is None:
            return False
        if self.margins is None:
            # Qt's frame is the same around every window; the main window's client size is
            # known.
            from wayland_cases import SIZES
            width, height = SIZES["main"]
            side = (size[0] - width) // 2
            self.margins = (side, size[1] - height - side, side, side)
        self.places[window] = found[:2]
        return True

    @staticmethod
    def whole(found, size):
        # Qt 6.8's frame on GNOME ends in a border darker than the light it is looked for by:
        # up to two rows at its foot are not found.
        return found[2] == size[0] and 0 <= size[1] - found[3] <= 2

    def views(self):
        found = program_views(self)
        for window in [w for w in self.places if w not in found]:
            del self.places[window]
        return found

    def raise_window(self, window):
        x, y, width, _ = self.view(window).frame
        # On the title bar, clear of the icon and the buttons.
        self.xdotool("mousemove", x + width // 2, y + self.margins[1] // 2, "click", 1)
        self.park_pointer()

    def click(self, window, point, times=1):
        super().click(window, point, times)
        self.park_pointer()

    def close_window(self, window):
        self.activate(window)
        self.xdotool("key", "alt+F4")

    def move(self, window, x, y):
        """Drags the window by its title bar."""
        fx, fy, width, _ = self.view(window).frame
        grip = (width // 2, self.margins[1] // 2)
        self.xdotool("mousemove", fx + grip[0], fy + grip[1], "mousedown", 1,
                     "mousemove", x + grip[0], y + grip[1], "mouseup", 1)
        self.park_pointer()
        self.places[window] = (x, y)

    def minimize(self, window):
        self.activate(window)
        self.xdotool("keydown", "Super_L", "key", "h", "keyup", "Super_L")
        self.hidden.add(window)

    def unminimize(self, window):
        self.xdotool("key", "alt+Tab")
        self.hidden.discard(window)
        wait_until("the window to take the keyboard back",
                   lambda: self.active_window() == window)

    def windows(self, pid):
        return {w: t for w, t in super().windows(pid).items() if w not in self.hidden}

    def unseen(self, pid):
        size, found = self.last_look
        return (super().unseen(pid) + f"\n  a window of {size[0]}×{size[1]} was looked for "
                f"on the screen; its light part there: {found}")

    # Through mutter's Xwayland, as an X session's clipboard.
    offer_clipboard = xsession.Session.offer_clipboard
    clipboard = xsession.Session.clipboard


def program_views(gnome):
    """The windows of the programs under test, as their protocol logs tell of them."""
    found = {}
    for pid, (process, program) in list(gnome.programs.items()):
        if process.poll() is not None:
            del gnome.programs[pid]
            continue
        program.update()
        for record in program.live.values():
            if record["size"] is not None:
                window = (pid, record["id"])
                found[window] = gnome.view_of(window, record,
                                              record["surface"] == program.focus)
    return found


# The pointer waits in the bottom right corner, where it hides no window.
POINTER_CORNER = 32


def centred_over(found, size, taken):
    """Where a window of the size is, centred over one of the windows taken, if the light
    found of it is all within that place: mutter 48 centres a dialog over the window that
    Qt 6.8 names its parent, and of a dialog smaller than its parent only a rim shows."""
    width, height = size
    left, top, w, h = found
    for x, y, parent_width, parent_height in taken:
        cx, cy = x + (parent_width - width) // 2, y + (parent_height - height) // 2
        if (cx - 2 <= left and left + w <= cx + width + 2
                and cy - 2 <= top and top + h <= cy + height + 2):
            return cx, cy, width, height
    return None


def light_box(screen, taken):
    """The bounds of the light pixels of the screen outside the rectangles taken and the
    pointer's corner, if any."""
    width, height = screen.width - POINTER_CORNER, screen.height - POINTER_CORNER

    def light(x, y):
        return min(screen.pixel(x, y)) > 150 and not any(
            left <= x < left + w and top <= y < top + h for left, top, w, h in taken)

    rows = [y for y in range(height) if any(light(x, y) for x in range(0, width, 3))]
    if not rows:
        return None
    top, bottom = rows[0], rows[-1]
    columns = [x for x in range(width) if any(light(x, y) for y in range(top, bottom + 1, 3))]
    left, right = columns[0], columns[-1]
    return left, top, right - left + 1, bottom - top + 1


class KdeX11Session(xsession.Session):
    """KDE's X11 session: kwin_x11 with Breeze on the Xvfb, managing the program's X11
    windows as openbox does in the X11 suite."""

    TOOLS = xsession.TOOLS + ("kwin_x11", "gdbus")
    DESKTOP = "KDE_X11"

    def __init__(self, installed=None, width=1024, height=768):
        super().__init__(width, height)

    def _start(self):
        self.start_xvfb()
        write_kwin_config(self.env["XDG_CONFIG_HOME"])
        # KWin has the bus start kglobalaccel, which needs the display, and waits for it.
        self.run("gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                 "--object-path", "/org/freedesktop/DBus", "--method",
                 "org.freedesktop.DBus.UpdateActivationEnvironment",
                 f"{{'DISPLAY': '{self.display}'}}")
        self.window_manager = self.spawn(["kwin_x11", "--replace"])
        wait_until("kwin_x11", lambda: "window id" in self.run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), STARTING)

    def frame(self, window):
        """The window's outer frame on screen: x, y, width, height."""
        out = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        left, right, top, bottom = (int(v) for v in out.split("=")[1].split(","))
        geometry = dict(line.split("=") for line in self.run(
            "xdotool", "getwindowgeometry", "--shell", str(window)).split())
        x, y = int(geometry["X"]), int(geometry["Y"])
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        return x - left, y - top, width + left + right, height + top + bottom


class X11Program(xsession.Program):
    """The program under test as an X11 client of the desktop's window manager."""

    @property
    def PLATFORM(self):
        return {"QT_QPA_PLATFORM": "xcb", "XDG_CURRENT_DESKTOP": "KDE"}


def write_kwin_config(config):
    os.makedirs(config, exist_ok=True)
    for name, text in KWIN_CONFIG.items():
        with open(os.path.join(config, name), "w") as f:
            f.write(text)


class Program(session.Program):
    """The program under test as a Wayland client of the desktop's compositor."""

    # The Xvfb is the compositor's screen, not the program's.
    HIDDEN = ("DISPLAY",)

    @property
    def PLATFORM(self):
        platform = {"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": self.session.DESKTOP}
        if self.session.DESKTOP == "GNOME":
            platform["WAYLAND_DEBUG"] = "client"
        return platform

    def view(self, window=None):
        return self.session.view(window or self.main)


# Each desktop's session, and the program under test there.
DESKTOPS = {"kde": (KdeSession, Program), "gnome": (GnomeSession, Program),
            "kde-x11": (KdeX11Session, X11Program)}
