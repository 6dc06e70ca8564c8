#!/usr/bin/env python3
"""Writes a PNG of each window, title bar included, as the program shows it under Xvfb.

Usage: screenshots.py PROGRAM OUTPUT-FOLDER

Each window is taken at a moment when all its lights are lit, with the keyboard focus where
the window puts it, so the pictures only change when the windows do. The main window is also
taken as a native Wayland client, in the frame Qt draws itself where the compositor draws none
(as on GNOME): main-window-wayland.png; and the About window scaled by 2, under X11 through
QT_SCALE_FACTOR and on a Wayland output of scale 2: about-window-scale-2.png and
about-window-wayland-scale-2.png.
"""

import os
import struct
import sys
import zlib

from session import wlsession
from session.controls import About, Box, Help, Main, Settings
from session import lit, wait_until
from wayland_cases import with_qt_frame
from session.xsession import Program, Session


def write_png(path, image):
    rows = b"".join(b"\0" + image.rgb[y * image.width * 3:(y + 1) * image.width * 3]
                    for y in range(image.height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def frame_offset(session, window):
    """Where the client area sits inside the window manager's frame."""
    out = session.run("xprop", "-id", str(window), "-notype", "_NET_FRAME_EXTENTS")
    left, _right, top, _bottom = (int(v) for v in out.split("=")[1].split(","))
    return left, top


def take(session, window, lights, path):
    dx, dy = frame_offset(session, window)
    moved = [Box(box.left + dx, box.top + dy, box.width, box.height) for box in lights]

    def all_lit():
        image = session.grab(window, frame=True)
        return image if all(lit(image, moved)) else None

    write_png(path, wait_until("all lights lit", all_lit, timeout=20))
    print("wrote", path)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    binary, folder = argv[1], argv[2]
    os.makedirs(folder, exist_ok=True)
    with Session() as session:
        p = Program(session, binary, {"LANG": "cs_CZ.UTF-8"})
        s = p.session
        p.click(p.main, Main.INPUT)
        s.keys(p.main, "ctrl+a")
        s.type(p.main, "100")
        s.keys(p.main, "Tab", "Tab")  # the focus back on "<=>", where it starts
        s.xdotool("mousemove", 0, 0)
        take(s, p.main, p.lights(p.main), os.path.join(folder, "main-window.png"))

        p.click(p.main, Main.SETTINGS)
        settings = p.window_titled(Settings.TITLE)
        s.xdotool("mousemove", 0, 0)
        take(s, settings, p.lights(settings), os.path.join(folder, "settings-window.png"))
        s.close_window(settings)
        p.wait_gone(settings, "the settings window")

        p.click(p.main, Main.ABOUT)
        about = p.window_titled(About.TITLE)
        s.xdotool("mousemove", 0, 0)
        take(s, about, p.lights(about), os.path.join(folder, "about-window.png"))

        p.click(about, About.HELP)
        help_window = p.window_titled(Help.TITLE)
        s.xdotool("mousemove", 0, 0)
        take(s, help_window, (), os.path.join(folder, "help-window.png"))
        s.close_window(help_window)
        p.wait_gone(help_window, "the help window")
        s.close_window(about)
        p.wait_gone(about, "the About window")
        p.quit()
    wayland_main_window(binary, os.path.join(folder, "main-window-wayland.png"))
    scaled_about_window(binary, os.path.join(folder, "about-window-scale-2.png"))
    wayland_scaled_about_window(binary, os.path.join(folder, "about-window-wayland-scale-2.png"))
    return 0


def scaled(boxes, factor):
    # The accessibility tree places the controls in pixels of scale 1.
    return [box.scaled(factor) for box in boxes]


def open_about_by_keyboard(s, p):
    # The focus starts on "<=>"; the next button opens the About window. No pointer is
    # needed, so nothing depends on where the scaled controls lie.
    s.keys(p.main, "Tab", "Return")
    return p.window_titled(About.TITLE)


def scaled_about_window(binary, path):
    """The About window with Qt scaling the program by 2, as on a screen of 192 dpi."""
    with Session(1280, 960) as s:
        p = Program(s, binary, {"LANG": "cs_CZ.UTF-8", "QT_SCALE_FACTOR": "2"})
        about = open_about_by_keyboard(s, p)
        s.xdotool("mousemove", 0, 0)
        take(s, about, scaled(p.lights(about), 2), path)
        s.close_window(about)
        p.wait_gone(about, "the About window")
        p.quit()


def wayland_scaled_about_window(binary, path):
    """The About window on a Wayland output of scale 2, in the frame Qt draws itself."""
    with wlsession.Session() as s:
        s.sway("output HEADLESS-1 scale 2")
        p = wlsession.Program(s, binary, {"LANG": "cs_CZ.UTF-8"})
        about = open_about_by_keyboard(s, p)
        s.park_pointer()
        lights = scaled(p.lights(about), 2)

        def all_lit():
            image = s.grab(about)
            return image if all(lit(image, lights)) else None

        write_png(path, wait_until("all lights lit", all_lit, timeout=20))
        print("wrote", path)
        s.close_window(about)
        p.wait_gone(about, "the About window")
        p.quit()


def wayland_main_window(binary, path):
    with wlsession.Session() as s:
        p = wlsession.Program(s, binary, {"LANG": "cs_CZ.UTF-8"})
        p.click(p.main, Main.INPUT)
        s.keys(p.main, "ctrl+a")
        s.type(p.main, "100")
        s.keys(p.main, "Tab", "Tab")
        with_qt_frame(p, p.main)
        s.park_pointer()
        left, top = wlsession.QT_FRAME[:2]
        moved = [Box(box.left + left, box.top + top, box.width, box.height)
                 for box in p.lights(p.main)]

        def all_lit():
            image = s.grab(p.main, frame=True)
            return image if all(lit(image, moved)) else None

        write_png(path, wait_until("all lights lit", all_lit, timeout=20))
        print("wrote", path)
        p.quit()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
