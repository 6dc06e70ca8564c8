#include "form3.h"

#include "banner.h"
#include "contrast.h"
#include "credits.h"
#include "fonts.h"
#include "form4.h"
#include "link.h"
#include "placement.h"
#include "pushbutton.h"
#include "readwhole.h"
#include "windowsetup.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

namespace Zerudazer {

namespace {

// Whether there is a program to hand an address to, looked for where Qt's own desktop services
// on Linux look (Qt 6.4 to 6.8): xdg-open, the user's DEFAULT_BROWSER or else BROWSER, KDE's
// and GNOME's openers, then four browsers by name.
bool browserFound()
{
    QString chosen = qEnvironmentVariable("DEFAULT_BROWSER");
    if (chosen.isEmpty())
        chosen = qEnvironmentVariable("BROWSER");
    for (const QString &name : {QStringLiteral("xdg-open"), chosen, QStringLiteral("kde-open5"),
                                QStringLiteral("kfmclient"), QStringLiteral("gnome-open"),
                                QStringLiteral("google-chrome"), QStringLiteral("firefox"),
                                QStringLiteral("mozilla"), QStringLiteral("opera")}) {
        if (!name.isEmpty() && !QStandardPaths::findExecutable(name).isEmpty())
            return true;
    }
    return false;
}

} // namespace

Form3::Form3(QWidget *parent)
    : QDialog(nullptr)
    , LitWindow(this, 15, &Form3::tick, aboutWindowLights())
{
    // Before the window joins its owner, where Qt 6.11 makes its accessible interface.
    readWholeOnOpening(this);
    setParent(parent, windowFlags());
    createControls();
    styleLink();
}

void Form3::createControls()
{
    setUpWindow(this, "Form3", {4680, 3120}, QStringLiteral("About"));

    Image1 = place<Banner>(this, "Image1", fromTwips(120, 120, 1020, 2940));
    Image1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Image1->setAlignment(Qt::AlignCenter);

    Label2 = placeLabel(this, "Label2", fromTwips(1200, 120, 2055, 255),
                        Credits::ProductName.toString());
    Label2->setFont(ptSans(9.75, true));
    Label4 = placeLabel(this, "Label4", fromTwips(1200, 840, 3375, 255),
                        QStringLiteral("Vytvořil : ") + Credits::authorCredit());
    Label5 = place<Link>(this, "Label5", fromTwips(1200, 1200, 1695, 255));
    Label5->setTextFormat(Qt::PlainText);
    Label5->setText(Credits::WebAddress.toString().toUpper());
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setAccessibleDescription(QStringLiteral("Otevře webovou stránku výrobce v prohlížeči"));
    connect(Label5, &Link::activated, this, &Form3::openWebPage);

    Frame1 = place<QGroupBox>(this, "Frame1", fromTwips(1200, 1560, 3375, 615));
    Frame1->setTitle(QStringLiteral("Licence"));
    Label3 = placeLabel(Frame1, "Label3", fromTwips(120, 240, 3135, 255),
                        QStringLiteral("%1 – %2").arg(Credits::Copyright, Credits::Licence));

    Command1 = place<PushButton>(this, "Command1", fromTwips(2400, 2160, 975, 255));
    Command1->setText(QStringLiteral("Nápověda"));
    describe(Command1, QStringLiteral("Nápověda"), QStringLiteral("Otevře stránku nápovědy"));
    connect(Command1, &QPushButton::clicked, this, &Form3::showHelp);

    m_lights = {
        place<Light>(this, "Shape1", fromTwips(1200, 2280, 735, 135)),
        place<Light>(this, "Shape2", fromTwips(3840, 2280, 735, 135)),
        place<Light>(this, "Shape3", fromTwips(1920, 2520, 855, 135)),
        place<Light>(this, "Shape4", fromTwips(2880, 2520, 855, 135)),
    };

    Label1 = placeLabel(this, "Label1", fromTwips(1200, 2760, 3375, 255),
                        QStringLiteral("v%1").arg(Credits::Version) + QString(33, u' ')
                            + QStringLiteral("Id.:58403"));
    Label1->setFont(ptSans(9.75, true));

    // Tab leads from the button, where the focus starts, to the link and back.
    setTabOrder(Command1, Label5);
    Command1->setFocus();
}

void Form3::styleLink()
{
    // Auto size, colour, bold, underline, in that order. Auto size keeps the width on the text,
    // so only the text reacts to the mouse; it follows the font once that is complete.
    Label5->adjustSize();
    colourLink();
    QFont font = Label5->font();
    font.setBold(true);
    font.setUnderline(true);
    Label5->setFont(font);
    Label5->adjustSize();
}

void Form3::colourLink()
{
    // Pure blue, which dark palettes would leave nearly unreadable: there it is lightened
    // until it reads (the label is transparent, so the window's background is its own).
    QPalette palette = Label5->palette();
    palette.setColor(QPalette::WindowText,
                     readableOn(QColor(0, 0, 255), this->palette().color(QPalette::Window)));
    Label5->setPalette(palette);
}

void Form3::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colourLink();
}

void Form3::resetControls()
{
    relight();
    Command1->setFocus();
}

void Form3::open()
{
    resetControls();
    QDialog::open();
}

void Form3::openWebPage()
{
    // On Wayland, Qt 6.8 answers that the address is opened before it looks for a browser: it
    // first asks the compositor for an activation token, looks only once that comes and tells
    // of finding none on the terminal alone (Qt 6.8.2; Qt 6.4 looks first). So there the program
    // looks first.
    const bool answersFirst = QGuiApplication::platformName().startsWith(u"wayland");
    if ((!answersFirst || browserFound())
        && QDesktopServices::openUrl(QUrl(Credits::WebUrl.toString())))
        return;
    // With no browser to open it, the user is given the address to type in. Shown once the
    // key, click or screen reader's action that asked has been handled, which a message box's
    // own event loop would otherwise hold up (a screen reader waits for its action's answer).
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMessageBox::information(
                this, QStringLiteral("Webová stránka"),
                QStringLiteral("Adresu %1 se nepodařilo otevřít. Zadejte ji do prohlížeče ručně.")
                    .arg(Credits::WebUrl));
        },
        Qt::QueuedConnection);
}

void Form3::showHelp()
{
    if (!m_help)
        m_help = new Form4(this);
    m_help->open();
}

void Form3::tick()
{
    advanceLights();
}

} // namespace Zerudazer
