"""The real-window cases, each run on the display servers it names.

Everything is done from outside, as a person does it: clicks, keys, the clipboard, window
titles and pixels, through the session of the server the suite runs on. A click lands where
the window's accessibility tree places the control, as a screen reader finds it. What only
Wayland asks is in wayland_cases.py.
"""

import os
import tempfile
import time

from session.atspi import ScreenReader, find, walk
from harness import CZECH, EVERYWHERE, WAYLAND, X11, case, table
from session.controls import About, Box, Help, Main, Settings
from orca import LINK, SAY_ALL_KEY, Orca, button
from session import PATIENCE, has_ink, lit, wait_until

ENGLISH = {"LANG": "en_US.UTF-8"}
SWEDISH = {"LC_ALL": "sv_SE.UTF-8"}


# What the cases do, step by step.

def result(p):
    return p.session.copy_text(p.main, p.box(p.main, Main.RESULT).centre)


def input_text(p):
    return p.session.copy_text(p.main, p.box(p.main, Main.INPUT).centre)


def enter(p, text):
    """Replaces the input box's text by typing."""
    p.click(p.main, Main.INPUT)
    p.session.keys(p.main, "ctrl+a", "BackSpace")
    if text:
        p.session.type(p.main, text)


def paste(p, text):
    """Pastes text into the input box, and returns once the program has taken it."""
    if p.text(Main.INPUT) == text:
        raise ValueError(f"the input box holds {text!r} already: its paste would show nothing")
    p.session.offer_clipboard(text)
    p.click(p.main, Main.INPUT)
    p.session.keys(p.main, "ctrl+a", "ctrl+v")
    # The program reads the clipboard when it handles ctrl+v, which on a loaded machine can
    # be after the next step has put something else there (a copy's marker, which it would
    # then paste): nothing touches the clipboard until the box holds the text.
    wait_until(f"the input box to hold the pasted {text!r}", lambda: p.text(Main.INPUT) == text)


def handled(p):
    """Waits until the program has handled every key and click sent to it so far: what it
    copies comes back only then. Gives the result box's text."""
    return result(p)


def wait_result(p, expected):
    shown = [None]

    def shows():
        shown[0] = result(p)
        return shown[0] == expected

    try:
        wait_until("the result", shows)
    except AssertionError as error:
        # The last copy that came, and why the wait ended: a copy that never came says why.
        raise AssertionError(f"result box: expected {expected!r}, it shows {shown[0]!r} "
                             f"({error})") from None


def wait_ticks(p, window, changes=2):
    """Waits until the window's lights have moved on `changes` times: its timer has ticked.

    A check that something stays as it was follows this, never a fixed sleep.
    """
    lights = p.lights(window)
    states = [lit(p.session.grab(window), lights)]

    def moved():
        now = lit(p.session.grab(window), lights)
        if now != states[-1]:
            states.append(now)
        return len(states) > changes

    wait_until("the lights to move on (is the window's timer running?)", moved)


def captions(p):
    """The two frame captions of the main window, as pictures."""
    image = p.session.grab(p.main)
    return tuple(image.region(frame.strip(12)) for frame in p.controls_of(p.main).every(Main.FRAME))


def open_settings(p):
    p.click(p.main, Main.SETTINGS)
    return p.window_titled(Settings.TITLE)


def open_about(p):
    p.click(p.main, Main.ABOUT)
    return p.window_titled(About.TITLE)


def close(p, window, what):
    p.session.close_window(window)
    p.wait_gone(window, what)


def expect(actual, expected, what):
    if actual != expected:
        raise AssertionError(f"{what}: expected {expected!r}, got {actual!r}")


# The cases.

@case("start-up: title, captions, input and result", on=EVERYWHERE)
def startup(t):
    p = t.start()
    expect(p.title(), "QEM - Teplota °C=>°F", "title")
    expect(input_text(p), "0", "input box")
    # The box shows "0" until the first tick.
    wait_result(p, "32")
    frame1, frame2 = captions(p)
    if not (has_ink(frame1) and has_ink(frame2)) or frame1 == frame2:
        raise AssertionError("the frames should carry two different captions (°C and °F)")
    p.quit()


TYPING = [
    # name, servers, regional settings, typed text, result
    ("typing under Czech settings: 100", X11, CZECH, "100", "212"),
    ("typing under Czech settings: decimal comma", EVERYWHERE, CZECH, "2,5", "36,5"),
    ("typing under Czech settings: blanks around", X11, CZECH, " 12 ", "53,6"),
    ("typing under English settings: decimal point", EVERYWHERE, ENGLISH, "2.5", "36.5"),
    ("typing under English settings: digit grouping", X11, ENGLISH, "1,000", "1832"),
    ("typing under English settings: negative", X11, ENGLISH, "-40", "-40"),
    # Swedish settings write U+2212 for minus; the keyboard's minus is read as one too.
    ("typing under Swedish settings: the keyboard's minus", EVERYWHERE, SWEDISH, "-40",
     "\u221240"),
    ("typing: LC_NUMERIC Czech under English LANG", X11,
     {**ENGLISH, "LC_NUMERIC": "cs_CZ.UTF-8"}, "2,5", "36,5"),
    ("typing: LC_NUMERIC English under Czech LANG", X11,
     {**CZECH, "LC_NUMERIC": "en_US.UTF-8"}, "2.5", "36.5"),
    ("typing: LC_ALL over LC_NUMERIC", X11,
     {**ENGLISH, "LC_NUMERIC": "en_US.UTF-8", "LC_ALL": "cs_CZ.UTF-8"}, "2,5", "36,5"),
]


@table(TYPING)
def typing(t, row):
    locale, typed, expected = row
    p = t.start(locale)
    enter(p, typed)
    # Ticks after the whole text is in: a text's first characters can give its result too
    # (" 12" gives what " 12 " does).
    expect(input_text(p), typed, "input box")
    wait_ticks(p, p.main)
    wait_result(p, expected)
    p.quit()


@case("typing under Czech settings: a point is no separator", on=X11)
def point_under_czech(t):
    p = t.start()
    enter(p, "2")
    wait_result(p, "35,6")
    # "2." and "2.5" are no numbers here: the result stays what "2" gave.
    p.click(p.main, Main.INPUT)
    p.session.keys(p.main, "End")
    p.session.type(p.main, ".5")
    expect(input_text(p), "2.5", "input box")
    wait_ticks(p, p.main)
    expect(result(p), "35,6", "result box")
    p.quit()


PASTED = [
    # pasted text, result after it (100 was typed before, giving 212)
    ("sto stupňů", "212"),
    ("12abc", "212"),
    ("37", "98,6"),
    ("1E308", "98,6"),  # overflows: the result stays too
]


@case("pasted text that is not a number keeps the result", on=X11)
def pasted(t):
    p = t.start()
    enter(p, "100")
    wait_result(p, "212")
    for text, expected in PASTED:
        paste(p, text)
        expect(input_text(p), text, "input box after pasting")
        wait_ticks(p, p.main)
        expect(result(p), expected, f"result after pasting {text!r}")
    # An emptied box is no number either.
    enter(p, "")
    handled(p)
    wait_ticks(p, p.main)
    expect(result(p), "98,6", "result after emptying the input box")
    p.quit()


@case("the reverse button turns the conversion around", on=EVERYWHERE)
def reverse(t):
    p = t.start()
    enter(p, "100")
    wait_result(p, "212")
    before = captions(p)
    p.click(p.main, Main.REVERSE)
    p.wait_title("QEM - Teplota °F=>°C")
    wait_result(p, "37,7777777777778")
    # The unit captions swap places: the input frame now shows what the output one showed.
    after = captions(p)
    expect(after == before[::-1], True, "captions swapped after reversing")
    p.click(p.main, Main.REVERSE)
    p.wait_title("QEM - Teplota °C=>°F")
    wait_result(p, "212")
    expect(captions(p) == before, True, "captions back after reversing twice")
    p.quit()


def inside(box, margin=3):
    """The box without its frame."""
    return Box(box.left + margin, box.top + margin, box.width - 2 * margin,
               box.height - 2 * margin)


def ink_columns(region, width):
    """The columns of a region (as Image.region gives it) that hold a dark pixel."""
    rows = len(region) // (width * 3)
    return [x for x in range(width)
            if any(max(region[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 110
                   for y in range(rows))]


@case("a long result is shown from its first digit", on=EVERYWHERE)
def long_result(t):
    p = t.start()
    p.click(p.main, Main.REVERSE)
    p.wait_title("QEM - Teplota °F=>°C")
    box = inside(p.box(p.main, Main.RESULT))
    # 99,86 gives 37,7, the first digits of what 100 gives. Nothing clicks the result box
    # until the pictures are taken, so it shows no cursor and keeps its scroll position.
    enter(p, "99,86")
    expect(input_text(p), "99,86", "input box")
    wait_ticks(p, p.main)
    short = p.session.grab(p.main)
    columns = ink_columns(short.region(box), box.width)
    if not columns:
        raise AssertionError("the result box shows no digits")
    digits = Box(box.left, box.top, columns[-1] + 1, box.height)
    paste(p, "100")
    wait_until("the result to change",
               lambda: p.session.grab(p.main).region(box) != short.region(box))
    wait_ticks(p, p.main)
    expect(p.session.grab(p.main).region(digits) == short.region(digits), True,
           "the result box shows the digits of 37,7 where it showed them before")
    expect(result(p), "37,7777777777778", "result box")
    p.quit()


POP_UPS = [
    # box double-clicked, the pop-up's title
    (Main.INPUT, "Zadáno :"),
    (Main.RESULT, "Výsledek :"),
]


@case("pop-ups open on double-click and close with Enter", on=EVERYWHERE)
def pop_ups(t):
    p = t.start()
    enter(p, "100")
    wait_result(p, "212")
    for box, title in POP_UPS:
        p.click(p.main, box, times=2)
        pop_up = p.window_titled(title)
        # Moved aside, so the main window's lights show that its timer goes on behind it.
        p.session.move(pop_up, 10, 10)
        wait_ticks(p, p.main)
        p.session.keys(pop_up, "Return")
        p.wait_gone(pop_up, f"the pop-up {title!r}")
    enter(p, "37")
    wait_result(p, "98,6")
    p.quit()


CHOICES = [
    # option clicked in the settings window, the main window's title afterwards
    (Settings.C_K, "QEM - Teplota °C=>K"),
    (Settings.F_K, "QEM - Teplota °F=>K"),
    (Settings.C_F, "QEM - Teplota °C=>°F"),
    (Settings.SPEED, "QEM - Rychlost km/h=>m/s"),
    (Settings.MPH_KMH, "QEM - Rychlost mph=>km/h"),
    (Settings.KMH_MS, "QEM - Rychlost km/h=>m/s"),
    (Settings.SOUND, "QEM - Rychlost zvuku"),
    (Settings.C_K, "QEM - Rychlost zvuku"),  # the temperature frame is disabled
    (Settings.TEMPERATURE, "QEM - Teplota °C=>°F"),
    (Settings.SPEED, "QEM - Rychlost zvuku"),  # the speed frame kept its choice
]


@case("the settings window retitles the main window with each choice", on=EVERYWHERE,
      seconds=180)
def settings(t):
    p = t.start()
    enter(p, "1")
    wait_result(p, "33,8")
    window = open_settings(p)
    for option, title in CHOICES:
        p.click(window, option)
        p.wait_title(title)
        # And it stays: a choice is put in force once.
        wait_ticks(p, window)
        expect(p.title(), title, f"main window's title after choosing {option.name!r}")
    close(p, window, "the settings window")
    # The last choice stays in force.
    wait_result(p, "331,46")
    p.quit()


@case("reopening the settings window after reversing restores °C=>°F", on=X11)
def settings_after_reverse(t):
    p = t.start()
    window = open_settings(p)
    p.click(window, Settings.F_K)
    p.wait_title("QEM - Teplota °F=>K")
    close(p, window, "the settings window")
    for title in ("QEM - Teplota K=>°F", "QEM - Teplota °F=>°K", "QEM - Teplota K=>°F"):
        p.click(p.main, Main.REVERSE)
        p.wait_title(title)
    window = open_settings(p)
    p.wait_title("QEM - Teplota °C=>°F")
    close(p, window, "the settings window")
    p.quit()


def one_dark_at_most(states):
    return sum(not light for light in states) <= 1


def pairs_together(states):
    # The lights from left to right: the outer pair and the inner pair.
    dark = {i for i, light in enumerate(states) if not light}
    return dark in (set(), {0, 3}, {1, 2})


LIGHTS = [
    # name, servers, how the window is opened, what every sample must satisfy
    ("lights run in the main window", EVERYWHERE, lambda p: p.main, one_dark_at_most),
    ("lights run in the settings window", EVERYWHERE, open_settings, one_dark_at_most),
    ("lights run in the About window", EVERYWHERE, open_about, pairs_together),
]


@table(LIGHTS)
def lights(t, row):
    opener, rule = row
    p = t.start()
    window = opener(p)
    boxes = p.lights(window)
    samples = []

    def every_light_went_dark():
        sample = lit(p.session.grab(window), boxes)
        # A window can be found before its first paint, when it shows no light at all.
        if samples or any(sample):
            samples.append(sample)
        return len(samples) >= 40 and all(not all(s[i] for s in samples)
                                          for i in range(len(boxes)))

    wait_until("every light to go dark once", every_light_went_dark, timeout=2 * PATIENCE)
    if window != p.main:
        close(p, window, "the window")
    broken = [s for s in samples if not rule(s)]
    expect(broken, [], f"samples breaking the pattern ({rule.__name__})")
    # Each light was seen dark (the wait above) and red again. How often each sample caught
    # a light red says nothing: a slow screen grab can fall into step with the pattern.
    for i in range(len(boxes)):
        if not any(s[i] for s in samples):
            raise AssertionError(f"light {i + 1} was never red in {len(samples)} samples")
    p.quit()


@case("the About window opens its help window, and closing that returns to it", on=EVERYWHERE)
def about_and_help(t):
    p = t.start()
    about = open_about(p)
    p.click(about, About.HELP)
    help_window = p.window_titled(Help.TITLE)
    wait_until("the help window to take the keyboard",
               lambda: p.session.active_window() == help_window)
    close(p, help_window, "the help window")
    wait_until("the About window to be active again",
               lambda: p.session.active_window() == about)
    wait_ticks(p, about)
    # And it is usable: its button opens the help window once more.
    p.click(about, About.HELP)
    close(p, p.window_titled(Help.TITLE), "the help window")
    close(p, about, "the About window")
    wait_until("the main window to be active again",
               lambda: p.session.active_window() == p.main)
    p.quit()


class BrowserStandIn:
    """An xdg-open first in PATH that records the addresses it is handed."""

    NAME = "xdg-open"

    def __enter__(self):
        self.dir = tempfile.TemporaryDirectory(prefix=f"zerudazer-{self.NAME}-")
        self.path = self.dir.name
        self.record = os.path.join(self.path, "calls")
        script = os.path.join(self.path, self.NAME)
        with open(script, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.record}"\n')
        os.chmod(script, 0o755)
        return self

    def __exit__(self, *exc):
        self.dir.cleanup()

    def calls(self):
        """The addresses handed to xdg-open so far."""
        if not os.path.exists(self.record):
            return []
        with open(self.record) as f:
            return f.read().splitlines()

    def expect_one_call(self, t, p, window):
        """The page was opened, and once only."""
        wait_until("xdg-open to be called", self.calls)
        # Long enough for a second call to have arrived, and the window stays usable.
        wait_ticks(p, window, changes=3)
        calls = self.calls()
        expect(calls, [t.link_url] if t.link_url else calls[:1], "addresses handed to xdg-open")
        if not calls[0].startswith(("http://", "https://")):
            raise AssertionError(f"{calls[0]!r} is no web address")


LINK_CLICKS = [
    # name, servers, clicks
    ("the link opens the maker's address in the browser", EVERYWHERE, 1),
    ("a double-click on the link opens the address once", EVERYWHERE, 2),
]


@table(LINK_CLICKS)
def link(t, row):
    clicks, = row
    with BrowserStandIn() as browser:
        p = t.start(path_first=browser.path)
        about = open_about(p)
        p.click(about, About.LINK, times=clicks)
        browser.expect_one_call(t, p, about)
        close(p, about, "the About window")
        p.quit()


ENTER_KEYS = [
    # name, servers, key
    ("Return on a focused Nastavení opens the settings window", EVERYWHERE, "Return"),
    ("keypad Enter on a focused Nastavení opens the settings window", EVERYWHERE,
     "KP_Enter"),
]


@table(ENTER_KEYS)
def enter_on_settings(t, row):
    key, = row
    p = t.start()
    # The reverse button has the focus at start; Nastavení is two tab stops on.
    p.session.keys(p.main, "Tab", "Tab", key)
    window = p.window_titled(Settings.TITLE)
    wait_until("the settings window to take the keyboard",
               lambda: p.session.active_window() == window)
    close(p, window, "the settings window")
    p.quit()


def hold(p, window, key, seconds=1.0):
    """Holds a key down long enough for the X server to repeat it several times."""
    p.session.activate(window)
    p.session.xdotool("keydown", key)
    time.sleep(seconds)
    p.session.xdotool("keyup", key)


@case("a held Return presses a button once", on=X11, seconds=240)
def held_return(t):
    # Qt now and then takes one of the X server's repeats for a release and a press; the
    # button must not take that for a second press.
    p = t.start()
    titles = ["QEM - Teplota °F=>°C", "QEM - Teplota °C=>°F"]
    for turn in range(4):
        hold(p, p.main, "Return")  # on "<=>", where the focus starts
        p.wait_title(titles[turn % 2])
        wait_ticks(p, p.main)
        expect(p.title(), titles[turn % 2], f"the title after holding Return on <=> ({turn + 1})")

    # A message box closes on Return's press; the rest of the held key then reaches the
    # button under it, which must not open the box again.
    settings = open_settings(p)
    box_title = "Nápověda - Teplota"
    for turn in range(4):
        p.click(settings, Settings.HELP)
        message = p.window_titled(box_title)
        hold(p, message, "Return")
        p.wait_gone(message, "the message box")
        wait_ticks(p, settings)
        expect(box_title in p.windows().values(), False,
               f"a message box open again after holding Return ({turn + 1})")
    close(p, settings, "the settings window")
    p.quit()


HELD_ON_LINK = [
    # name, servers, key
    ("a held Return on the focused link opens the page once", X11, "Return"),
    ("a held keypad Enter on the focused link opens the page once", X11, "KP_Enter"),
    ("a held Space on the focused link opens the page once", X11, "space"),
]


@table(HELD_ON_LINK, seconds=240)
def held_on_link(t, row):
    # The link opens the page on the key's press, so a repeat that Qt takes for a release and a
    # press would open it again. Held for two seconds, each key repeats some 30 times, and Qt
    # 6.4 under Xvfb has taken more than ten of them for new presses on every hold measured.
    key, = row
    with BrowserStandIn() as browser:
        p = t.start(path_first=browser.path)
        about = open_about(p)
        p.session.keys(about, "Tab")  # from Nápověda, where the focus starts, to the link
        for turn in range(3):
            hold(p, about, key, seconds=2.0)
            wait_until("xdg-open to be called", lambda: len(browser.calls()) > turn)
            # Long enough for a second call to have arrived.
            wait_ticks(p, about, changes=3)
            expect(len(browser.calls()), turn + 1,
                   f"pages opened, after holding {key} on the link {turn + 1} times")
        close(p, about, "the About window")
        p.quit()


# Where the windows stand while a key is held: the main window in a corner, every other window
# away from it, so that its lights, which tell how long the key has been held, stay in sight.
CORNER = (20, 20)
ASIDE = (450, 300)


class Aside:
    """Moves the program's windows of the given titles away from the main window, each once, as
    they come up."""

    def __init__(self, p, titles):
        self.p = p
        self.titles = titles
        self.moved = set()

    def __call__(self):
        for window, title in self.p.windows().items():
            if title in self.titles and window not in self.moved:
                self.p.session.move(window, *ASIDE)
                self.moved.add(window)


def lights_move(p, aside, changes):
    """Waits until the main window's lights have moved on `changes` times, moving the windows
    that come up meanwhile out of their way."""
    lights = p.lights(p.main)
    states = []

    def moved():
        aside()
        now = lit(p.session.grab(p.main), lights)
        if not states or now != states[-1]:
            states.append(now)
        return len(states) > changes

    wait_until("the main window's lights to move on (is its timer running?)", moved)


def hold_key(p, window, key, aside):
    """Holds a key down in a window until the main window's lights have moved on a dozen times,
    a second or more of the key's repeats, and lets it go."""
    p.session.key_down(window, key)
    try:
        lights_move(p, aside, 12)
    finally:
        p.session.key_up(key)


def windows_become(p, aside, titles, what):
    """Waits until the program's windows are those titled so, and checks that they still are
    once the main window's lights have moved on a few times."""
    expected = sorted(titles)
    shown = [None]

    def become():
        aside()
        shown[0] = sorted(p.windows().values())
        return shown[0] == expected

    try:
        wait_until(what, become)
    except AssertionError as error:
        raise AssertionError(f"{what}: expected {expected!r}, there are {shown[0]!r} ({error})"
                             ) from None
    lights_move(p, aside, 3)
    expect(sorted(p.windows().values()), expected, what)


def on_main(*keys):
    """The main window, with its focus moved on by the keys (from "<=>", where it starts)."""
    def prepare(p):
        p.session.keys(p.main, *keys)
        return p.main
    return prepare


def in_box(box):
    """The main window, the focus in one of its boxes, which holds a value."""
    def prepare(p):
        enter(p, "100")
        wait_result(p, "212")
        p.click(p.main, box)
        return p.main
    return prepare


def on_settings(*keys, choose=None):
    """The settings window, aside, with its focus moved on by the keys (from "Teplota"), after
    a click on `choose` where one is given."""
    def prepare(p):
        window = open_settings(p)
        p.session.move(window, *ASIDE)
        if choose:
            before = p.title()
            p.click(window, choose)
            # The choice takes on the window's next tick, which also enables the chosen frame:
            # keys sent before it would pass over the frame's controls.
            wait_until("the choice to take", lambda: p.title() != before)
        if keys:
            p.session.keys(window, *keys)
        return window
    return prepare


def on_about(*keys):
    """The About window, aside, with its focus moved on by the keys (from its "Nápověda")."""
    def prepare(p):
        window = open_about(p)
        p.session.move(window, *ASIDE)
        if keys:
            p.session.keys(window, *keys)
        return window
    return prepare


def over(prepare, control, title):
    """The window or box titled `title`, aside, that a click on `control` opens over the window
    prepare gives."""
    def opened(p):
        p.click(prepare(p), control)
        window = p.window_titled(title)
        p.session.move(window, *ASIDE)
        return window
    return opened


TEMPERATURE_HELP = "Nápověda - Teplota"
NO_BROWSER = "Webová stránka"

HELD_KEYS = [
    # name, servers, where the key goes down, the key, the windows besides the main one after
    # it is held and let go, and after a new press of it (which closes a message box, and on
    # the About window's focused "Nápověda" opens the help window)
    ("a held Return in the input box shows its value once", X11 | WAYLAND, in_box(Main.INPUT),
     "Return", ["Zadáno :"], []),
    ("a held Return in the result box shows its value once", X11 | WAYLAND,
     in_box(Main.RESULT), "Return", ["Výsledek :"], []),
    ("a held Return on Nápověda opens the About window once", X11 | WAYLAND, on_main("Tab"),
     "Return", [About.TITLE], [About.TITLE, Help.TITLE]),
    ("a held space on Nápověda opens the About window once", X11 | WAYLAND, on_main("Tab"),
     "space", [About.TITLE], [About.TITLE, Help.TITLE]),
    ("a held space on Nastavení opens the settings window once", X11 | WAYLAND,
     on_main("Tab", "Tab"), "space", [Settings.TITLE], [Settings.TITLE]),
    ("a held Return on the temperature help opens its box once", X11 | WAYLAND,
     on_settings("Tab", "Tab"), "Return", [TEMPERATURE_HELP, Settings.TITLE], [Settings.TITLE]),
    ("a held space on the temperature help opens its box once", X11 | WAYLAND,
     on_settings("Tab", "Tab"), "space", [TEMPERATURE_HELP, Settings.TITLE], [Settings.TITLE]),
    ("a held space on the speed help opens its box once", X11 | WAYLAND,
     on_settings("Tab", "Tab", choose=Settings.SPEED), "space",
     ["Nápověda - Rychlosti", Settings.TITLE], [Settings.TITLE]),
    ("a held Return on the About window's Nápověda opens the help window once", X11 | WAYLAND,
     on_about(), "Return", [About.TITLE, Help.TITLE], [About.TITLE, Help.TITLE]),
    ("a held Return on the link with no browser tells the address once", X11 | WAYLAND,
     on_about("Tab"), "Return", [About.TITLE, NO_BROWSER], [About.TITLE]),
    ("a held space on the link with no browser tells the address once", X11 | WAYLAND,
     on_about("Tab"), "space", [About.TITLE, NO_BROWSER], [About.TITLE]),
    ("a held Escape on the help window closes it alone", X11 | WAYLAND,
     over(on_about(), About.HELP, Help.TITLE), "Escape", [About.TITLE], []),
    ("a held Escape on a message box closes it alone", X11 | WAYLAND,
     over(on_settings(), Settings.HELP, TEMPERATURE_HELP), "Escape", [Settings.TITLE], []),
]


@table(HELD_KEYS)
def held_key(t, row):
    # A key held down acts once: its repeats do nothing in the window or box it opens, nor in
    # the window under the one it closes. A new press acts there as ever.
    prepare, key, held, then = row
    with tempfile.TemporaryDirectory(prefix="zerudazer-no-browser-") as nowhere:
        # Nothing on the PATH opens an address, so the link tells its address instead.
        p = t.start({**CZECH, "PATH": nowhere})
        p.session.move(p.main, *CORNER)
        window = prepare(p)
        main = p.title()
        aside = Aside(p, held + then)
        hold_key(p, window, key, aside)
        windows_become(p, aside, [main, *held], f"the windows after holding {key}")
        # Pressed again where the keys go now: the window or box the key opened, or the one
        # under the window it closed.
        p.session.keys(p.session.active_window(), key)
        windows_become(p, aside, [main, *then], f"the windows after a new press of {key}")
        for title in reversed(then):
            close(p, p.window_titled(title), repr(title))
        p.quit()


@case("with no browser the link tells its address in a message box, which Orca reads whole",
      on=X11, seconds=300)
def link_without_browser(t):
    if not t.link_url:
        raise AssertionError("the address the link opens was not given (--link-url)")
    reader = ScreenReader(t.session)
    with Orca(t.session, reader) as orca, \
            tempfile.TemporaryDirectory(prefix="zerudazer-no-browser-") as nowhere:
        # Nothing on the PATH opens an address.
        p = t.start({**CZECH, **reader.env, "PATH": nowhere})
        said = orca.wait_said(orca.window(p.title()), 0)
        about = open_about(p)
        said = orca.wait_said(orca.dialog(About.TITLE), said)
        orca.wait_caught_up()
        p.session.keys(about, "Tab")
        said = orca.wait_said(LINK, said)
        orca.wait_caught_up()
        p.session.keys(about, "Return")
        box = p.window_titled(NO_BROWSER)
        # The box's title, then its text whole (Orca 43 says "alert" before the title).
        said = orca.wait_said(NO_BROWSER, said)
        orca.wait_said(f"Adresu {t.link_url} se nepodařilo otevřít. Zadejte ji do prohlížeče "
                       "ručně.", said - 1)
        # And the About window is usable again once the box is closed. By its title-bar button:
        # a message box closed with Return while a screen reader listens leaves Qt's AT-SPI
        # bridge holding a copy of one of the key's events for good (Qt 6.4.2), which the
        # sanitizer build reports at exit.
        close(p, box, "the message box")
        p.click(about, About.HELP)
        close(p, p.window_titled(Help.TITLE), "the help window")
        close(p, about, "the About window")
        p.quit()


@case("a screen reader finds the main window, the option groups and the link's action",
      on=X11, seconds=180)
def screen_reader(t):
    reader = ScreenReader(t.session)
    with BrowserStandIn() as browser:
        # The regional settings and the session bus the screen reader listens on.
        p = t.start({**CZECH, **reader.env}, path_first=browser.path)
        pid = p.process.pid
        p.accessible("frame", p.title())
        expect([w["role"] for w in reader.tree(pid)["children"]], ["frame"],
               "the roles of the program's windows")

        settings = open_settings(p)
        dialog = p.accessible("dialog", Settings.TITLE)
        groups = {panel["name"]: [c["name"] for c in panel["children"]
                                  if c["role"] == "radio button"]
                  for panel in find(dialog, "panel")}
        expect(groups, {
            "Druh převodu": ["Teplota", "Rychlost"],
            "Převod teploty": ["Stupně Celsia a stupně Fahrenheita", "Stupně Celsia a kelviny",
                               "Stupně Fahrenheita a kelviny"],
            "Převod rychlosti": ["Kilometry za hodinu a metry za sekundu",
                                 "Míle za hodinu a kilometry za hodinu", "Rychlost zvuku"],
        }, "option buttons by their named containers")
        close(p, settings, "the settings window")

        about = open_about(p)
        links = find(p.accessible("dialog", About.TITLE), "link")
        expect([(w["actions"], w["focusable"]) for w in links], [(["Press"], True)],
               "the About window's links: their actions, whether they take the focus")
        reader.do(pid, "link", links[0]["name"], "Press")
        browser.expect_one_call(t, p, about)
        close(p, about, "the About window")
        p.quit()


@case("Orca reads the whole values, the units, a reverse's direction and the About and help "
      "windows, and nothing freezes", on=X11, seconds=420)
def orca(t):
    reader = ScreenReader(t.session)
    with Orca(t.session, reader) as orca:
        p = t.start({**CZECH, **reader.env})
        said = orca.wait_said(orca.window("QEM - Teplota °C=>°F"), 0)
        said = orca.wait_said(button("Obrátit převod"), said)

        def press(*keys, window=p.main):
            orca.wait_caught_up()
            p.session.keys(window, *keys)

        def read_values(start, end, value, box):
            # Every number read for the box is its whole value, not one character short.
            numbers = orca.numbers(start, end)
            if not numbers or set(numbers) != {value}:
                raise AssertionError(f"{box}: Orca should read {value!r}, it read {numbers!r} "
                                     f"in {orca.since(start)[:end - start]!r}")

        def converted(value):
            # The keys that read the result box wait until a tick has put the value there.
            def holds():
                tree = reader.tree(p.process.pid)
                return tree and [box["text"] for box in walk(tree)
                                 if box["name"] == "Výsledek"] == [value]

            wait_until(f"the result box to hold {value!r}", holds)

        def read_result(said, value):
            # On from the input box to the result box and to "<=>": the value is read whole.
            converted(value)
            orca.wait_caught_up("Výsledek", value)
            start = said
            press("Tab")
            said = orca.wait_said(value, said)
            press("Tab")
            said = orca.wait_said(button("Obrátit převod"), said)
            read_values(start, said, value, "the result box")
            return said

        # Tab through the main window: each box's unit in words and its whole value.
        press("Tab", "Tab")
        said = orca.wait_said(button("Nastavení"), said)
        press("Tab")
        said = orca.wait_said("Číslo k převodu ve stupních Celsia", said)
        start = said
        converted("32")
        press("Tab")
        said = orca.wait_said("Převedená hodnota ve stupních Fahrenheita", said)
        read_values(start, said, "32", "the result box")

        # By words in the input box: to the start and back to the end of the text, where a
        # word query used to loop for ever.
        press("shift+Tab")
        said = orca.wait_said("Číslo k převodu ve stupních Celsia", said)
        press("ctrl+Left")
        said = orca.wait_said("0", said)
        press("ctrl+Right")
        said = orca.wait_said("left control", said)
        # Typed over the whole text, after it: the program still takes keys and converts.
        press("ctrl+a")
        p.session.type(p.main, "37")
        said = orca.wait_said("7", said)
        said = read_result(said, "98,6")

        # The reverse says its new direction; the units follow.
        press("space")
        said = orca.wait_said("QEM - Teplota °F=>°C", said)
        p.wait_title("QEM - Teplota °F=>°C")
        # Orca 48 would still read the input box's description from before the reverse.
        orca.wait_forgotten(said)
        press("Tab", "Tab", "Tab")
        said = orca.wait_said("Číslo k převodu ve stupních Fahrenheita", said)
        said = read_result(said, "2,77777777777778")

        # Return on "Nastavení" opens the settings window; the arrows choose °C <> K there.
        press("Tab", "Tab")
        said = orca.wait_said(button("Nastavení"), said)
        press("Return")
        window = p.window_titled(Settings.TITLE)
        said = orca.wait_said(Settings.TITLE, said)
        press("Tab", window=window)
        said = orca.wait_said("Stupně Celsia a stupně Fahrenheita", said)
        press("Down", window=window)
        said = orca.wait_said("Stupně Celsia a kelviny", said)
        p.wait_title("QEM - Teplota °C=>K")
        close(p, window, "the settings window")
        said = orca.wait_said(button("Nastavení"), said)

        def read_whole(start, end, texts):
            # Everything said from start to end holds each of the texts once, in this order.
            spoken = " ".join(orca.since(start)[:end - start])
            at = 0
            for text in map(orca.as_said, texts):
                found = spoken.find(text, at)
                if found < 0 or spoken.count(text) != 1:
                    raise AssertionError(f"Orca should read {text!r} once, after "
                                         f"{spoken[:at]!r}; it said {spoken!r}")
                at = found + len(text)
            return spoken

        def say_all(window, texts):
            # Orca 43 reads the window again as it did on opening, Orca 48 and 51 its text.
            start = orca.mark()
            press(SAY_ALL_KEY, window=window)
            return read_whole(start, orca.wait_said(texts[-1], start), texts)

        # The About window, from its button, by keyboard: read whole as it opens, the focus on
        # its "Nápověda", and again on say-all. The focus is back on the main window's
        # "Nastavení"; its "Nápověda" is the tab stop before it.
        press("shift+Tab")
        said = orca.wait_said(button("Nápověda"), said)
        press("Return")
        about = p.window_titled(About.TITLE)
        start = orca.wait_said(orca.dialog(About.TITLE), said) - 1
        said = orca.wait_said(button("Nápověda"), start)
        if not t.version:
            raise AssertionError("the version the About window shows was not given (--version)")
        texts = About.texts(t.version)
        opening = read_whole(start, said, (About.TITLE, *texts))
        say_all(about, texts)
        said = orca.mark()
        # Tab leads to the link, whose text was read with the others, between the maker and
        # the licence.
        press("Tab", window=about)
        said = orca.wait_said(LINK, said)
        link_text = LINK.search(orca.since(said - 1)[0]).group(1)
        maker, licence = map(orca.as_said, texts[1:3])
        between = opening[opening.find(maker):opening.find(licence)]
        if f" {link_text}. " not in between:
            raise AssertionError(f"the link {link_text!r} should be read between the maker and "
                                 f"the licence: {opening!r}")

        # Its help window has nothing to focus: it is read whole as it opens and on say-all.
        press("shift+Tab", window=about)
        said = orca.wait_said(button("Nápověda"), said)
        press("Return", window=about)
        help_window = p.window_titled(Help.TITLE)
        start = orca.wait_said(orca.dialog(Help.TITLE), said) - 1
        said = orca.wait_said(Help.TEXTS[-1], start)
        read_whole(start, said, (Help.TITLE, *Help.TEXTS))
        say_all(help_window, Help.TEXTS)
        close(p, help_window, "the help window")
        close(p, about, "the About window")
        wait_result(p, "310,15")
        p.quit()
