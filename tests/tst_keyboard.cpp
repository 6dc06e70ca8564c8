#include "fixtures.h"
#include "form2.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Zerudazer;

// The program used from the keyboard alone: the tab stops, the arrows, Escape and Enter, and
// the keypad's decimal key.
class TestKeyboard : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsByKeyboardAlone();
    void escapeLeavesTheMainWindowOpen();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterClosingAMessageBoxPressesNothingElse();
    void keypadDecimalKey_data();
    void keypadDecimalKey();
    void enterShowsTheValue_data();
    void enterShowsTheValue();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();

private:
    QString focused() const
    {
        const QWidget *widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    }

    // One of the windows, opened from the main window as a person opens it.
    QWidget *reach(const QString &window);
    // The window that takes the keys: the modal window or box on top, else the main window.
    QWidget *keyboardWindow() const;
};

void TestKeyboard::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // As under a screen reader: Qt then makes accessible interfaces as widgets are made.
    QAccessible::setActive(true);
}

void TestKeyboard::init()
{
    QVERIFY(showMainWindow());
}

void TestKeyboard::cleanup()
{
    closeMainWindow();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

void TestKeyboard::settingsByKeyboardAlone()
{
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // A failed check ends only the lambda, so the test asks after each call whether one did.
    const auto open = [&] {
        press(Qt::Key_Space);
        auto *form2 = form->findChild<Form2 *>();
        QVERIFY(form2);
        QTRY_VERIFY(form2->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), form2->findChild<QRadioButton *>("Option4"));
        form2->tick();
    };

    // From the reverse button to "Nastavení", which opens the settings window.
    QCOMPARE(focused(), "Command1");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "Command3");
    open();
    if (QTest::currentTestFailed())
        return;
    auto *form2 = form->findChild<Form2 *>();

    // One tab stop for each group, at its chosen button; the speed frame is disabled.
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        order << focused();
    }
    QCOMPARE(order, QStringList({"Option1", "Command1", "Option4"}));

    // The arrows choose within a group; the next tick puts the choice in force.
    press(Qt::Key_Tab);
    press(Qt::Key_Down);
    QCOMPARE(focused(), "Option2");
    form2->tick();
    QCOMPARE(form->Prevod, "TeplotaCK");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    QCOMPARE(focused(), "Option5");
    form2->tick();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "Option6");
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(focused(), "Option8");
    form2->tick();
    QCOMPARE(form->Prevod, "RychlostZVUK");
    order.clear();
    for (int i = 0; i < 2; ++i) {
        press(Qt::Key_Tab);
        order << focused();
    }
    QCOMPARE(order, QStringList({"Command2", "Option5"}));

    press(Qt::Key_Escape);
    QTRY_VERIFY(!form2->isVisible());
    QCOMPARE(form->Prevod, "RychlostZVUK");
    QVERIFY(form->isVisible());

    // Opened again, the window starts from its layout, tab stops included. The offscreen
    // platform has no window manager to hand the activation back.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(focused(), "Command3");
    open();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form->Prevod, "TeplotaCF");
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "Option1");
    press(Qt::Key_Escape);
    QTRY_VERIFY(!form2->isVisible());
}
void TestKeyboard::escapeLeavesTheMainWindowOpen()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(text("Text1"), Qt::Key_Escape);
    QVERIFY(form->isVisible());
}
void TestKeyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("opens");

    // The title of the window the button opens, or the main window's when that is retitled.
    const auto row = [](const char *tag, const char *window, const char *button, bool keypad,
                        const char *opens) {
        QTest::newRow(tag) << window << button << int(keypad ? Qt::Key_Enter : Qt::Key_Return)
                           << Qt::KeyboardModifiers(keypad ? Qt::KeypadModifier : Qt::NoModifier)
                           << opens;
    };
    row("Return on Nastavení", "Form1", "Command3", false, "QEM zerudazer - nastavení");
    row("keypad Enter on Nastavení", "Form1", "Command3", true, "QEM zerudazer - nastavení");
    row("Return on Nápověda", "Form1", "Command2", false, "About");
    row("keypad Enter on <=>", "Form1", "Command1", true, "QEM - Teplota °F=>°C");
    row("Return on the temperature help", "Form2", "Command1", false, "Nápověda - Teplota");
    row("keypad Enter on the About window's Nápověda", "Form3", "Command1", true, "Nápověda");
}
void TestKeyboard::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, opens);

    QWidget *owner = form.get();
    if (window != u"Form1") {
        owner = openWith(form.get(), window == u"Form2" ? "Command3" : "Command2");
        QVERIFY(owner);
        QCOMPARE(owner->objectName(), window);
        if (auto *form2 = qobject_cast<Form2 *>(owner))
            form2->tick(); // enables the frame of the help button
    }
    auto *target = owner->findChild<QPushButton *>(button);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QSignalSpy clicked(target, &QPushButton::clicked);

    const MessageBoxWatcher boxes([](QMessageBox *box) { box->done(QMessageBox::Ok); });
    const auto shown = [&] {
        if (!boxes.seen.isEmpty())
            return boxes.seen.first().title;
        QWidget *modal = QApplication::activeModalWidget();
        return modal && modal != owner ? modal->windowTitle() : form->windowTitle();
    };

    // Down while held, however long the key repeats; pressed on release.
    QTest::keyPress(target, Qt::Key(key), modifiers);
    QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
    QApplication::sendEvent(target, &repeat);
    QVERIFY(target->isDown());
    QCOMPARE(clicked.count(), 0);
    QTest::keyRelease(target, Qt::Key(key), modifiers);
    QTRY_COMPARE(shown(), opens);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!target->isDown());
}
void TestKeyboard::enterClosingAMessageBoxPressesNothingElse()
{
    auto *form2 = openWith<Form2>(form.get(), "Command3");
    QVERIFY(form2);
    form2->tick();
    auto *help = form2->findChild<QPushButton *>("Command1");
    help->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), help);

    // Return opens the help; in the message box it presses OK as Qt has it, on the press. The
    // key's release then comes to the help button again, which must not open it once more.
    const MessageBoxWatcher boxes([](QMessageBox *box) { QTest::keyPress(box, Qt::Key_Return); });
    QTest::keyClick(help, Qt::Key_Return);
    QCOMPARE(boxes.titles(), QStringList {"Nápověda - Teplota"});
    QCOMPARE(QApplication::activeModalWidget(), form2);
    QTest::keyRelease(help, Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(boxes.seen.size(), 1);
}
void TestKeyboard::keypadDecimalKey_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");

    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("Czech, keypad full stop") << czech << int(Qt::Key_Period) << true << "2,5"
                                             << "36,5";
    QTest::newRow("Czech, keypad comma") << czech << int(Qt::Key_Comma) << true << "2,5"
                                         << "36,5";
    // The main keyboard's keys type what they show.
    // ... and 2.5 is no number under Czech settings, so the result box keeps its 0.
    QTest::newRow("Czech, full stop") << czech << int(Qt::Key_Period) << false << "2.5"
                                      << "0";
    QTest::newRow("English, keypad full stop") << english << int(Qt::Key_Period) << true << "2.5"
                                               << "36.5";
}
void TestKeyboard::keypadDecimalKey()
{
    QFETCH(QLocale, locale);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, typed);
    QFETCH(QString, result);

    QLocale::setDefault(locale);
    form = std::make_unique<Form1>();
    QLineEdit *text1 = text("Text1");
    text1->clear();
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(text1, Qt::Key_2, modifiers);
    QTest::keyClick(text1, Qt::Key(key), modifiers);
    QTest::keyClick(text1, Qt::Key_5, modifiers);
    QCOMPARE(text1->text(), typed);
    form->tick();
    QCOMPARE(text("Text2")->text(), result);
}
void TestKeyboard::enterShowsTheValue_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("atTheRelease"); // pressed at the very time of the release before
    QTest::addColumn<QString>("shown"); // the pop-up's title and message, or nothing

    const Qt::KeyboardModifiers none;
    QTest::newRow("Enter, input") << "Text1" << int(Qt::Key_Return) << none << false << false
                                  << "Zadáno : 100";
    QTest::newRow("Enter, result")
        << "Text2" << int(Qt::Key_Return) << none << false << false << "Výsledek : 212";
    QTest::newRow("keypad Enter") << "Text2" << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << false
                                  << "Výsledek : 212";
    QTest::newRow("keypad Enter, not marked as the keypad's")
        << "Text1" << int(Qt::Key_Enter) << none << false << false << "Zadáno : 100";
    QTest::newRow("Enter held") << "Text1" << int(Qt::Key_Return) << none << true << false << "";
    QTest::newRow("Enter held, told as a new press")
        << "Text1" << int(Qt::Key_Return) << none << false << true << "";
    QTest::newRow("Shift+Enter") << "Text1" << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << false
                                 << "";
    QTest::newRow("Ctrl+keypad Enter")
        << "Text2" << int(Qt::Key_Enter) << (Qt::KeypadModifier | Qt::ControlModifier) << false
        << false << "";
}
void TestKeyboard::enterShowsTheValue()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, atTheRelease);
    QFETCH(QString, shown);

    text("Text1")->setText("100");
    form->tick();
    QLineEdit *edit = text(qPrintable(box));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    const MessageBoxWatcher boxes;
    const auto said = [&] {
        QStringList lines;
        for (const MessageBoxSeen &box : boxes.seen)
            lines << box.title + " " + box.text;
        return lines;
    };
    sendKey(edit, key, modifiers, autoRepeat, atTheRelease);
    if (shown.isEmpty()) {
        QTest::qWait(0);
        QCOMPARE(said(), QStringList());
    } else {
        QTRY_COMPARE(said(), QStringList {shown});
    }
    // The box's text is as it was, and a new Enter opens the pop-up again.
    QCOMPARE(text("Text1")->text(), "100");
    if (!shown.isEmpty()) {
        QTest::keyClick(edit, Qt::Key(key), modifiers);
        QTRY_COMPARE(boxes.seen.size(), 2);
    }
}
QWidget *TestKeyboard::reach(const QString &window)
{
    if (window == u"Form1")
        return form.get();
    if (window == u"Form2") {
        auto *form2 = openWith<Form2>(form.get(), "Command3");
        if (form2)
            form2->tick(); // enables the frame of the temperature help
        return form2;
    }
    QWidget *about = openWith(form.get(), "Command2");
    return window == u"Form3" || !about ? about : openWith(about, "Command1");
}

QWidget *TestKeyboard::keyboardWindow() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal : form.get();
}

void TestKeyboard::heldKeyActsOnce_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // the one the key goes down on; none for the window
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onRelease"); // whether the control acts on the release
    QTest::addColumn<QString>("held"); // the title of the window that takes the rest of the key
    QTest::addColumn<QString>("then"); // where the keys go after a new press of the key

    const QString main = "QEM - Teplota °C=>°F";
    const QString settings = "QEM zerudazer - nastavení";
    const QString noBrowser = "Webová stránka";
    const auto row = [](const char *tag, const char *window, const char *control, int key,
                        bool onRelease, const QString &held, const QString &then) {
        QTest::newRow(tag) << window << control << key << onRelease << held << then;
    };
    // A new Enter or Space closes a message box, and one on the About window's focused
    // "Nápověda" opens the help window; a new Escape closes the window that has the keys.
    row("Enter in the input box", "Form1", "Text1", Qt::Key_Return, false, "Zadáno :", main);
    row("Enter in the result box", "Form1", "Text2", Qt::Key_Return, false, "Výsledek :", main);
    row("Enter on Nápověda", "Form1", "Command2", Qt::Key_Return, true, "About", "Nápověda");
    row("Space on Nápověda", "Form1", "Command2", Qt::Key_Space, true, "About", "Nápověda");
    row("Enter on Nastavení", "Form1", "Command3", Qt::Key_Return, true, settings, settings);
    row("Enter on the temperature help", "Form2", "Command1", Qt::Key_Return, true,
        "Nápověda - Teplota", settings);
    row("Space on the temperature help", "Form2", "Command1", Qt::Key_Space, true,
        "Nápověda - Teplota", settings);
    row("Enter on the About window's Nápověda", "Form3", "Command1", Qt::Key_Return, true,
        "Nápověda", "Nápověda");
    row("Enter on the link, with no browser", "Form3", "Label5", Qt::Key_Return, false, noBrowser,
        "About");
    row("Space on the link, with no browser", "Form3", "Label5", Qt::Key_Space, false, noBrowser,
        "About");
    row("Escape on the help window", "Form4", "", Qt::Key_Escape, false, "About", main);
}

// A key held down acts once: its repeats do nothing in the window or box it opened, nor in the
// window under the one it closed. A new press acts there as ever.
void TestKeyboard::heldKeyActsOnce()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, onRelease);
    QFETCH(QString, held);
    QFETCH(QString, then);

    QWidget *owner = reach(window);
    QVERIFY(owner);
    if (!control.isEmpty())
        controlOf<QWidget>(owner, qPrintable(control))->setFocus();
    const QWidget *start = keyboardWindow();
    QCOMPARE(start, owner);

    // Each event goes where the keys go at that moment, stamped as the window system stamps a
    // key held down from 1000 ms: Qt marks most repeats as such, and under X11 takes some for a
    // release and a new press of the same time.
    const auto send = [&](QEvent::Type type, bool autoRepeat, quint64 time) {
        QWidget *to = keyboardWindow()->focusWidget();
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(time);
        QApplication::sendEvent(to ? to : keyboardWindow(), &event);
    };
    QString heldShows;
    QString thenShows;
    bool started = false;
    bool finished = false;
    // The rest of the key, where the window or box it opened, or the window under the one it
    // closed, has the keys; then a new press.
    const auto rest = [&] {
        started = true;
        if (!onRelease) {
            send(QEvent::KeyRelease, true, 1100);
            send(QEvent::KeyPress, true, 1100);
            send(QEvent::KeyRelease, false, 1300);
        }
        send(QEvent::KeyPress, false, 1300);
        send(QEvent::KeyRelease, true, 1400);
        send(QEvent::KeyPress, true, 1400);
        send(QEvent::KeyRelease, false, 2000);
        heldShows = keyboardWindow()->windowTitle();
        send(QEvent::KeyPress, false, 3000);
        send(QEvent::KeyRelease, false, 3080);
        thenShows = keyboardWindow()->windowTitle();
        finished = true;
    };
    // A message box waits in an event loop of its own: the rest is sent from there, once its
    // button has the focus, by a timer of its own (Qt fires no timer again inside its own
    // handler, the watcher's included). Any other box, or the same left open, is closed, so that
    // the test goes on to tell what went wrong.
    QPointer<QMessageBox> heldIn;
    const MessageBoxWatcher boxes([&](QMessageBox *box) {
        if (!started && box->focusWidget()) {
            started = true;
            heldIn = box;
            QTimer::singleShot(0, box, rest);
        } else if (started && (finished || box != heldIn)) {
            box->done(QMessageBox::Ok);
        }
    });

    send(QEvent::KeyPress, false, 1000);
    if (onRelease) {
        send(QEvent::KeyRelease, true, 1100);
        send(QEvent::KeyPress, true, 1100);
        // The release taken for a new press is the control's, which acts on it.
        send(QEvent::KeyRelease, false, 1300);
    }
    QTRY_VERIFY(started || keyboardWindow() != start);
    if (!started)
        rest();
    QTRY_VERIFY(finished);
    QCOMPARE(heldShows, held);
    QCOMPARE(thenShows, then);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
