/*
 * Builds a fixed page of text from a constant table. The constructor creates the dialog without an
 * owner, prepares it for screen readers, attaches it to its owner and only then fills it. One loop
 * turns each table row into a label inside the frame, so changing the help text means editing the
 * table alone.
 */
#include "form4.h"

#include "credits.h"
#include "placement.h"
#include "readwhole.h"
#include "windowsetup.h"

#include <QGroupBox>
#include <QLabel>

namespace Zerudazer {

namespace {

struct HelpLine
{
    const char *name;
    QRect geometry; // in twips, within the frame
    QStringView text;
};

// The example must agree with the mode table: TeplotaCK adds 273.15, so 100 gives 373,15. Label10
// and Label12 share a row: the first ends at 120 + 2415 = 2535 and the second starts at 2640,
// which leaves little room for longer text.
constexpr HelpLine HelpLines[] = {
    {"Label1", {120, 240, 4575, 255}, u"V programu lze nastavit 2 typy převodních funkcí:"},
    {"Label2", {240, 480, 1335, 255}, u"1. Převod teplot"},
    {"Label3", {240, 720, 1455, 255}, u"2. Převod rychlostí"},
    {"Label4",
     {120, 1080, 5415, 255},
     u"Při převodu teplot se mezi sebou převádějí °Celsia, °Fahrenheita a Kelviny."},
    {"Label16",
     {120, 1320, 6735, 255},
     u"Při převodu rychlostí se převádějí míle za hodinu, kilometry za hodinu a metry za "
     u"sekundu."},
    {"Label5", {120, 1680, 2535, 255}, u"Příklad převodu 100°C na K:"},
    {"Label6", {360, 1920, 3735, 255}, u"1) V nastavení označíme převod teplot, °C <> K "},
    {"Label7", {360, 2160, 3495, 255}, u"2) Do levého textového pole napíšeme 100"},
    {"Label8", {360, 2400, 3255, 255}, u"3) Výsledek vidíme v pravém poli : 373,15K"},
    {"Label9",
     {120, 2760, 6735, 255},
     u"Dvojkliknutím do zadávacího pole můžeme zobrazit celou hodnotu (pokud se nevejde do "
     u"pole)."},
    {"Label10", {120, 3000, 2415, 255}, u"Tlačítkem <=> lze převod obrátit."},
    // The keyboard's ways to the pop-ups and to the About window's link, beside the last line.
    {"Label12", {2640, 3000, 4335, 255}, u"Hodnotu ukáže i Enter v poli, k odkazu vede Tab."},
};

} // namespace

Form4::Form4(QWidget *parent)
    : QDialog(nullptr)
{
    // Before the window joins its owner, where Qt 6.11 makes its accessible interface.
    readWholeOnOpening(this);
    // Passing the current flags keeps this a separate window; setParent without them would embed
    // it in the owner.
    setParent(parent, windowFlags());
    createControls();
}

void Form4::createControls()
{
    setUpWindow(this, "Form4", {7335, 3945}, QStringLiteral("Nápověda"));

    auto *frame1 = place<QGroupBox>(this, "Frame1", fromTwips(120, 120, 7095, 3375));
    frame1->setTitle(QStringLiteral("Nastavení"));
    for (const HelpLine &line : HelpLines) {
        const QRect &g = line.geometry;
        placeLabel(frame1, line.name, fromTwips(g.x(), g.y(), g.width(), g.height()),
                   line.text.toString());
    }

    // Placed on the dialog itself, below the frame, whose bottom edge is at 120 + 3375 = 3495.
    placeLabel(this, "Label11", fromTwips(120, 3600, 7095, 255),
               QStringLiteral("%1 – %2").arg(Credits::Copyright, Credits::authorCredit()));
}

} // namespace Zerudazer
