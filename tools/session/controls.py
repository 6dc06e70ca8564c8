"""The windows as the suites know them: their titles, the roles and names their controls are
found by, and what a screen reader reads in them.

Where a control is, only the running program tells: Controls reads it from the window's
accessibility tree, so a layout lives in the window's code alone.
"""

from dataclasses import dataclass

from .atspi import walk


@dataclass(frozen=True)
class Box:
    left: int
    top: int
    width: int
    height: int

    @property
    def centre(self):
        return self.left + self.width // 2, self.top + self.height // 2

    @property
    def indicator(self):
        """Where an option button's round indicator sits: at its left, half-way down."""
        return self.left + 7, self.top + self.height // 2

    def strip(self, height):
        """The top rows of a frame, where its caption is drawn."""
        return Box(self.left, self.top, self.width, height)

    def scaled(self, factor):
        return Box(*(factor * v for v in (self.left, self.top, self.width, self.height)))


# The registry's names for a role that differ between releases, by the names used here: a
# push button is "push button" in at-spi2-core 2.46 (Debian 12), "button" in 2.56 (Debian 13)
# and 2.62 (Debian unstable).
ROLES = {"button": "push button"}


def role(node):
    """A node's role, by the name used here whatever the registry's release."""
    return ROLES.get(node["role"], node["role"])


@dataclass(frozen=True)
class Control:
    role: str
    name: str = None  # None where the window has one control of the role

    def spot(self, box):
        """Where a hand clicks it: an option button on its indicator, the rest in the middle."""
        return box.indicator if self.role == "radio button" else box.centre


class Controls:
    """The controls of one window, from its node of the accessibility tree, each placed in the
    window's own pixels."""

    def __init__(self, window):
        x, y = window["extents"][:2]
        self.nodes = [(node, Box(node["extents"][0] - x, node["extents"][1] - y,
                                 *node["extents"][2:]))
                      for node in walk(window) if node["extents"]]

    def box(self, control):
        found = [box for node, box in self.nodes
                 if role(node) == control.role and control.name in (None, node["name"])]
        if len(found) != 1:
            raise AssertionError(f"the window has {len(found)} controls of role "
                                 f"{control.role!r} named {control.name!r}, not one")
        return found[0]

    def every(self, kind):
        """The controls of a role, from left to right."""
        return sorted((box for node, box in self.nodes if role(node) == kind),
                      key=lambda box: (box.left, box.top))


def shown(tree, title):
    """The node of the window shown with this title; a hidden one stays in the tree, of no
    size."""
    found = [w for w in tree["children"]
             if w["name"] == title and w["extents"] and all(w["extents"][2:])]
    return found[0] if len(found) == 1 else None


# The lights have no name: they only decorate, and screen readers pass over them.
LIGHT = "filler"


class Main:
    """Form1, the converter."""

    INPUT = Control("text", "Zadaná hodnota")  # Text1
    RESULT = Control("text", "Výsledek")  # Text2
    REVERSE = Control("push button", "Obrátit převod")  # Command1 "<=>"
    ABOUT = Control("push button", "Nápověda")  # Command2
    SETTINGS = Control("push button", "Nastavení")  # Command3
    # Frame1 and Frame2, named by the units they show: the one at the left, then the right.
    FRAME = "panel"


class Settings:
    """Form2, the choice of conversion."""

    TITLE = "QEM zerudazer - nastavení"
    HELP = Control("push button", "Nápověda k teplotám")  # Command1 in Frame1
    TEMPERATURE = Control("radio button", "Teplota")  # Option4
    SPEED = Control("radio button", "Rychlost")  # Option5
    C_F = Control("radio button", "Stupně Celsia a stupně Fahrenheita")  # Option1
    C_K = Control("radio button", "Stupně Celsia a kelviny")  # Option2
    F_K = Control("radio button", "Stupně Fahrenheita a kelviny")  # Option3
    KMH_MS = Control("radio button", "Kilometry za hodinu a metry za sekundu")  # Option6
    MPH_KMH = Control("radio button", "Míle za hodinu a kilometry za hodinu")  # Option7
    SOUND = Control("radio button", "Rychlost zvuku")  # Option8


class About:
    """Form3, the About window."""

    TITLE = "About"

    # What a screen reader reads as the window opens, in this order: the link's text, the
    # maker's credits and the version are configured, so only their fixed parts are here.
    @staticmethod
    def texts(version):
        return ("QEM Zerudazer.", "Vytvořil : ", "Licence.", "Copyright © ",
                f"v{version} Id.:58403.")

    LINK = Control("link")  # Label5, named by its configured text
    HELP = Control("push button", "Nápověda")  # Command1


class Help:
    """Form4, the help page."""

    TITLE = "Nápověda"
    # What a screen reader reads as the window opens, in this order: the frame's caption, the
    # help lines, the credits below the frame.
    TEXTS = (
        "Nastavení.",
        "V programu lze nastavit 2 typy převodních funkcí:",
        "1. Převod teplot.",
        "2. Převod rychlostí.",
        "Při převodu teplot se mezi sebou převádějí °Celsia, °Fahrenheita a Kelviny.",
        "Při převodu rychlostí se převádějí míle za hodinu, kilometry za hodinu a metry za "
        "sekundu.",
        "Příklad převodu 100°C na K:",
        "1) V nastavení označíme převod teplot, °C <> K.",
        "2) Do levého textového pole napíšeme 100.",
        "3) Výsledek vidíme v pravém poli : 373,15K.",
        "Dvojkliknutím do zadávacího pole můžeme zobrazit celou hodnotu (pokud se nevejde do "
        "pole).",
        "Tlačítkem <=> lze převod obrátit.",
        "Hodnotu ukáže i Enter v poli, k odkazu vede Tab.",
        "Copyright © ",
    )
