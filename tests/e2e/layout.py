"""Where the controls are: the windows' fixed layouts, in twips, turned into pixels.

Positions are relative to the window's client area; a control inside a frame is placed
relative to the frame, rounded per level exactly as the program rounds them.
"""

from dataclasses import dataclass


def px(twips):
    # 15 twips to a pixel, to the nearest pixel, like the program's fromTwips().
    return (twips + 7) // 15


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


def box(left, top, width, height, inside=None):
    x, y = (inside.left, inside.top) if inside else (0, 0)
    return Box(x + px(left), y + px(top), px(width), px(height))


class Main:
    """Form1, the converter."""

    FRAME1 = box(100, 0, 1335, 615)
    TEXT1 = box(120, 240, 1095, 285, FRAME1)
    FRAME2 = box(1440, 0, 1335, 615)
    TEXT2 = box(120, 240, 1095, 285, FRAME2)
    REVERSE = box(1200, 720, 495, 255)  # Command1 "<=>"
    ABOUT = box(1800, 720, 975, 255)  # Command2 "Nápověda"
    SETTINGS = box(120, 720, 975, 255)  # Command3 "Nastavení"
    LIGHTS = (  # Shape5 .. Shape8, left to right
        box(120, 1080, 615, 135),
        box(720, 1200, 615, 135),
        box(1560, 1200, 615, 135),
        box(2160, 1080, 615, 135),
    )


class Settings:
    """Form2, the choice of conversion."""

    TITLE = "QEM zerudazer - nastavení"
    FRAME1 = box(120, 360, 1335, 1455)
    FRAME2 = box(1560, 360, 1575, 1455)
    HELP = box(120, 960, 1095, 315, FRAME1)  # Command1 "Nápověda" in Frame1
    OPTIONS = {
        "Teplota": box(120, 120, 975, 195),  # Option4
        "Rychlost": box(1560, 120, 1575, 195),  # Option5
        "°C <> °F": box(120, 240, 1095, 255, FRAME1),  # Option1
        "°C <> K": box(120, 480, 1095, 255, FRAME1),  # Option2
        "°F <> K": box(120, 720, 1095, 195, FRAME1),  # Option3
        "km/h <> m/s": box(120, 240, 1215, 255, FRAME2),  # Option6
        "mph <> km/h": box(120, 480, 1335, 195, FRAME2),  # Option7
        "Rych. zvuku": box(120, 720, 1215, 195, FRAME2),  # Option8
    }
    LIGHTS = (  # Shape1 .. Shape4, left to right
        box(120, 1920, 735, 135),
        box(840, 2040, 735, 135),
        box(1680, 2040, 735, 135),
        box(2400, 1920, 735, 135),
    )


class About:
    """Form3, the About window."""

    TITLE = "About"
    # What a screen reader reads as the window opens, in this order: the link's text and the
    # maker's credits are configured, so only their fixed parts are here.
    TEXTS = ("QEM Zerudazer.", "Vytvořil : ", "Licence.", "Copyright © ", "v1.0 Id.:58403.")
    LINK = box(1200, 1200, 1695, 255)  # Label5; sized to its text, so click near its start
    HELP = box(2400, 2160, 975, 255)  # Command1 "Nápověda"
    LIGHTS = (  # Shape1, Shape2 are the outer pair, Shape3, Shape4 the inner one
        box(1200, 2280, 735, 135),
        box(3840, 2280, 735, 135),
        box(1920, 2520, 855, 135),
        box(2880, 2520, 855, 135),
    )
    OUTER, INNER = {0, 1}, {2, 3}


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
