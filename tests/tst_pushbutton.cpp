/*
 * Checks when a push button answers to the keyboard: a held key gives one click however often it
 * repeats, and Enter with Shift, Ctrl or Alt gives none. QtTest runs each test once for every row
 * its _data slot adds, and each run makes a fresh button, so rows share no state. The first test
 * builds its key events by hand to control the repeat flag and the timestamp; the second sends a
 * single press and release through QTest. Both count clicks with a spy and end by requiring that
 * the button is not left down.
 */
#include "pushbutton.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Zerudazer;

class TestPushButton : public QObject
{
    Q_OBJECT

private slots:
    void heldKeyPressesOnce_data();
    void heldKeyPressesOnce();
    void onlyEnterAlonePresses_data();
    void onlyEnterAlonePresses();
};

void TestPushButton::heldKeyPressesOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("clicks");

    // Events as X11 reaches Qt: "p:T" a press at T ms, "r:T" a release, "ap" and "ar" the
    // press and release of a repeat, as Qt marks them. A repeat that Qt misses comes as a
    // release and a press at one time.
    const QList<std::pair<const char *, const char *>> sequences = {
        {"held", "p:1000 ar ap ar ap ar ap r:2000"},
        {"held, one repeat unmarked", "p:1000 ar ap r:1300 p:1300 ar ap r:2000"},
        {"pressed twice", "p:1000 r:1100 p:1180 r:1300"},
        {"pressed twice by a test, with no time", "p:0 r:0 p:0 r:0"},
    };
    // Matched to the sequences by index, so both lists must keep one order and length. The second
    // sequence releases and presses at 1300 alike, which counts as still held: 1 click. The third
    // has 80 ms between 1100 and 1180: 2 clicks. The last shares one time as well, but 0 stands
    // for no time, so both presses count.
    const QList<int> clicks = {1, 1, 2, 2};
    const QList<std::tuple<const char *, int, Qt::KeyboardModifiers>> keys = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const auto &[name, key, modifiers] : keys) {
        for (qsizetype i = 0; i < sequences.size(); ++i) {
            QTest::addRow("%s %s", name, sequences[i].first)
                << key << modifiers << QString::fromLatin1(sequences[i].second) << clicks[i];
        }
    }
    // The key closed a message box on its press (Qt's boxes take Enter on the press); the
    // rest of it reaches the button under the box.
    QTest::newRow("Return held on from a message box")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "ar ap r:1300 p:1300 ap ar ap r:2000"
        << 0;
}

void TestPushButton::heldKeyPressesOnce()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, events);
    QFETCH(int, clicks);

    PushButton button(QStringLiteral("<=>"));
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    for (const QString &event : events.split(u' ')) {
        const bool repeat = event.startsWith(u'a');
        const bool press = event.contains(u'p');
        QKeyEvent keyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text,
                           repeat);
        // "p:1300" gives 1300; "ar" and "ap" have no colon, so their empty text converts to 0 and
        // they carry no time.
        keyEvent.setTimestamp(event.section(u':', 1).toULong());
        QApplication::sendEvent(&button, &keyEvent);
    }
    QCOMPARE(clicked.count(), clicks);
    QVERIFY(!button.isDown());
}

void TestPushButton::onlyEnterAlonePresses_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::KeyboardModifiers>("releasedWith");
    QTest::addColumn<bool>("presses");

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The keypad modifier alone does not count as a modifier held down, so keypad Enter presses
    // with or without it.
    const QList<std::tuple<const char *, int, Qt::KeyboardModifiers, bool>> keys = {
        {"Return", Qt::Key_Return, none, true},
        {"keypad Enter", Qt::Key_Enter, keypad, true},
        {"keypad Enter, not marked as the keypad's", Qt::Key_Enter, none, true},
        {"Shift+Return", Qt::Key_Return, shift, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false},
        {"Alt+keypad Enter", Qt::Key_Enter, keypad | Qt::AltModifier, false},
    };
    // Qt's push buttons and dialogs take Enter with modifiers too, but in a dialog only.
    for (const bool inDialog : {false, true}) {
        for (const auto &[name, key, modifiers, presses] : keys) {
            QTest::addRow("%s%s", name, inDialog ? ", in a dialog" : "")
                << inDialog << key << modifiers << modifiers << presses;
        }
    }
    // Only the modifiers at the press decide: Shift going down before the release must not lose
    // the click. The cast to int is needed because QtTest checks that a value has exactly its
    // column's type.
    QTest::newRow("Return, released with Shift down")
        << false << int(Qt::Key_Return) << none << shift << true;
}

void TestPushButton::onlyEnterAlonePresses()
{
    QFETCH(bool, inDialog);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::KeyboardModifiers, releasedWith);
    QFETCH(bool, presses);

    QWidget window;
    QDialog dialog;
    // Declared after both possible parents, so it is destroyed first and its parent never tries to
    // delete an object on the stack.
    PushButton button(QStringLiteral("Nápověda"), inDialog ? &dialog : &window);
    button.window()->show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::keyPress(&button, Qt::Key(key), modifiers);
    // Looked at between press and release, as a refused key must not even push the button down for
    // a moment.
    QCOMPARE(button.isDown(), presses);
    QTest::keyRelease(&button, Qt::Key(key), releasedWith);
    QCOMPARE(clicked.count(), presses ? 1 : 0);
    QVERIFY(!button.isDown());
}

QTEST_MAIN(TestPushButton)
#include "tst_pushbutton.moc"
