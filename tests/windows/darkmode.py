"""Windows' dark app mode (AppsUseLightTheme = 0) as its user sees the program, measured in
screenshots as the accessibility guidelines (WCAG 2) measure readability, as the Linux suite
does: every text at 4.5 : 1 on what is behind it, the lights and the focus at 3 : 1.

Qt follows the mode from 6.5 on, with a dark palette where the style can draw one: the style
Qt gives Windows 11 can, the Vista style cannot and keeps the light palette. Qt 6.4 does not
follow it at all.
"""

from cases import close, enter, expect, open_about, open_settings, wait_result
from session.controls import Box, Main
from session import wait_until

READABLE = 4.5
SEEN = 3.0

# Where nothing is text to read, in the windows' pixels at 96 DPI. The About window's banner is
# a picture that only decorates. The settings window's speed frame is disabled while
# temperatures are chosen, and the guidelines ask nothing of a control that cannot be used;
# the round indicators of its option buttons are drawn as the style and Windows' theme draw
# them.
BANNER = Box(8, 8, 68, 196)
SPEED_FRAME = Box(104, 24, 105, 97)
INDICATORS = (Box(4, 4, 22, 22), Box(100, 4, 22, 22), Box(12, 36, 22, 56))

# A run of one colour this long is a surface, a line or an outline, never part of a glyph.
RUN = 12
# Fewer pixels than this, apart from any other, are a rounded corner's smoothing, not text; so
# is a group this thin, a piece of a line, and one taller than a line of the program's largest
# text (9.75 pt), the rounded side of a control.
GLYPHS = 12
THIN = 3
TALL = 16


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    first, second = sorted((luminance(a), luminance(b)))
    return (second + 0.05) / (first + 0.05)


def is_dark(rgb):
    """A background white text reads better on than black."""
    return contrast(rgb, (255, 255, 255)) > contrast(rgb, (0, 0, 0))


def background(image):
    """The colour most of the window shows."""
    counts = {}
    for i in range(0, len(image.rgb), 3):
        rgb = image.rgb[i:i + 3]
        counts[rgb] = counts.get(rgb, 0) + 1
    return tuple(max(counts, key=counts.get))


def runs(image):
    """Which pixels are in a horizontal or vertical run of RUN pixels of one colour."""
    w, h = image.width, image.height
    long = [[False] * w for _ in range(h)]

    def mark(line):
        start = 0
        for i in range(1, len(line) + 1):
            if i == len(line) or image.pixel(*line[i]) != image.pixel(*line[start]):
                if i - start >= RUN:
                    for x, y in line[start:i]:
                        long[y][x] = True
                start = i

    for y in range(h):
        mark([(x, y) for x in range(w)])
    for x in range(w):
        mark([(x, y) for y in range(h)])
    return long


def inside(box, x, y):
    return box.left <= x < box.left + box.width and box.top <= y < box.top + box.height


def unreadable_texts(image, skipped=()):
    """The texts of a window that read at less than READABLE on what is behind them, each as
    its box and its contrast. A text is a group of pixels in no long run, each within two
    pixels of another; behind it is the colour of most long-run pixels around it."""
    long = runs(image)
    w, h = image.width, image.height
    seen = [[False] * w for _ in range(h)]
    found = []
    for y0 in range(h):
        for x0 in range(w):
            if long[y0][x0] or seen[y0][x0]:
                continue
            group, todo = [], [(x0, y0)]
            seen[y0][x0] = True
            while todo:
                x, y = todo.pop()
                group.append((x, y))
                for dy in range(-2, 3):
                    for dx in range(-2, 3):
                        nx, ny = x + dx, y + dy
                        if 0 <= nx < w and 0 <= ny < h and not long[ny][nx] \
                                and not seen[ny][nx]:
                            seen[ny][nx] = True
                            todo.append((nx, ny))
            xs, ys = [x for x, _ in group], [y for _, y in group]
            left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
            if len(group) < GLYPHS or min(right - left, bottom - top) < THIN \
                    or bottom - top >= TALL or any(inside(b, x0, y0) for b in skipped):
                continue
            counts = {}
            for y in range(max(0, top - 3), min(h, bottom + 4)):
                for x in range(max(0, left - 3), min(w, right + 4)):
                    if long[y][x]:
                        counts[image.pixel(x, y)] = counts.get(image.pixel(x, y), 0) + 1
            if not counts:
                continue
            behind = max(counts, key=counts.get)
            ratio = max(contrast(image.pixel(x, y), behind) for x, y in group)
            if ratio < READABLE:
                found.append((Box(left, top, right - left + 1, bottom - top + 1),
                              round(ratio, 2)))
    return found


def focus_seen(focused, unfocused, box):
    """The contrast the focus shows over half the outline of the control's box: between what
    the pixels that change show with it and without it."""
    ratios = sorted((contrast(focused.pixel(x, y), unfocused.pixel(x, y))
                     for y in range(box.top, box.top + box.height)
                     for x in range(box.left, box.left + box.width)
                     if focused.pixel(x, y) != unfocused.pixel(x, y)), reverse=True)
    half = box.width + box.height
    return ratios[half - 1] if len(ratios) >= half else 1.0


def light_contrasts(image, light, window):
    """A light as it shows on the window: its red against the window, its outline against the
    window around it and against what it holds."""
    x, y = light.left, light.top
    red = image.pixel(*light.centre)
    outline = image.pixel(x + light.width // 2, y)
    return {"red on the window": contrast(red, window),
            "outline on the window": contrast(outline, window),
            "outline on its red": contrast(outline, red)}


# Where the lights of the main window are, in its pixels at 96 DPI.
MAIN_LIGHTS = (Box(8, 72, 41, 9), Box(48, 80, 41, 9), Box(104, 80, 41, 9), Box(144, 72, 41, 9))

# The registry of a prefix in which Windows 11 runs in dark app mode: Windows 10's version with
# a Windows 11 build, as Windows 11 reports itself.
SETTINGS = (
    (r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize", "AppsUseLightTheme",
     "REG_DWORD", "0"),
    (r"HKLM\Software\Microsoft\Windows NT\CurrentVersion", "CurrentBuild", "REG_SZ", "22631"),
    (r"HKLM\Software\Microsoft\Windows NT\CurrentVersion", "CurrentBuildNumber", "REG_SZ",
     "22631"),
)


def readable(p, window, what, skipped=(), pointer=None):
    """Waits until every text of the window reads, with the pointer at that point of it or off
    it; gives its screenshot."""
    if pointer:
        p.session.xdotool("mousemove", "--sync", "--window", window, *pointer)
    else:
        p.session.xdotool("mousemove", "--sync", p.session.size[0] - 1, p.session.size[1] - 1)
    shot = [None, None]

    def reads():
        shot[0] = p.session.grab(window)
        shot[1] = unreadable_texts(shot[0], skipped)
        return not shot[1]

    try:
        wait_until(f"every text of {what} to read", reads, timeout=15)
    except AssertionError:
        raise AssertionError(f"{what}: texts below {READABLE} : 1 (box, ratio): "
                             f"{shot[1]}") from None
    return shot[0]


def dark_mode(t, locale, places):
    """What a dark-mode user sees: the dark palette from Qt 6.7 on, with the style Qt gives
    Windows 11; before, the light one. Either way every text, light and focus reads."""
    p = t.start(locale)
    enter(p, "37,5")
    # The result is read from its box, which keeps the focus.
    wait_result(p, "99,5")
    qt_version = t.session.qt_version
    window = background(p.session.grab(p.main))
    follows = tuple(int(n) for n in qt_version.split(".")[:2]) >= (6, 7)
    expect(is_dark(window), follows, f"a dark window (its background {window}) on Qt "
           f"{qt_version}")
    # The focus, as it goes back from the result box to the input box and the settings button.
    shots = [p.session.grab(p.main)]
    for before in (Main.RESULT, Main.INPUT):
        p.session.keys(p.main, "shift+Tab")
        wait_until(f"the focus to leave {before.name}",
                   lambda: p.session.grab(p.main).region(places[before])
                   != shots[-1].region(places[before]))
        shots.append(p.session.grab(p.main))
    for control, focused, unfocused in ((Main.RESULT, 0, 1), (Main.INPUT, 1, 2),
                                        (Main.SETTINGS, 2, 1)):
        ratio = focus_seen(shots[focused], shots[unfocused], places[control])
        if ratio < SEEN:
            raise AssertionError(f"the focus of {control.name}: {ratio:.2f} : 1 over half its "
                                 "outline")
    main = readable(p, p.main, "the main window")
    # The Windows 11 style fills a button under the pointer half white in dark mode too.
    button = places[Main.SETTINGS]
    p.session.xdotool("mousemove", "--sync", "--window", p.main, *button.centre)
    if follows:
        wait_until("the button under the pointer to show it", lambda: p.session.grab(
            p.main).region(button) != main.region(button))
    readable(p, p.main, "the main window, the pointer on a button", (), button.centre)
    for i, light in enumerate(MAIN_LIGHTS):
        lit = main.pixel(*light.centre) != window
        for what, ratio in light_contrasts(main, light, window).items():
            if ratio < SEEN and (lit or what == "outline on the window"):
                raise AssertionError(f"light {i + 1}: {what} {ratio:.2f} : 1")
    settings = open_settings(p)
    readable(p, settings, "the settings window", (SPEED_FRAME,) + INDICATORS)
    close(p, settings, "the settings window")
    about = open_about(p)
    readable(p, about, "the About window", (BANNER,))
