"""A Wayland compositor of our own (headless sway), and the program driven from outside.

sway runs on its headless backend with the pixman renderer, so it needs no GPU, no seat of the
machine and no screen. It refuses to run as root; as root the session runs it as a user of its
own, created when missing, with a runtime directory of its own. The program connects through
the full path of sway's socket. Titles, application ids and geometry come from sway's tree,
pixels from grim, copied text through wl-clipboard, and a window is closed as its title-bar
button does it (xdg_toplevel.close, sent by sway's kill).

A headless seat has no input devices, and a client only binds a keyboard or a pointer once the
seat offers one: with no pointer on the seat, sway's own cursor commands click nowhere, and a
wtype on its own brings a virtual keyboard that is gone again with its last key, before the
program has bound it. The session therefore keeps a virtual keyboard (an idle wtype) and a
virtual pointer (its own connection) for its whole life, and every program starts with both
on the seat: keys are then typed by wtype, and clicks are the pointer's own motion and button
events.

Only processes started here are ever ended, each by its own id.
"""

import ctypes
import enum
import json
import os
import pwd
import shutil
import subprocess
import tempfile
import time

import session
from session import STARTING, Image, ProcessSession, wait_until

TOOLS = ("dbus-daemon", "sway", "swaymsg", "grim", "wtype", "wl-copy", "wl-paste")

# The user sway runs as when the suite runs as root.
COMPOSITOR_USER = "zerudazer-e2e"

# The frame Qt draws itself where the compositor draws none: left, top, right, bottom.
QT_FRAME = (3, 30, 3, 3)
# The centre of its close button, from the top right corner of the surface.
QT_CLOSE = (-17, 15)

CONFIG = """\
output HEADLESS-1 resolution {width}x{height} position 0 0
xwayland disable
focus_follows_mouse no
# Title bars of one colour that no window of the program has, so a glance at the screen tells
# whether sway has put a window where its tree says.
client.focused #ff00ff #ff00ff #000000 #ff00ff #ff00ff
client.focused_inactive #ff00ff #ff00ff #000000 #ff00ff #ff00ff
client.unfocused #ff00ff #ff00ff #000000 #ff00ff #ff00ff
"""
TITLE_BAR = (255, 0, 255)

# From linux/input-event-codes.h and wl_pointer.button_state.
BTN_LEFT = 0x110
RELEASED, PRESSED = 0, 1


def compositor_user():
    """The user sway runs as: ourselves, or a user of its own when we are root."""
    if os.geteuid() != 0:
        return None
    try:
        return pwd.getpwnam(COMPOSITOR_USER)
    except KeyError:
        pass
    # Another suite may be creating it at the same moment; whichever wins, it exists after.
    subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                    "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                    "--comment", "QEM Zerudazer test compositor", COMPOSITOR_USER],
                   capture_output=True)
    return pwd.getpwnam(COMPOSITOR_USER)


class _Message(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("signature", ctypes.c_char_p),
                ("types", ctypes.POINTER(ctypes.c_void_p))]


class _Interface(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("version", ctypes.c_int),
                ("method_count", ctypes.c_int), ("methods", ctypes.POINTER(_Message)),
                ("event_count", ctypes.c_int), ("events", ctypes.POINTER(_Message))]


class _Argument(ctypes.Union):
    _fields_ = [("u", ctypes.c_uint32), ("s", ctypes.c_char_p), ("o", ctypes.c_void_p)]


_GLOBAL = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint32,
                           ctypes.c_char_p, ctypes.c_uint32)
_GLOBAL_REMOVE = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint32)

# The core requests used, as wayland-client-protocol.h numbers them.
WL_DISPLAY_GET_REGISTRY = 1
WL_REGISTRY_BIND = 0

# The version of wlr-virtual-pointer-unstable-v1 bound, and its requests at that version,
# each with its signature as libwayland reads it. A request's opcode is its place in the
# protocol's list: the lists keep that order, and the opcodes are taken from them.
VERSION = 1
POINTER_REQUESTS = (
    ("motion", "uff"), ("motion_absolute", "uuuuu"), ("button", "uuu"), ("axis", "uuf"),
    ("frame", ""), ("axis_source", "u"), ("axis_stop", "uu"), ("axis_discrete", "uufi"),
    ("destroy", ""))
MANAGER_REQUESTS = (("create_virtual_pointer", "?on"), ("destroy", ""))
PointerRequest = enum.IntEnum("PointerRequest", [name for name, _ in POINTER_REQUESTS], start=0)
ManagerRequest = enum.IntEnum("ManagerRequest", [name for name, _ in MANAGER_REQUESTS], start=0)


class VirtualPointer:
    """A pointer device of our own on the compositor's seat (wlr-virtual-pointer-unstable-v1).

    libwayland marshals any request from its signature, so the two interfaces needed are
    described here rather than generated from their protocol file.
    """

    def __init__(self, socket, width, height):
        wl = self.wl = ctypes.CDLL("libwayland-client.so.0")
        wl.wl_display_connect.restype = ctypes.c_void_p
        wl.wl_display_connect.argtypes = [ctypes.c_char_p]
        wl.wl_display_disconnect.argtypes = [ctypes.c_void_p]
        wl.wl_display_roundtrip.argtypes = [ctypes.c_void_p]
        wl.wl_proxy_add_listener.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        wl.wl_proxy_marshal_array.argtypes = [ctypes.c_void_p, ctypes.c_uint32,
                                              ctypes.POINTER(_Argument)]
        for name, extra in (("wl_proxy_marshal_array_constructor", []),
                            ("wl_proxy_marshal_array_constructor_versioned", [ctypes.c_uint32])):
            function = getattr(wl, name)
            function.restype = ctypes.c_void_p
            function.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.POINTER(_Argument),
                                 ctypes.POINTER(_Interface)] + extra
        self.extent = (width, height)
        self.time = 0
        self._keep = []
        self.pointer_interface = self._interface("zwlr_virtual_pointer_v1", POINTER_REQUESTS)
        seat_interface = _Interface.in_dll(wl, "wl_seat_interface")
        manager_interface = self._interface(
            "zwlr_virtual_pointer_manager_v1", MANAGER_REQUESTS,
            {ManagerRequest.create_virtual_pointer: [seat_interface, self.pointer_interface]})

        self.display = wl.wl_display_connect(socket.encode())
        if not self.display:
            raise RuntimeError(f"cannot connect to {socket}")
        registry = wl.wl_proxy_marshal_array_constructor(
            self.display, WL_DISPLAY_GET_REGISTRY, self._args(None),
            _Interface.in_dll(wl, "wl_registry_interface"))
        globals_ = {}

        def on_global(_data, _registry, name, interface, _version):
            globals_[interface.decode()] = name

        callbacks = [_GLOBAL(on_global), _GLOBAL_REMOVE(lambda *_: None)]
        listener = (ctypes.c_void_p * 2)(*(ctypes.cast(c, ctypes.c_void_p) for c in callbacks))
        self._keep += [callbacks, listener]
        wl.wl_proxy_add_listener(registry, listener, None)
        wl.wl_display_roundtrip(self.display)
        if manager_interface.name.decode() not in globals_:
            raise RuntimeError("the compositor offers no virtual pointers")
        manager = wl.wl_proxy_marshal_array_constructor_versioned(
            registry, WL_REGISTRY_BIND,
            self._args(globals_["zwlr_virtual_pointer_manager_v1"], manager_interface.name,
                       VERSION, None),
            manager_interface, VERSION)
        # No seat given: the compositor's default one.
        self.pointer = wl.wl_proxy_marshal_array_constructor(
            manager, ManagerRequest.create_virtual_pointer, self._args(None, None),
            self.pointer_interface)
        wl.wl_display_roundtrip(self.display)

    def _interface(self, name, requests, types=None):
        """An interface of the given requests; types gives the interfaces of a request's
        object arguments, by opcode."""
        methods = (_Message * len(requests))()
        for opcode, (method, (request, signature)) in enumerate(zip(methods, requests)):
            count = sum(c.isalpha() for c in signature)
            table = (ctypes.c_void_p * max(count, 1))(
                *[ctypes.addressof(t) if t is not None else None
                  for t in (types or {}).get(opcode, [None] * count)])
            self._keep.append(table)
            method.name, method.signature = request.encode(), signature.encode()
            method.types = ctypes.cast(table, ctypes.POINTER(ctypes.c_void_p))
        interface = _Interface(name.encode(), VERSION, len(requests), methods, 0, None)
        self._keep += [methods, interface]
        return interface

    @staticmethod
    def _args(*values):
        args = (_Argument * max(len(values), 1))()
        for arg, value in zip(args, values):
            if isinstance(value, int):
                arg.u = value
            elif isinstance(value, bytes):
                arg.s = value
            else:
                arg.o = value
        return args

    def _send(self, request, *values):
        self.wl.wl_proxy_marshal_array(self.pointer, request, self._args(*values))

    def _now(self, gap=0):
        """The events' time in milliseconds: the clock's, or later when a gap is asked for."""
        self.time = max(int(time.monotonic() * 1000), self.time + gap)
        return self.time & 0xFFFFFFFF

    def move(self, x, y):
        self._send(PointerRequest.motion_absolute, self._now(), x, y, *self.extent)
        self._send(PointerRequest.frame)
        self.wl.wl_display_roundtrip(self.display)

    def click(self, x, y, times=1):
        self.move(x, y)
        # Clicks that follow each other quickly in one spot are taken for a double-click, and
        # a test's clicks come quicker than a hand's: they are stamped a second apart. Within
        # a double-click each press and release is stamped 60 ms after the one before, as a
        # hand's are: Qt 6.11 takes no double-click from four buttons of the same millisecond.
        self._now(gap=1000)
        for _ in range(times):
            for state in (PRESSED, RELEASED):
                self._send(PointerRequest.button, self._now(gap=60), BTN_LEFT, state)
                self._send(PointerRequest.frame)
        self.wl.wl_display_roundtrip(self.display)

    def close(self):
        if self.display:
            self.wl.wl_display_disconnect(self.display)
            self.display = None


class View:
    """A window as sway's tree shows it."""

    def __init__(self, node):
        self.id = node["id"]
        self.title = node["name"]
        self.app_id = node["app_id"]
        self.shell = node["shell"]
        self.floating = node["type"] == "floating_con"
        self.active = node["focused"]
        self.visible = node["visible"]
        self.csd = node["border"] == "csd"
        deco = node["deco_rect"]
        self.title_bar = (deco["x"], deco["y"]) if deco["height"] else None
        rect, inner = node["rect"], node["window_rect"]
        # Where the window is placed from: the outer edge of the compositor's frame.
        self.position = (rect["x"], rect["y"] - deco["height"])
        # The surface: the client area, plus Qt's own frame where Qt draws one.
        self.surface = (rect["x"] + inner["x"], rect["y"] + inner["y"],
                        inner["width"], inner["height"])
        x, y, width, height = self.surface
        if self.csd:
            left, top, right, bottom = QT_FRAME
            self.client = (x + left, y + top, width - left - right, height - top - bottom)
        else:
            self.client = self.surface

    @property
    def size(self):
        return self.client[2:]


class Views:
    """What a session tells of the windows its compositor shows: views() gives each by id, with
    its title and whether it has the keyboard, and raise_window() gives it the keyboard. Text
    is copied through wl-clipboard on the compositor's socket."""

    def view(self, window):
        view = self.views().get(window)
        if view is None:
            raise AssertionError(f"window {window} is not on screen")
        return view

    def title(self, window):
        view = self.views().get(window)
        return view and view.title

    def active_window(self):
        active = [i for i, v in self.views().items() if v.active]
        return active[0] if active else None

    def activate(self, window):
        """Makes sure the keyboard goes to this window."""
        if self.active_window() != window:
            self.raise_window(window)
            wait_until(f"{self.title(window)!r} to become active",
                       lambda: self.active_window() == window)

    def offer_clipboard(self, text):
        """Puts text on the clipboard, owned by a wl-copy that ends once someone else copies."""
        process = self.spawn(["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8",
                              "--", text])
        wait_until(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)
        return process

    def clipboard(self):
        return self.run("wl-paste", "--no-newline", check=False)


class Session(Views, ProcessSession):
    """sway on its headless backend."""

    TOOLS = TOOLS
    HOME_PREFIX = "zerudazer-wayland-"
    DROPPED = ProcessSession.DROPPED + ("WLR_",)

    def __init__(self, width=1024, height=768):
        super().__init__(width, height)
        self.compositor_dir = None
        self.pointer = None
        # The wtype holding each key pressed with key_down.
        self.holding = {}

    def _start(self):
        user = compositor_user()
        self.compositor_dir = tempfile.mkdtemp(prefix="zerudazer-sway-")
        config = os.path.join(self.compositor_dir, "config")
        with open(config, "w") as f:
            f.write(CONFIG.format(width=self.size[0], height=self.size[1]))
        env = {"PATH": self.env["PATH"], "HOME": self.compositor_dir,
               "XDG_RUNTIME_DIR": self.compositor_dir, "WLR_BACKENDS": "headless",
               "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        ids = {}
        if user:
            os.chown(self.compositor_dir, user.pw_uid, user.pw_gid)
            os.chown(config, user.pw_uid, user.pw_gid)
            env.update(USER=user.pw_name, LOGNAME=user.pw_name)
            ids = dict(user=user.pw_uid, group=user.pw_gid, extra_groups=[])
        self.compositor = self.spawn(["sway", "--config", config], env=env, **ids)

        def sockets():
            if self.compositor.poll() is not None:
                raise RuntimeError("sway ended at start:\n" + self.log_tail())
            names = os.listdir(self.compositor_dir)
            wayland = [n for n in names if n.startswith("wayland-") and "." not in n]
            ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
            return (wayland[0], ipc[0]) if wayland and ipc else None

        wayland, ipc = wait_until("sway's sockets", sockets, STARTING)
        self.env["WAYLAND_DISPLAY"] = os.path.join(self.compositor_dir, wayland)
        self.env["SWAYSOCK"] = os.path.join(self.compositor_dir, ipc)
        wait_until("sway's output", lambda: any(
            o["active"] for o in json.loads(self.run("swaymsg", "-r", "-t", "get_outputs",
                                                     check=False) or "[]")), STARTING)

        self.spawn(["wtype", "-s", "3600000"])
        self.pointer = VirtualPointer(self.env["WAYLAND_DISPLAY"], *self.size)
        wait_until("a keyboard and a pointer on the seat", lambda: all(
            {"keyboard", "pointer"} <= {d["type"] for d in seat["devices"]}
            for seat in json.loads(self.run("swaymsg", "-r", "-t", "get_seats"))), STARTING)

    def close(self):
        if self.pointer:
            self.pointer.close()
            self.pointer = None
        super().close()
        if self.compositor_dir:
            shutil.rmtree(self.compositor_dir, ignore_errors=True)

    def sway(self, command):
        replies = json.loads(self.run("swaymsg", "-r", "--", command, check=False) or "[]")
        failed = [r.get("error", "?") for r in replies if not r.get("success")]
        if failed:
            raise AssertionError(f"swaymsg {command!r}: {'; '.join(failed)}")

    def views(self, pid=None):
        """The windows on screen, of one process or of all, by id."""
        found = {}

        def walk(node):
            if node.get("app_id") is not None and pid in (None, node.get("pid")):
                found[node["id"]] = View(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self.run("swaymsg", "-r", "-t", "get_tree")))
        return found

    def windows(self, pid):
        """The windows of a process, by id, with their titles."""
        return {i: v.title for i, v in self.views(pid).items()}

    def placed(self, window):
        """True once the window is on screen where the tree says.

        The tree tells where sway means to put a window, which it does only once the program
        has answered the new size: until then a click at that place lands elsewhere.
        """
        view = self.views().get(window)
        if view is None or view.csd:
            return view is not None
        if view.title_bar is None:
            return False
        x, y = view.title_bar
        pixel = Image(self.run("grim", "-t", "ppm", "-g", f"{x + 1},{y + 1} 1x1", "-",
                               raw=True)).pixel(0, 0)
        return pixel == TITLE_BAR

    def raise_window(self, window):
        self.sway(f"[con_id={window}] focus")

    def click(self, window, point, times=1):
        left, top = self.view(window).client[:2]
        self.pointer.click(left + point[0], top + point[1], times)

    def park_pointer(self):
        """Moves the pointer off every window, so no button shows it hovering."""
        self.pointer.move(0, 0)

    def keys(self, window, *keys):
        """Presses keys named as xdotool names them: "Tab", "ctrl+a"."""
        self.activate(window)
        argv = ["wtype"]
        for key in keys:
            *modifiers, name = key.split("+")
            argv += [a for m in modifiers for a in ("-M", m)] + ["-k", name]
            argv += [a for m in reversed(modifiers) for a in ("-m", m)]
        self.run(*argv)

    def key_down(self, window, key):
        """Presses a key and holds it down until key_up, as a wtype of its own that waits after
        the press: the program repeats the key meanwhile, as the compositor tells it to."""
        self.activate(window)
        self.holding[key] = self.spawn(["wtype", "-P", key, "-s", "3600000"])

    def key_up(self, key):
        """Releases a key held with key_down, through another wtype: the holding one's end
        would take its keyboard off the seat, and what the program makes of a key left down
        on a keyboard gone is no release a person makes."""
        self.run("wtype", "-p", key)
        session.stop([self.holding.pop(key)], grace=3)

    def type(self, window, text):
        self.activate(window)
        self.run("wtype", "-d", "10", "--", text)

    def close_window(self, window):
        """As the title-bar close button does: xdg_toplevel.close."""
        self.sway(f"[con_id={window}] kill")

    def move(self, window, x, y):
        self.sway(f"[con_id={window}] move position {x} {y}")
        wait_until("the window to move", lambda: self.view(window).position == (x, y)
                   and self.placed(window))

    def grab(self, window, frame=False):
        """The window's client area, or its whole surface, as grim sees the screen."""
        view = self.view(window)
        x, y, width, height = view.surface if frame else view.client
        return Image(self.run("grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-",
                              raw=True))


class Program(session.Program):
    """The program under test in a Wayland session, with the given regional settings.

    Nothing tells it which platform to use but the session itself, as on a desktop.
    """

    PLATFORM = {"XDG_SESSION_TYPE": "wayland"}

    def view(self, window=None):
        return self.session.view(window or self.main)
