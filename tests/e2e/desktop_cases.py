"""What the desktops most people run ask besides: the application id that names the installed
desktop file, its icon in the title bar, fixed sizes, and a minimized program that sleeps.
"""

import os

from cases import close, enter, expect, open_about, open_settings, wait_result, wait_ticks
from harness import DESKTOPS, GNOME, KDE, KDE_X11, case
from session.controls import About, Help, Settings
from wayland_cases import SIZES, wait_quiet
from session import wait_until


@case("every window keeps its size and carries the id of the installed desktop file",
      on=DESKTOPS)
def windows(t):
    desktop_file = os.path.join(t.installed, "share", "applications", t.app_id + ".desktop")
    expect(os.path.exists(desktop_file), True, f"{desktop_file} installed")
    p = t.start()

    def check(window, size):
        view = p.view(window)
        expect(view.app_id, t.app_id, f"application id of {view.title!r}")
        expect(view.size, size, f"client size of {view.title!r}")

    check(p.main, SIZES["main"])
    settings = open_settings(p)
    check(settings, SIZES[Settings.TITLE])
    close(p, settings, "the settings window")
    about = open_about(p)
    check(about, SIZES[About.TITLE])
    p.click(about, About.HELP)
    help_window = p.window_titled(Help.TITLE)
    check(help_window, SIZES[Help.TITLE])
    close(p, help_window, "the help window")
    close(p, about, "the About window")
    p.quit()


def colourful(image, box):
    """How many pixels of the box are strongly coloured, as the icon is and a frame is not."""
    left, top, width, height = box
    return sum(1 for y in range(top, top + height) for x in range(left, left + width)
               if max(image.pixel(x, y)) - min(image.pixel(x, y)) > 80)


@case("the installed program shows its icon in the title bar", on=KDE)
def icon(t):
    p = t.start(binary=os.path.join(t.installed, "bin", "qem-zerudazer"))
    view = p.view()
    # The title bar is what the frame has above the client area; Breeze puts the icon at its
    # left end, once KWin has found it through the desktop file the application id names.
    bar = view.client[1] - view.frame[1]
    try:
        wait_until("the icon", lambda: colourful(p.session.grab(p.main, frame=True),
                                                 (0, 0, bar + 8, bar)))
    except AssertionError:
        raise AssertionError("no icon at the left of the title bar") from None
    p.quit()


@case("a minimized program sleeps, and runs again when restored", on=DESKTOPS)
def minimized(t):
    p = t.start()
    wait_ticks(p, p.main)
    p.session.minimize(p.main)
    wait_until("the window to leave the screen", lambda: p.main not in p.windows())
    wait_quiet(p)
    p.session.unminimize(p.main)
    wait_until("the window back on screen", lambda: p.main in p.windows())
    wait_ticks(p, p.main)
    enter(p, "100")
    wait_result(p, "212")
    p.quit()


def ink_columns(image, box, background):
    """The columns of the box that hold a pixel well apart from the background, as text
    does, active or not."""
    left, top, width, height = box
    return [x for x in range(left, left + width)
            if any(max(abs(a - b) for a, b in zip(image.pixel(x, y), background)) > 30
                   for y in range(top, top + height))]


@case("Qt's own frame carries the title of each window", on=GNOME)
def qt_frame_title(t):
    # mutter draws no frame for a Wayland client: Qt draws it, title and buttons, above the
    # client area. Qt centres the title over the whole width and cuts it off at its buttons,
    # so the fixed widths of these windows show only its middle; what the program answers
    # for is that each window's own title is there, on the title bar, clear of the frame.
    p = t.start()
    settings = open_settings(p)
    for window in (p.main, settings):
        view = p.view(window)
        frame = p.session.grab(window, frame=True)
        left, top = view.client[0] - view.frame[0], view.client[1] - view.frame[1]
        # Between the icon Qt puts at the left end and the middle, short of the buttons.
        icon = 32
        bar = (left + icon, 2, frame.width // 2 - left - icon, top - 4)
        if not ink_columns(frame, bar, frame.pixel(left + 1, 2)):
            raise AssertionError(f"no title on Qt's title bar of {view.title!r}")
    close(p, settings, "the settings window")
    p.quit()


@case("closing with Breeze's close button ends the program with 0, every time", on=KDE_X11,
      seconds=300)
def close_button(t):
    # Once in three, under load, a close used to end with "The X11 connection broke".
    for _ in range(8):
        p = t.start()
        wait_ticks(p, p.main)
        x, y = p.session.frame(p.main)[:2]
        geometry = dict(line.split("=") for line in p.session.run(
            "xdotool", "getwindowgeometry", "--shell", str(p.main)).split())
        bar = int(geometry["Y"]) - y
        # The close button is the last at the right end of the title bar.
        p.session.xdotool("mousemove", int(geometry["X"]) + int(geometry["WIDTH"]) - 12,
                          y + bar // 2, "click", 1)
        p.wait_end()
