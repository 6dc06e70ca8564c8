"""What only Wayland asks: the application id, fixed sizes the compositor cannot change,
modal windows, a window that leaves the screen, and the frame Qt draws itself where the
compositor draws none.
"""

import os
import time

from cases import (BrowserStandIn, close, enter, expect, lights, one_dark_at_most, open_about,
                   open_settings, wait_result, wait_ticks)
from harness import WAYLAND, case, table
from session.controls import About, Help, Main, Settings
from session import lit, wait_until
from session.wlsession import QT_CLOSE, QT_FRAME

# The client area of each window, in pixels.
SIZES = {"main": (193, 96), Settings.TITLE: (212, 151), About.TITLE: (312, 208),
         Help.TITLE: (489, 263)}


def check_window(t, p, window, size):
    view = p.view(window)
    expect(view.app_id, t.app_id, f"application id of {view.title!r}")
    expect(view.shell, "xdg_shell", f"shell of {view.title!r} (native, not through XWayland)")
    expect(view.size, size, f"client size of {view.title!r}")
    # sway floats a window whose smallest and largest sizes are one: a fixed size.
    expect(view.floating, True, f"{view.title!r} floating")


@case("every window keeps its size and carries the application id", on=WAYLAND)
def windows(t):
    p = t.start()
    check_window(t, p, p.main, SIZES["main"])
    settings = open_settings(p)
    check_window(t, p, settings, SIZES[Settings.TITLE])
    close(p, settings, "the settings window")
    about = open_about(p)
    check_window(t, p, about, SIZES[About.TITLE])
    p.click(about, About.HELP)
    help_window = p.window_titled(Help.TITLE)
    check_window(t, p, help_window, SIZES[Help.TITLE])
    close(p, help_window, "the help window")
    close(p, about, "the About window")
    p.quit()


def blocked(p, window, modal, control, what):
    """Clicks the window below a modal one and checks that the click changed nothing."""
    title = p.title()
    p.click(window, control)
    wait_ticks(p, modal)
    expect(p.title(), title, f"main window's title after a click on {what}")


@case("settings and About windows are modal over the window below", on=WAYLAND)
def modal(t):
    with BrowserStandIn() as browser:
        p = t.start(path_first=browser.path)
        # Moved aside, so the window below is in reach of the pointer.
        settings = open_settings(p)
        p.session.move(settings, 0, 0)
        blocked(p, p.main, settings, Main.REVERSE, "the main window")
        close(p, settings, "the settings window")

        about = open_about(p)
        p.session.move(about, 0, 0)
        blocked(p, p.main, about, Main.REVERSE, "the main window")
        p.click(about, About.HELP)
        help_window = p.window_titled(Help.TITLE)
        p.session.move(help_window, 0, 400)
        p.click(about, About.LINK)
        wait_ticks(p, about)
        expect(browser.calls(), [], "addresses opened while the help window was open")
        close(p, help_window, "the help window")
        p.click(about, About.LINK)
        wait_until("the link to work again", browser.calls)
        close(p, about, "the About window")

        # And the main window takes clicks again.
        p.click(p.main, Main.REVERSE)
        p.wait_title("QEM - Teplota °F=>°C")
        p.quit()


@case("the settings window's help is a message box over it", on=WAYLAND)
def message_box(t):
    p = t.start()
    settings = open_settings(p)
    p.click(settings, Settings.HELP)
    box_window = p.window_titled("Nápověda - Teplota")
    expect(p.view(box_window).app_id, t.app_id, "application id of the message box")
    # The settings window's timer goes on behind it.
    p.session.move(box_window, 0, 0)
    wait_ticks(p, settings)
    p.session.keys(box_window, "Return")
    p.wait_gone(box_window, "the message box")
    close(p, settings, "the settings window")
    p.quit()


def wake_ups(pid):
    """Context switches of all the threads of a process so far."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            total += sum(int(line.split()[1]) for line in f
                         if line.startswith(("voluntary_ctxt_switches",
                                             "nonvoluntary_ctxt_switches")))
    return total


def wait_quiet(p, stretch=0.3):
    """Waits until the program has not woken at all for `stretch` seconds."""
    last = [wake_ups(p.process.pid), time.monotonic()]

    def quiet():
        now = wake_ups(p.process.pid)
        if now != last[0]:
            last[:] = [now, time.monotonic()]
        return time.monotonic() - last[1] >= stretch

    wait_until("the program to fall quiet (does its timer stop?)", quiet)


@case("a window moved off screen stops its timer, and runs again when back", on=WAYLAND)
def off_screen(t):
    p = t.start()
    wait_ticks(p, p.main)
    # sway has no minimizing; its scratchpad takes a window off screen the same way.
    p.session.sway(f"[con_id={p.main}] move scratchpad")
    wait_until("the window to leave the screen", lambda: p.main not in p.windows()
               or not p.session.views()[p.main].visible)
    wait_quiet(p)
    p.session.sway(f"[con_id={p.main}] scratchpad show")
    wait_until("the window back on screen", lambda: p.session.placed(p.main))
    wait_ticks(p, p.main)
    enter(p, "100")
    wait_result(p, "212")
    p.quit()


def with_qt_frame(p, window):
    """Has the compositor leave the frame to the program, as GNOME does, and waits for it.

    Qt draws its frame around the client area, which keeps its size; sway configures the size
    it knew, without the frame, which Qt must not take for the size of the whole surface.
    """
    size = p.view(window).size
    p.session.sway(f"[con_id={window}] border csd")
    try:
        wait_until("Qt's own frame around the window",
                   lambda: p.view(window).csd and p.view(window).size == size)
    except AssertionError:
        view = p.view(window)
        if not view.csd:
            raise
        (width, height), (surface_width, surface_height) = view.size, view.surface[2:]
        raise AssertionError(
            f"inside Qt's own frame the client area is {width}×{height}, not {size[0]}×{size[1]}"
            f": the frame was drawn inside the surface of {surface_width}×{surface_height}, "
            "cutting off the window's right and bottom")
    # Qt 6.4 brings the lights back only as each next changes; wait until all have.
    lights_of = p.lights(window)
    seen = set()

    def all_repainted():
        seen.update(i for i, on in enumerate(lit(p.session.grab(window), lights_of)) if on)
        return len(seen) == len(lights_of)

    wait_until("the lights inside Qt's frame", all_repainted)


def framed_main(p):
    with_qt_frame(p, p.main)
    return p.main


def framed_settings(p):
    window = open_settings(p)
    with_qt_frame(p, window)
    return window


def close_in_frame(p, window, what):
    """Clicks the close button of Qt's own frame, after checking it is drawn in its place."""
    width = p.view(window).size[0]
    x, y = QT_CLOSE
    surface = p.session.grab(window, frame=True)
    # Its cross stands out from the title bar above it, active or not.
    bar = surface.pixel(surface.width + x, 3)
    cross = [surface.pixel(surface.width + x + dx, y + dy)
             for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    if not any(max(abs(a - b) for a, b in zip(pixel, bar)) > 60 for pixel in cross):
        raise AssertionError(f"no close button at the top right of Qt's frame around {what}")
    left, top = QT_FRAME[:2]
    p.session.click(window, (width + left + x, y - top))


# Where the program draws its own frame, the lights are found in their places inside it.
FRAMED_LIGHTS = [
    # name, servers, how the window is opened, what every sample must satisfy
    ("lights run in Qt's own frame: main window", WAYLAND, framed_main, one_dark_at_most),
    ("lights run in Qt's own frame: settings window", WAYLAND, framed_settings,
     one_dark_at_most),
]
table(FRAMED_LIGHTS)(lights)


@case("in Qt's own frame the controls take clicks and keys in their places, and its close "
      "button closes the window", on=WAYLAND)
def qt_frame(t):
    p = t.start()
    with_qt_frame(p, p.main)
    enter(p, "100")
    wait_result(p, "212")
    p.click(p.main, Main.REVERSE)
    p.wait_title("QEM - Teplota °F=>°C")
    settings = framed_settings(p)
    p.click(settings, Settings.SPEED)
    p.wait_title("QEM - Rychlost km/h=>m/s")
    close_in_frame(p, settings, "the settings window")
    p.wait_gone(settings, "the settings window")
    close_in_frame(p, p.main, "the main window")
    p.wait_end()
