#include "contrast.h"
#include "credits.h"
#include "fixtures.h"
#include "form3.h"
#include "form4.h"
#include "light.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cmath>

using namespace Zerudazer;

namespace {

// Stands in for the browser: records what the desktop was asked to open.
class UrlReceiver : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};

// How the link is activated: by the mouse, the keyboard or a screen reader.
enum class Activation { Click, Enter, PressAction };

} // namespace

class TestForm3 : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contents();
    void tabLeadsToTheLink();
    void linkKeys_data();
    void linkKeys();
    void linkStyle();
    void linkReadableOnEveryPalette_data();
    void linkReadableOnEveryPalette();
    void bannerSharpAtEveryRatio_data();
    void bannerSharpAtEveryRatio();
    void linkClick_data();
    void linkClick();
    void linkDoubleClickOpensOnce();
    void linkPressAction();
    void linkWithoutBrowser_data();
    void linkWithoutBrowser();
    void lightPattern();
    void ticksOnTwoBeatsInThree();
    void helpOpensOverAbout();

private:
    template<typename T> T *control(const char *name) const { return controlOf<T>(about, name); }
    // "1111" when all four lights are lit, "0011" when Shape1 and Shape2 are dark.
    QString lightStates() const;

    Form3 *about = nullptr;
    UrlReceiver browser;
};

void TestForm3::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

void TestForm3::init()
{
    QDesktopServices::setUrlHandler(QUrl(Credits::WebUrl.toString()).scheme(), &browser, "openUrl");
    about = openFromMainWindow<Form3>("Command2");
    QVERIFY(about);
}

void TestForm3::cleanup()
{
    about = nullptr;
    form.reset();

    QDesktopServices::unsetUrlHandler(QUrl(Credits::WebUrl.toString()).scheme());
    browser.opened.clear();
}

QString TestForm3::lightStates() const
{
    QString states;
    for (const char *name : {"Shape1", "Shape2", "Shape3", "Shape4"})
        states += control<Light>(name)->isLit() ? u'1' : u'0';
    return states;
}

void TestForm3::contents()
{
    QCOMPARE(control<QLabel>("Label2")->text(), "QEM Zerudazer");
    QCOMPARE(control<QLabel>("Label4")->text(),
             QString("Vytvořil : %1, %2").arg(Credits::Author, Credits::Contact));
    QCOMPARE(control<QLabel>("Label5")->text(), Credits::WebAddress.toString().toUpper());
    QCOMPARE(control<QGroupBox>("Frame1")->title(), "Licence");
    auto *label3 = control<QLabel>("Label3");
    QCOMPARE(label3->parentWidget(), control<QGroupBox>("Frame1"));
    QVERIFY(label3->text().startsWith(Credits::Copyright));
    QVERIFY(label3->text().endsWith(Credits::Licence));
    QCOMPARE(control<QPushButton>("Command1")->text(), "Nápověda");
    QCOMPARE(control<QLabel>("Label1")->text(),
             QString("v%1").arg(Credits::Version) + QString(33, ' ') + "Id.:58403");

    for (const char *name : {"Label1", "Label2"}) {
        const QFont font = control<QLabel>(name)->font();
        QCOMPARE(font.pointSizeF(), 9.75);
        QVERIFY(font.bold());
    }

    // The banner fills its sunken picture box exactly.
    auto *image1 = control<QLabel>("Image1");
    QCOMPARE(image1->geometry(), QRect(8, 8, 68, 196));
    QCOMPARE(image1->pixmap().size(), QSize(64, 192));
    QCOMPARE(image1->contentsRect().size(), QSize(64, 192));
}

void TestForm3::tabLeadsToTheLink()
{
    auto *command1 = control<QPushButton>("Command1");
    auto *label5 = control<QLabel>("Label5");
    about->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), about);
    QCOMPARE(about->focusWidget(), command1);
    const QImage unfocused = label5->grab().toImage();
    QTest::keyClick(command1, Qt::Key_Tab);
    QCOMPARE(about->focusWidget(), label5);
    // The focus shows, as on a button.
    QVERIFY(label5->grab().toImage() != unfocused);
    QTest::keyClick(label5, Qt::Key_Tab);
    QCOMPARE(about->focusWidget(), command1);
    QTest::keyClick(command1, Qt::Key_Backtab);
    QCOMPARE(about->focusWidget(), label5);
    QTest::keyClick(label5, Qt::Key_Backtab);
    QCOMPARE(about->focusWidget(), command1);

    // A click opens the page and leaves the focus where it was.
    QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {},
                      label5->mapTo(about, label5->rect().center()));
    QCOMPARE(browser.opened.size(), 1);
    QCOMPARE(about->focusWidget(), command1);
    for (const QWidget *child : about->findChildren<QWidget *>()) {
        if (child != command1)
            QCOMPARE(child->focusPolicy(), child == label5 ? Qt::TabFocus : Qt::NoFocus);
    }
}

void TestForm3::linkKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("atTheRelease"); // pressed at the very time of the release before
    QTest::addColumn<bool>("opens");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << false << false << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << false << false << true;
    QTest::newRow("keypad Enter, not marked as the keypad's")
        << int(Qt::Key_Enter) << none << false << false << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << false << false << true;
    QTest::newRow("Enter held") << int(Qt::Key_Return) << none << true << false << false;
    QTest::newRow("Enter held, told as a new press")
        << int(Qt::Key_Return) << none << false << true << false;
    QTest::newRow("keypad Enter held, told as a new press")
        << int(Qt::Key_Enter) << keypad << false << true << false;
    QTest::newRow("Space held, told as a new press")
        << int(Qt::Key_Space) << none << false << true << false;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << false << false << false;
    QTest::newRow("Shift+keypad Enter")
        << int(Qt::Key_Enter) << (keypad | Qt::ShiftModifier) << false << false << false;
    QTest::newRow("a letter") << int(Qt::Key_A) << none << false << false << false;
}

void TestForm3::linkKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, atTheRelease);
    QFETCH(bool, opens);

    auto *label5 = control<QLabel>("Label5");
    QTest::keyClick(control<QPushButton>("Command1"), Qt::Key_Tab);
    QCOMPARE(about->focusWidget(), label5);
    sendKey(label5, key, modifiers, autoRepeat, atTheRelease);

    const QList<QUrl> expected = opens ? QList {QUrl(Credits::WebUrl.toString())} : QList<QUrl> {};
    QCOMPARE(browser.opened, expected);
    // Enter on the link is the link's: the button does not open the help window too.
    QCOMPARE(QApplication::activeModalWidget(), about);
    QVERIFY(!about->findChild<Form4 *>());
}

void TestForm3::linkStyle()
{
    auto *label5 = control<QLabel>("Label5");
    QCOMPARE(label5->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(label5->font().bold());
    QVERIFY(label5->font().underline());
    QCOMPARE(label5->cursor().shape(), Qt::PointingHandCursor);

    // Sized to the bold, underlined text, from the layout's top-left corner.
    QCOMPARE(label5->pos(), QPoint(80, 80));
    QCOMPARE(label5->size(), label5->sizeHint());
    QVERIFY(label5->width() >= label5->fontMetrics().horizontalAdvance(label5->text()));

    // The blue text is what is painted.
    const QImage image = label5->grab().toImage();
    bool blue = false;
    for (int y = 0; y < image.height() && !blue; ++y) {
        for (int x = 0; x < image.width() && !blue; ++x)
            blue = image.pixelColor(x, y) == QColor(0, 0, 255);
    }
    QVERIFY(blue);
}

void TestForm3::linkReadableOnEveryPalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<bool>("blue");

    // The window backgrounds of common schemes; pure blue stays wherever it reads.
    QTest::newRow("white") << QColor(255, 255, 255) << true;
    QTest::newRow("Fusion's light grey") << QColor(239, 239, 239) << true;
    QTest::newRow("light grey") << QColor(190, 190, 190) << true;
    QTest::newRow("mid grey") << QColor(128, 128, 128) << false;
    QTest::newRow("Adwaita-Dark") << QColor(53, 53, 53) << false;
    QTest::newRow("Breeze Dark") << QColor(32, 35, 38) << false;
    QTest::newRow("dark blue") << QColor(0, 0, 96) << false;
    QTest::newRow("high-contrast black") << QColor(0, 0, 0) << false;
}

// The palette changes while the window is open, as on a desktop's theme switch (set on the
// window itself: Qt spreads an application palette from its event loop, which a test lacks).
void TestForm3::linkReadableOnEveryPalette()
{
    QFETCH(QColor, window);
    QFETCH(bool, blue);

    QPalette palette = about->palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText,
                     contrast(window, Qt::white) > 4.5 ? Qt::white : Qt::black);
    about->setPalette(palette);

    auto *label5 = control<QLabel>("Label5");
    QCOMPARE(about->palette().color(QPalette::Window), window);
    const QColor link = label5->palette().color(QPalette::WindowText);
    QVERIFY2(contrast(link, window) >= 4.5, qPrintable(link.name()));
    if (blue)
        QCOMPARE(link, QColor(0, 0, 255));
    else
        QVERIFY(link.blue() > link.red() && link.blue() > link.green()); // still a blue

    // Painted so, on the window's background.
    const QImage image = about->grab(label5->geometry()).toImage();
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; ++y) {
        for (int x = 0; x < image.width() && !painted; ++x)
            painted = image.pixelColor(x, y) == link;
    }
    QVERIFY(painted);
    QCOMPARE(image.pixelColor(0, 0), window);
}

void TestForm3::bannerSharpAtEveryRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("render");

    // Each as the build renders the SVG for it; ratios in between are drawn from the next
    // larger render, scaled down.
    for (const auto &[ratio, render] :
         {std::pair {1.0, "100"}, {1.25, "125"}, {1.5, "150"}, {1.75, "175"}, {2.0, "200"}}) {
        QTest::addRow("%g", ratio) << ratio << QString(":/banner/%1.png").arg(render);
    }
}

void TestForm3::bannerSharpAtEveryRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, render);

    auto *image1 = control<QLabel>("Image1");
    QImage painted((QSizeF(image1->size()) * ratio).toSize(), QImage::Format_RGB32);
    painted.setDevicePixelRatio(ratio);
    painted.fill(Qt::white);
    image1->render(&painted);
    const QImage expected = QImage(render).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.size(), (QSizeF(64, 192) * ratio).toSize());

    // Pixel for pixel the render for this ratio, inside the sunken frame.
    const qreal inset = image1->contentsRect().left() * ratio;
    bool found = false;
    for (const int at : {int(std::floor(inset)), int(std::ceil(inset))}) {
        found = found || painted.copy(QRect(QPoint(at, at), expected.size())) == expected;
    }
    QVERIFY2(found, qPrintable(render));
}

void TestForm3::linkClick_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedOnLabel");
    QTest::addColumn<bool>("opens");

    QTest::newRow("left click on the link") << "Label5" << Qt::LeftButton << true << true;
    QTest::newRow("right click on the link") << "Label5" << Qt::RightButton << true << false;
    QTest::newRow("released off the link") << "Label5" << Qt::LeftButton << false << false;
    QTest::newRow("click on the credit") << "Label4" << Qt::LeftButton << true << false;
}

void TestForm3::linkClick()
{
    QFETCH(QString, label);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedOnLabel);
    QFETCH(bool, opens);

    auto *target = control<QLabel>(qPrintable(label));
    const QPoint centre = target->rect().center();
    QTest::mousePress(target, button, {}, centre);
    QTest::mouseRelease(target, button, {}, releasedOnLabel ? centre : QPoint(-10, centre.y()));

    const QList<QUrl> expected = opens ? QList {QUrl(Credits::WebUrl.toString())} : QList<QUrl> {};
    QCOMPARE(browser.opened, expected);
    // The window stays as it was.
    QVERIFY(about->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), about);
}

void TestForm3::linkDoubleClickOpensOnce()
{
    // Through the window, so that Qt makes the double-click out of two clicks as it does for
    // the mouse.
    auto *label5 = control<QLabel>("Label5");
    const QPoint centre = label5->mapTo(about, label5->rect().center());
    QTest::mouseDClick(about->windowHandle(), Qt::LeftButton, {}, centre);
    QCOMPARE(browser.opened, QList {QUrl(Credits::WebUrl.toString())});
    // A click after it is a click of its own.
    QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, centre + QPoint(4, 0), 1000);
    QCOMPARE(browser.opened.size(), 2);
}

void TestForm3::linkPressAction()
{
    // A screen reader reaches the link, which Tab also reaches, and presses it.
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(control<QLabel>("Label5"));
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), Credits::WebAddress.toString().toUpper());
    QCOMPARE(link->text(QAccessible::Description), "Otevře webovou stránku výrobce v prohlížeči");
    QVERIFY(link->state().focusable);
    QAccessibleActionInterface *actions = link->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(browser.opened, QList {QUrl(Credits::WebUrl.toString())});
    QCOMPARE(QApplication::activeModalWidget(), about);
    QCOMPARE(about->focusWidget(), control<QPushButton>("Command1"));
}

void TestForm3::linkWithoutBrowser_data()
{
    QTest::addColumn<Activation>("activation");

    QTest::newRow("click") << Activation::Click;
    QTest::newRow("Enter") << Activation::Enter;
    QTest::newRow("a screen reader's press") << Activation::PressAction;
}

// With nothing to open the page in (no handler, and the offscreen platform opens no address),
// the user is told the address to type it in by hand; the About window stays usable.
void TestForm3::linkWithoutBrowser()
{
    QFETCH(Activation, activation);

    QDesktopServices::unsetUrlHandler(QUrl(Credits::WebUrl.toString()).scheme());
    auto *label5 = control<QLabel>("Label5");
    const MessageBoxWatcher boxes;
    switch (activation) {
    case Activation::Click:
        QTest::mouseClick(label5, Qt::LeftButton);
        break;
    case Activation::Enter:
        label5->setFocus();
        QTest::keyClick(label5, Qt::Key_Return);
        break;
    case Activation::PressAction:
        QAccessible::queryAccessibleInterface(label5)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        break;
    }
    // The box waits for the event or the action to be answered: its own event loop would hold
    // up a screen reader waiting for its action's answer.
    QCOMPARE(boxes.seen.size(), 0);
    QTRY_COMPARE(boxes.seen.size(), 1);
    const MessageBoxSeen shown = boxes.seen.first();
    QCOMPARE(shown.title, "Webová stránka");
    QCOMPARE(shown.text,
             QStringLiteral("Adresu %1 se nepodařilo otevřít. Zadejte ji do "
                            "prohlížeče ručně.")
                 .arg(Credits::WebUrl));
    QCOMPARE(shown.icon, QMessageBox::Information);
    QTRY_COMPARE(QApplication::activeModalWidget(), about);
    QVERIFY(browser.opened.isEmpty());

    // Usable still: its button opens the help window.
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    QTRY_VERIFY(about->findChild<Form4 *>() && about->findChild<Form4 *>()->isVisible());
}

void TestForm3::lightPattern()
{
    about->close(); // no timer runs the count on while the test drives it
    about->Citac = 0;

    // Two whole cycles: the outer pair is dark on ticks 5 to 14, the inner pair on 20 to 29.
    for (int tick = 1; tick <= 60; ++tick) {
        about->tick();
        const int cycleTick = (tick - 1) % 30 + 1;
        const bool outerLit = cycleTick < 5 || cycleTick > 14;
        const bool innerLit = cycleTick < 20 || cycleTick > 29;
        QString expected;
        expected += outerLit ? "11" : "00";
        expected += innerLit ? "11" : "00";
        QCOMPARE(lightStates(), expected);
        QCOMPARE(about->Citac, float(tick % 30));
    }
}

void TestForm3::ticksOnTwoBeatsInThree()
{
    // The 15 ms timer on the 10 ms heartbeat: a whole cycle of the About window's 30 ticks
    // takes 45 beats, as long as one of the main window's.
    QTRY_VERIFY(timerOf(about)->isActive());
    about->Citac = 0;
    form->Citac = 0;
    // Ticks at beats 2, 3, 5, 6, ... from a fresh start.
    timerOf(about)->start();
    QString ticked;
    for (int beat = 1; beat <= 45; ++beat) {
        const float before = about->Citac;
        WindowTimer::beat();
        ticked += about->Citac != before ? u'1' : u'0';
    }
    QCOMPARE(ticked, QString("011").repeated(15));
    QCOMPARE(about->Citac, 0.0f);
    QCOMPARE(form->Citac, 0.0f);
    QCOMPARE(lightStates(), "1111");
}

void TestForm3::helpOpensOverAbout()
{
    auto *help = openWith<Form4>(about, "Command1");
    QVERIFY(help);
    QVERIFY(help->isModal());
    QCOMPARE(QApplication::activeModalWidget(), help);

    // The About window takes no input meanwhile (the click goes the way a real one does, so
    // that modality applies), but its lights run on.
    auto *label5 = control<QLabel>("Label5");
    QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {},
                      label5->mapTo(about, label5->rect().center()));
    QVERIFY(browser.opened.isEmpty());
    const float citac = about->Citac;
    QTRY_VERIFY(about->Citac != citac);

    help->close();
    QVERIFY(!help->isVisible());
    QVERIFY(about->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), about);
    const float after = about->Citac;
    QTRY_VERIFY(about->Citac != after);
    // And it takes input again.
    QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {},
                      label5->mapTo(about, label5->rect().center()));
    QCOMPARE(browser.opened.size(), 1);
}

QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
