/*
 * Drives the converter's main window as a user would and checks what it shows and stores. Qt Test
 * calls init() and cleanup() around each test function and each data row, so every case starts
 * from a new window with 0 in Text1. Most cases put text in Text1, call form->tick() to convert it
 * at once, then read Text2 and the stored Prevod, Zadano and Vysledek. The window's own timer
 * ticks too whenever events are processed, so QTRY checks can wait for it, and a test that counts
 * paints stops it first.
 */
#include "fixtures.h"
#include "light.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>

using namespace Zerudazer;

// The window lives in the base class's form, and no state of its own is kept here, so cases can't
// leak into each other.
class TestForm1 : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startup();
    void typingConverts_data();
    void typingConverts();
    void failedReadKeepsResult();
    void faultKeepsResultAndStoresFaultyValue();
    void resultBoxIsRewritten();
    void resultShowsItsStart();
    void longNumberReadsAsItself_data();
    void longNumberReadsAsItself();
    void returningToEarlierInput_data();
    void returningToEarlierInput();
    void lightsRunOnAnyInput();
    void lightRepaintsAlone();
    void selectionSurvivesTicks();
    void reverseButton();
    void reverseDoesNothingForSpeedOfSound();
    void popUps_data();
    void popUps();
    // Qt Test runs the slots in the order they are declared, so new tests are declared above this
    // one.
    void closeIsPutOff();
};

void TestForm1::initTestCase()
{
    // Expected texts below use a decimal comma, as in "36,5". The default locale has to be set
    // before init() makes the first window.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

void TestForm1::init()
{
    // When this check fails, Qt Test skips the test function, so the tests can use form without
    // checking it.
    QVERIFY(showMainWindow());
}

void TestForm1::cleanup()
{
    // Runs after a failed check too, as that returns only from the test function. The next case
    // never meets an old window.
    form.reset();
}

void TestForm1::startup()
{
    QCOMPARE(form->windowTitle(), "QEM - Teplota °C=>°F");
    QCOMPARE(frameTitle("Frame1"), "°C");
    QCOMPARE(frameTitle("Frame2"), "°F");
    QCOMPARE(form->Prevod, "TeplotaCF");
    QCOMPARE(text("Text1")->text(), "0");
    QCOMPARE(form->size(), QSize(193, 96));
    // The Tab walk below starts from this button, which is why it stands last in the expected
    // order.
    QCOMPARE(QApplication::focusWidget(), form->findChild<QPushButton *>("Command1"));

    // 0 °C gives 0 × 1.8 + 32 = 32 °F.
    form->tick();
    QCOMPARE(text("Text2")->text(), "32");

    // Tab walks the buttons first, then the two boxes.
    const QStringList expected = {"Command2", "Command3", "Text1", "Text2", "Command1"};
    QStringList order;
    for (int i = 0; i < expected.size(); ++i) {
        // Each key goes to whatever holds the focus by then, so the names follow the real chain.
        // The fifth press returning to Command1 shows that the cycle holds nothing else.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, expected);
}

// Worked out: 2,5 × 1.8 + 32 = 36,5 and 12 × 1.8 + 32 = 53,6. At -40 both scales read the same.
void TestForm1::typingConverts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    QTest::newRow("100") << "100"
                         << "212";
    QTest::newRow("2,5") << "2,5"
                         << "36,5";
    QTest::newRow("blanks around 12") << " 12 "
                                      << "53,6";
    QTest::newRow("-40") << "-40"
                         << "-40";
}

void TestForm1::typingConverts()
{
    QFETCH(QString, input);
    QFETCH(QString, result);

    QLineEdit *text1 = text("Text1");
    // The box opens with 0 in it, which would otherwise mix with the typed characters.
    text1->clear();
    QTest::keyClicks(text1, input);
    form->tick();
    QCOMPARE(text("Text2")->text(), result);
    // The timer does the same without help.
    text("Text2")->setText("x");
    QTRY_COMPARE(text("Text2")->text(), result);
}

void TestForm1::failedReadKeepsResult()
{
    text("Text1")->setText("100");
    form->tick();
    QCOMPARE(text("Text2")->text(), "212");

    // The five inputs follow one another without going back to 100, so text and both stored values
    // must outlast them all. 1E400 is well formed but beyond a double, whose limit is about
    // 1.8E308.
    for (const char *input : {"", "-", "12abc", "inf", "1E400"}) {
        text("Text1")->setText(input);
        form->tick();
        QCOMPARE(text("Text2")->text(), "212");
        QCOMPARE(form->Zadano, 100.0);
        QCOMPARE(form->Vysledek, 212.0);
    }
}

// Unlike a failed read, here the input is a valid number and only the result overflows: 1E308 fits
// a double, 1E308 × 1.8 does not. The new input and an infinite result are stored, while the box
// keeps the 98,6 from 37.
void TestForm1::faultKeepsResultAndStoresFaultyValue()
{
    text("Text1")->setText("37");
    form->tick();
    QCOMPARE(text("Text2")->text(), "98,6");

    text("Text1")->setText("1E308");
    form->tick();
    QCOMPARE(text("Text2")->text(), "98,6");
    QCOMPARE(form->Zadano, 1e308);
    QVERIFY(std::isinf(form->Vysledek));
}

void TestForm1::resultBoxIsRewritten()
{
    form->tick();
    QTest::keyClicks(text("Text2"), "999");
    form->tick();
    QCOMPARE(text("Text2")->text(), "32");
    // With the cursor at 0 the box is scrolled to the first digits of the result.
    QCOMPARE(text("Text2")->cursorPosition(), 0);
}

void TestForm1::resultShowsItsStart()
{
    QLineEdit *text2 = text("Text2");
    text("Text1")->setText("100");
    // Reversed, 100 °F gives (100 − 32) / 1.8 = 37,7777777777778, fifteen significant digits.
    QTest::mouseClick(form->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    form->tick();
    QCOMPARE(text2->text(), "37,7777777777778");
    QCOMPARE(text2->cursorPosition(), 0);

    // The box looks like one holding only the first digits, where those are painted.
    const QImage shown = text2->grab().toImage();
    text2->setText("37,7");
    const QImage start = text2->grab().toImage();
    text2->clear();
    const QImage empty = text2->grab().toImage();
    // Columns are scanned left to right, so the last assignment is the rightmost column where
    // "37,7" differs from an empty box. It stays -1 if nothing was painted, which the check below
    // rejects.
    int digitsEnd = -1;
    for (int x = 0; x < start.width(); ++x) {
        for (int y = 0; y < start.height(); ++y) {
            if (start.pixel(x, y) != empty.pixel(x, y))
                digitsEnd = x;
        }
    }
    QVERIFY(digitsEnd > 0);
    // The width is one more than the last column, as columns count from 0. Past it the long result
    // goes on with further digits, so the whole images could not match.
    const QRect digits(0, 0, digitsEnd + 1, start.height());
    QCOMPARE(shown.copy(digits), start.copy(digits));
}

void TestForm1::longNumberReadsAsItself_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("end"); // what must stay in view at the end

    QTest::newRow("exponent") << "Text2"
                              << "123456789012345678" << true << "6,85871050068587E+16"
                              << "E+16";
    QTest::newRow("negative, large exponent")
        << "Text2"
        << "-1,23456789012345E300" << false << "-2,22222220222221E+300"
        << "E+300";
    // 123456789012345 × 1.8 + 32 = 222222220222253, still written without an exponent at fifteen
    // digits.
    QTest::newRow("fifteen integer digits") << "Text2"
                                            << "123456789012345" << false << "222222220222253"
                                            << "3";
    QTest::newRow("long fraction") << "Text2"
                                   << "100" << true << "37,7777777777778"
                                   << "8";
    // Typed, and left with the cursor at its end.
    QTest::newRow("typed input") << "Text1"
                                 << "123456789012345678" << false << "123456789012345678"
                                 << "8";
    // Pasted, as long as the box takes: of the long ones only the ends are laid out when
    // painted.
    const QString ones = QString(32'767, u'1');
    QTest::newRow("pasted input, 32767 digits") << "Text1" << ones << false << ones << "1";
    // 2 characters, 32762 ones and 3 for the exponent make 32767, the default maximum length of a
    // QLineEdit.
    const QString withExponent = "2," + ones.first(32'762) + "E-5";
    QTest::newRow("pasted input, 32767 characters with an exponent")
        << "Text1" << withExponent << false << withExponent << "E-5";
}

// Without the focus, a number too long for its box shows its first digits, an ellipsis and
// its end, so that it never reads as a smaller number; its text stays whole.
void TestForm1::longNumberReadsAsItself()
{
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(bool, reversed);
    QFETCH(QString, result);
    QFETCH(QString, end);

    QLineEdit *numberBox = text(qPrintable(box));
    text("Text1")->setText(input);
    if (reversed)
        QTest::mouseClick(form->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    form->tick();
    QCOMPARE(numberBox->text(), result);
    // The shortened look is for an unfocused box, so the pictures below mean nothing if this one
    // has the focus.
    QVERIFY(!numberBox->hasFocus());
    if (box == "Text1")
        QCOMPARE(numberBox->cursorPosition(), input.size());
    // A number that fits would be painted whole, and the row would not exercise the shortening.
    QVERIFY(numberBox->fontMetrics().horizontalAdvance(result) > numberBox->contentsRect().width());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(numberBox);
    QCOMPARE(accessible->text(QAccessible::Value), result);

    // The box looks exactly like one holding a start of the number, an ellipsis and an end.
    const QImage shown = numberBox->grab().toImage();
    QString found;
    // No box shows more than a few dozen characters.
    const qsizetype most = std::min<qsizetype>(result.size(), 40);
    // Tries each split until one paints the same picture. The two lengths together stay below the
    // number's own, so a match always leaves something out: "37,7777777777778" has 16 characters
    // and at most 15 are kept. With a one-character end and the cap of 40 that is at most 741
    // pictures.
    for (qsizetype head = 1; head < most && found.isEmpty(); ++head) {
        // Starting at the length of the required end keeps an exponent whole: for "E+16" no tail
        // shorter than four characters is tried, so a cut exponent finds no match.
        for (qsizetype tail = end.size(); head + tail < most && found.isEmpty(); ++tail) {
            const QString candidate = result.first(head) + "…" + result.last(tail);
            numberBox->setText(candidate);
            if (numberBox->grab().toImage() == shown)
                found = candidate;
        }
    }
    QVERIFY2(!found.isEmpty(), "no start and end of the number match what is painted");
    QVERIFY2(found.startsWith(result.first(3)), qPrintable(found));
    QVERIFY2(found.endsWith(end), qPrintable(found));

    // Copied whole.
    numberBox->setText(result);
    numberBox->selectAll();
    numberBox->copy();
    QCOMPARE(QApplication::clipboard()->text(), result);
}

void TestForm1::returningToEarlierInput_data()
{
    QTest::addColumn<QStringList>("steps"); // input texts, or "<=>" for the reverse button

    QTest::newRow("after a fault") << QStringList {"100", "1E308", "100"};
    QTest::newRow("after text that is no number") << QStringList {"100", "12abc", "100"};
    // The input stays 100 throughout: 212, then 37,7777777777778 after the first click, then 212
    // again.
    QTest::newRow("after the other direction") << QStringList {"100", "<=>", "<=>"};
    QTest::newRow("after other input") << QStringList {"100", "5", "100"};
}

void TestForm1::returningToEarlierInput()
{
    QFETCH(QStringList, steps);

    // Each step is followed by a tick; the end state is that of 100 in TeplotaCF, as if the
    // earlier steps had never been.
    for (const QString &step : steps) {
        if (step == u"<=>")
            QTest::mouseClick(form->findChild<QPushButton *>("Command1"), Qt::LeftButton);
        else
            text("Text1")->setText(step);
        form->tick();
    }
    QCOMPARE(form->Prevod, "TeplotaCF");
    QCOMPARE(form->Zadano, 100.0);
    QCOMPARE(form->Vysledek, 212.0);
    QCOMPARE(text("Text2")->text(), "212");
    // The input has not changed since the last tick, yet a stray digit in the result must still be
    // replaced.
    QTest::keyClicks(text("Text2"), "9");
    form->tick();
    QCOMPARE(text("Text2")->text(), "212");
}

void TestForm1::lightsRunOnAnyInput()
{
    // The count has to advance even when no tick can read a number.
    text("Text1")->setText("not a number");
    form->Citac = 0;
    auto *shape8 = form->findChild<Light *>("Shape8");
    auto *shape7 = form->findChild<Light *>("Shape7");
    ticks(form.get(), 5);
    QVERIFY(!shape8->isLit());
    ticks(form.get(), 10);
    QVERIFY(shape8->isLit());
    QVERIFY(!shape7->isLit());
    ticks(form.get(), 30);
    // 5 + 10 + 30 = 45 ticks make one whole cycle, after which the count is back at 0 and the four
    // lights are lit.
    QCOMPARE(form->Citac, 0.0f);
    for (const char *name : {"Shape5", "Shape6", "Shape7", "Shape8"})
        QVERIFY(form->findChild<Light *>(name)->isLit());
}

void TestForm1::lightRepaintsAlone()
{
    EventCounter label(QEvent::Paint), light(QEvent::Paint);
    // A timer tick could switch lights and add paints. Events already waiting are then handled
    // before the filters go in, so that paints from opening the window are not counted.
    timerOf(form.get())->stop();
    QCoreApplication::processEvents();
    // The label reaches under Shape6; a change of the light leaves it alone.
    form->findChild<QLabel *>("Label1")->installEventFilter(&label);
    auto *shape6 = form->findChild<Light *>("Shape6");
    shape6->installEventFilter(&light);
    // Flipping the current state makes it a real change whichever way the light stood.
    shape6->setLit(!shape6->isLit());
    // The paint comes later from the event loop, so it is waited for before the label's count is
    // read.
    QTRY_COMPARE(light.count, 1);
    QCOMPARE(label.count, 0);
}

void TestForm1::selectionSurvivesTicks()
{
    text("Text1")->setText("2,5");
    form->tick();
    QLineEdit *text2 = text("Text2");
    text2->setFocus();
    QTest::keyClick(text2, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(text2->selectedText(), "36,5");
    // Setting a line edit's text drops its selection, so ticks with an unchanged result must leave
    // the box alone.
    ticks(form.get(), 5);
    QCOMPARE(text2->selectedText(), "36,5");
}

void TestForm1::reverseButton()
{
    auto *command1 = form->findChild<QPushButton *>("Command1");
    text("Text1")->setText("100");
    form->tick();
    QCOMPARE(text("Text2")->text(), "212");

    QTest::mouseClick(command1, Qt::LeftButton);
    QCOMPARE(form->Prevod, "TeplotaFC");
    QCOMPARE(form->windowTitle(), "QEM - Teplota °F=>°C");
    QCOMPARE(frameTitle("Frame1"), "°F");
    QCOMPARE(frameTitle("Frame2"), "°C");
    // The input stays; the next tick reads it the other way round.
    QCOMPARE(text("Text1")->text(), "100");
    form->tick();
    QCOMPARE(text("Text2")->text(), "37,7777777777778");

    QTest::mouseClick(command1, Qt::LeftButton);
    QCOMPARE(form->Prevod, "TeplotaCF");
    QCOMPARE(form->windowTitle(), "QEM - Teplota °C=>°F");
    QCOMPARE(frameTitle("Frame1"), "°C");
    QCOMPARE(frameTitle("Frame2"), "°F");
}

void TestForm1::reverseDoesNothingForSpeedOfSound()
{
    // This conversion has no opposite direction. The name, title and both frames are checked after
    // the click, so a partial switch would show.
    form->apply(*select({Category::Rychlost, 2}));
    QTest::mouseClick(form->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QCOMPARE(form->Prevod, "RychlostZVUK");
    QCOMPARE(form->windowTitle(), "QEM - Rychlost zvuku");
    QCOMPARE(frameTitle("Frame1"), "Násobek");
    QCOMPARE(frameTitle("Frame2"), "Výsledek m/s");
}

void TestForm1::popUps_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    // The input holds text that is not a number: the pop-ups show the stored values.
    QTest::newRow("input") << "Text1"
                           << "Zadáno :"
                           << "37";
    QTest::newRow("result") << "Text2"
                            << "Výsledek :"
                            << "98,6";
}

void TestForm1::popUps()
{
    QFETCH(QString, box);
    QFETCH(QString, title);
    QFETCH(QString, message);

    text("Text1")->setText("37");
    form->tick();
    // Unreadable, so the stored pair stays 37 and 98,6, while the box itself now shows other text
    // than the message should.
    text("Text1")->setText("37 stupňů");

    // The conversion goes on behind the box: new input, typed as it shows, is converted before
    // it is closed.
    bool typed = false;
    bool closed = false;
    const MessageBoxWatcher boxes([&](QMessageBox *messageBox) {
        // The first call types the new input; later calls wait for 212, which can only appear if
        // ticks go on while the box is open. Accepting it sooner would prove nothing.
        if (!std::exchange(typed, true)) {
            text("Text1")->setText("100");
        } else if (text("Text2")->text() == u"212") {
            messageBox->accept();
            closed = true;
        }
    });

    QTest::mouseDClick(text(qPrintable(box)), Qt::LeftButton);
    QTRY_VERIFY(closed);
    // value(0) gives an empty record if no box was seen, so the comparisons fail instead of
    // reading past the end.
    const MessageBoxSeen shown = boxes.seen.value(0);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.icon, QMessageBox::Information);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"

// A close comes, on Wayland, from inside Qt's handling of the compositor's events, the way
// QWindow::close() is called here. It is put off until that is over; then the window is
// hidden, not destroyed, and the program ends. Last of the tests, as no event loop runs in a
// process after its application's has ended.
void TestForm1::closeIsPutOff()
{
    // Notes the order in which the widget is hidden and its native surface destroyed. It only
    // watches: the filter returns false, so the events go on to their targets.
    class Order : public QObject
    {
    public:
        // windowHandle() is null until a widget has a native window, so the form must have been
        // shown, as init() does.
        Order(QWidget *form)
            : form(form)
            , window(form->windowHandle())
        {
            form->installEventFilter(this);
            window->installEventFilter(this);
        }

        QWidget *form;
        QWindow *window;
        QStringList seen;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            QString what;
            if (watched == form && event->type() == QEvent::Hide)
                what = "hidden";
            // The same event type also announces a surface being created, hence the look at its
            // subtype.
            if (watched == window && event->type() == QEvent::PlatformSurface
                && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                    == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                what = "destroyed";
            // Repeats in a row count once, so the final comparison is about order and not the
            // number of events.
            if (!what.isEmpty() && !seen.endsWith(what))
                seen << what;
            return false;
        }
    } order(form.get());
    QWindow *window = order.window;

    // Starts as true so that the check fails if the timer's function never runs.
    bool closedAtOnce = true;
    QStringList seenAtOnce;
    // Fires once exec() is running, which puts the close inside event handling. What has been seen
    // is copied right after close() returns, to tell apart what happened during the call from what
    // came later.
    QTimer::singleShot(0, form.get(), [&] {
        closedAtOnce = window->close();
        seenAtOnce = order.seen;
        if (form->isVisible() && window->handle())
            seenAtOnce << "still there";
    });
    QTimer failsafe;
    // If the program does not end by itself, exec() returns 1 after ten seconds and the comparison
    // with 0 fails instead of hanging.
    failsafe.callOnTimeout(qApp, [] { QCoreApplication::exit(1); });
    failsafe.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!closedAtOnce);
    QCOMPARE(seenAtOnce, QStringList({"still there"}));
    QCOMPARE(order.seen, QStringList({"hidden"}));
    // The platform window still exists after the loop has ended, which agrees with "destroyed"
    // missing from the list.
    QVERIFY(window->handle());
}
