#include "form1.h"

#include "accessibletextbox.h"
#include "announcement.h"
#include "fonts.h"
#include "form2.h"
#include "form3.h"
#include "light.h"
#include "numberbox.h"
#include "placement.h"
#include "pushbutton.h"
#include "windowsetup.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace Zerudazer {

Form1::Form1(QWidget *parent)
    : QWidget(parent)
    , LitWindow(this, 10, &Form1::tick, mainWindowLights())
    , m_numbers(QLocale())
{
    createControls();
    applyStartupMode();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    // A window to screen readers, named by its title, as any top-level window is.
    setAccessibleRole(this, QAccessible::Window);
    // Its title follows the conversion (see apply()).
    setUpWindow(this, "Form1", {2895, 1440});

    installAccessibleTextBoxes();
    Frame1 = place<QGroupBox>(this, "Frame1", fromTwips(100, 0, 1335, 615));
    Text1 = place<NumberBox>(Frame1, "Text1", fromTwips(120, 240, 1095, 285));
    Text1->setText(QStringLiteral("0"));
    Text1->setExponent(m_numbers.writtenExponent());
    Frame2 = place<QGroupBox>(this, "Frame2", fromTwips(1440, 0, 1335, 615));
    Text2 = place<NumberBox>(Frame2, "Text2", fromTwips(120, 240, 1095, 285));
    Text2->setText(QStringLiteral("0"));
    Text2->setExponent(m_numbers.writtenExponent());
    // What is typed into the input box is read as a number.
    Text1->setDecimalSeparator(m_numbers.locale().decimalPoint());
    // Shown once the key or click has been handled, so the box is not left mid-event while the
    // message box runs its own event loop.
    connect(
        Text1, &NumberBox::valueAsked, this,
        [this] { showValue(QStringLiteral("Zadáno :"), Zadano); }, Qt::QueuedConnection);
    connect(
        Text2, &NumberBox::valueAsked, this,
        [this] { showValue(QStringLiteral("Výsledek :"), Vysledek); }, Qt::QueuedConnection);
    // The descriptions name the unit, which follows the mode (see apply()).
    Text1->setAccessibleName(QStringLiteral("Zadaná hodnota"));
    Text2->setAccessibleName(QStringLiteral("Výsledek"));

    Command1 = place<PushButton>(this, "Command1", fromTwips(1200, 720, 495, 255));
    Command1->setText(QStringLiteral("<=>"));
    Command1->setAccessibleName(QStringLiteral("Obrátit převod")); // described in apply()
    m_direction = new Announcement(this);
    m_direction->setObjectName(QStringLiteral("direction"));
    connect(Command1, &QPushButton::clicked, this, &Form1::reverseMode);
    Command2 = place<PushButton>(this, "Command2", fromTwips(1800, 720, 975, 255));
    Command2->setText(QStringLiteral("Nápověda"));
    describe(Command2, QStringLiteral("Nápověda"),
             QStringLiteral("Otevře okno o programu, odkud vede cesta k nápovědě"));
    connect(Command2, &QPushButton::clicked, this, &Form1::showAbout);
    Command3 = place<PushButton>(this, "Command3", fromTwips(120, 720, 975, 255));
    Command3->setText(QStringLiteral("Nastavení"));
    describe(Command3, QStringLiteral("Nastavení"),
             QStringLiteral("Otevře okno pro volbu převodu"));
    connect(Command3, &QPushButton::clicked, this, &Form1::showSettings);

    Label1 = place<QLabel>(this, "Label1", fromTwips(1260, 1000, 375, 255));
    Label1->setText(QStringLiteral("QEM"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(ptSans(8.25, true));

    m_lights = {
        place<Light>(this, "Shape5", fromTwips(120, 1080, 615, 135)),
        place<Light>(this, "Shape6", fromTwips(720, 1200, 615, 135)),
        place<Light>(this, "Shape7", fromTwips(1560, 1200, 615, 135)),
        place<Light>(this, "Shape8", fromTwips(2160, 1080, 615, 135)),
    };

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Text1);
    setTabOrder(Text1, Text2);
    Command1->setFocus();
}

void Form1::applyStartupMode()
{
    apply(*select({Category::Teplota, 0}));
}

void Form1::apply(const TitledMode &titled)
{
    // The settings window applies its choice on every tick; writing only what changed keeps
    // that free of allocations and repaints.
    const Mode &mode = *titled.mode;
    if (m_mode != &mode) {
        m_mode = &mode;
        Prevod = mode.code.toString();
        Command1->setAccessibleDescription(
            mode.reverse ? QStringLiteral("Převádí dál opačným směrem, zadané číslo zůstává")
                         : QStringLiteral("Tento převod obrátit nelze, tlačítko nic nedělá"));
    }
    if (Frame1->title() != mode.input.label) {
        Frame1->setTitle(mode.input.label.toString());
        Text1->setAccessibleDescription(QStringLiteral("Číslo k převodu %1").arg(mode.input.words));
    }
    if (Frame2->title() != mode.output.label) {
        Frame2->setTitle(mode.output.label.toString());
        Text2->setAccessibleDescription(
            QStringLiteral("Převedená hodnota %1").arg(mode.output.words));
    }
    if (windowTitle() != titled.title)
        setWindowTitle(titled.title.toString());
}

void Form1::tick()
{
    // The lights run on every tick, whatever the input holds.
    advanceLights();

    const QString input = Text1->text();
    if (!m_attempt || input != m_attempt->input || m_mode != m_attempt->mode) {
        m_attempt = Attempt {input, m_mode, std::nullopt};
        const std::optional<double> value = m_numbers.read(input);
        if (!value)
            return;
        Zadano = *value;
        if (!compute(*m_mode, Zadano, Vysledek, Mezivysledek))
            return;
        m_attempt->result = m_numbers.write(Vysledek);
    }
    if (!m_attempt->result)
        return;
    // Rewriting an unchanged text would clear the user's selection every 10 ms and make the
    // result impossible to copy.
    if (Text2->text() != *m_attempt->result) {
        Text2->setText(*m_attempt->result);
        // setText leaves the cursor at the end, and a long result would show only its last
        // digits: the number is read from its start.
        Text2->setCursorPosition(0);
    }
}

void Form1::reverseMode()
{
    if (const std::optional<TitledMode> reversed = reverse(*m_mode)) {
        apply(*reversed);
        // The focus stays on the button, so a screen reader is told the new direction.
        m_direction->announce(windowTitle());
    }
}

void Form1::showSettings()
{
    if (!m_settings) {
        m_settings = new Form2(this);
        connect(m_settings, &Form2::chosen, this, &Form1::apply);
    }
    m_settings->open();
}

void Form1::showAbout()
{
    if (!m_about)
        m_about = new Form3(this);
    m_about->open();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, and the window is hidden rather than
    // destroyed. On Wayland a close the compositor asks for (the title bar's button) comes in
    // the middle of Qt's handling of its events, and a window destroyed there, or soon after,
    // races Qt's frame thread: "QMutex: destroying locked mutex" in ~QWaylandWindow, and
    // repaints queued before go through a window already gone (Qt 6.4.2). So the close is put
    // off until that handling is over; hidden, the window sends no more frames, and main()
    // ends the program without destroying it.
    event->ignore();
    QMetaObject::invokeMethod(
        this,
        [this] {
            hide();
            if (QGuiApplication::quitOnLastWindowClosed())
                QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

void Form1::showValue(const QString &title, double value)
{
    QMessageBox::information(this, title, m_numbers.write(value));
}

} // namespace Zerudazer
