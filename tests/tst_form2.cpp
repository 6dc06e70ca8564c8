/*
 * Drives the settings window and the main window together, to check that radio buttons clicked in
 * the first change the mode, frame titles and window title of the second. A click alone is not
 * enough: the choice takes effect on the settings window's next tick, so the tests call tick()
 * themselves or run a whole beat for both windows. Other tests cover the running lights, the
 * number of timer events and the help boxes. Each test gets its windows from init() and gives them
 * up in cleanup(), so a mode chosen in one does not reach the next.
 */
#include "fixtures.h"
#include "form2.h"
#include "light.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace Zerudazer;

// Runs a function whenever an event of one type reaches the object it filters.
class EventHook : public QObject
{
public:
    EventHook(QEvent::Type type, std::function<void()> hook)
        : m_type(type)
        , m_hook(std::move(hook))
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_hook();
        // False lets the event go on to its receiver, so watching a window does not change what it
        // does.
        return false;
    }

private:
    QEvent::Type m_type;
    // Called while the event is being delivered, so whatever it captures by reference must outlive
    // the hook.
    std::function<void()> m_hook;
};

class TestForm2 : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row too, not just around each function.
    void init();
    void cleanup();

    void choices_data();
    void choices();
    void categorySwitchesFrames();
    void reopeningStartsFromLayout();
    void choiceConvertedInTheSameBeat();
    void bothWindowsRunTheirLightsOnEachBeat();
    void oneTimerEventPerBeat();
    void helpButtons_data();
    void helpButtons();

private:
    // Searches the settings window only. The main window has a Command1 of its own, which has to
    // be looked up through form.
    template<typename T> T *control(const char *name) const { return controlOf<T>(settings, name); }

    Form2 *settings = nullptr;
};

void TestForm2::initTestCase()
{
    // The expected results are written the Czech way, with a decimal comma as in "96,8".
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

void TestForm2::init()
{
    settings = openFromMainWindow<Form2>("Command3");
    // A failure here makes Qt Test skip the test function, so the tests can use settings without
    // checking it for null.
    QVERIFY(settings);
}

void TestForm2::cleanup()
{
    settings = nullptr;
    form.reset();
}

void TestForm2::choices_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("title");

    QTest::newRow("°C <> °F") << "Option4"
                              << "Option1"
                              << "TeplotaCF"
                              << "°C"
                              << "°F"
                              << "QEM - Teplota °C=>°F";
    QTest::newRow("°C <> K") << "Option4"
                             << "Option2"
                             << "TeplotaCK"
                             << "°C"
                             << "K"
                             << "QEM - Teplota °C=>K";
    QTest::newRow("°F <> K") << "Option4"
                             << "Option3"
                             << "TeplotaFK"
                             << "°F"
                             << "K"
                             << "QEM - Teplota °F=>K";
    QTest::newRow("km/h <> m/s") << "Option5"
                                 << "Option6"
                                 << "RychlostKMM"
                                 << "km/h"
                                 << "m/s"
                                 << "QEM - Rychlost km/h=>m/s";
    QTest::newRow("mph <> km/h") << "Option5"
                                 << "Option7"
                                 << "RychlostMPKM"
                                 << "mph"
                                 << "km/h"
                                 << "QEM - Rychlost mph=>km/h";
    QTest::newRow("Rych. zvuku") << "Option5"
                                 << "Option8"
                                 << "RychlostZVUK"
                                 << "Násobek"
                                 << "Výsledek m/s"
                                 << "QEM - Rychlost zvuku";
}

void TestForm2::choices()
{
    QFETCH(QString, category);
    QFETCH(QString, pair);
    QFETCH(QString, code);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, title);

    // The title is written last, so that whoever follows it, a screen reader first of all,
    // finds the new mode and units already in force.
    const QStringList expectedAtTitleChange
        = form->windowTitle() != title ? QStringList {code, input, output} : QStringList {};
    QStringList atTitleChange;
    // Qt sends this event from within setWindowTitle(), so the hook sees the main window as it is
    // at that moment. Each change overwrites the list, which leaves the state at the last one:
    // "mph <> km/h" passes through the km/h=>m/s title first. Setting a title the window already
    // has sends no event, and then the empty list is the expected one.
    EventHook hook(QEvent::WindowTitleChange, [&] {
        atTitleChange = {form->Prevod, frameTitle("Frame1"), frameTitle("Frame2")};
    });
    form->installEventFilter(&hook);

    QTest::mouseClick(control<QRadioButton>(qPrintable(category)), Qt::LeftButton);
    settings->tick(); // enables the frame of the category
    // A disabled radio button ignores clicks, so without the tick before it this click would be
    // lost for a pair of the other category.
    QTest::mouseClick(control<QRadioButton>(qPrintable(pair)), Qt::LeftButton);
    settings->tick();

    QCOMPARE(form->Prevod, code);
    QCOMPARE(frameTitle("Frame1"), input);
    QCOMPARE(frameTitle("Frame2"), output);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(atTitleChange, expectedAtTitleChange);
}

void TestForm2::categorySwitchesFrames()
{
    auto *temperature = control<QGroupBox>("Frame1");
    auto *speed = control<QGroupBox>("Frame2");
    settings->tick();
    QVERIFY(temperature->isEnabled());
    QVERIFY(!speed->isEnabled());
    QVERIFY(!control<QPushButton>("Command2")->isEnabled());

    // Option3 has to be clicked while its frame is still enabled. No tick comes between the two
    // clicks, so the next one finds a new temperature pair and a new category at once, and must
    // follow the category.
    QTest::mouseClick(control<QRadioButton>("Option3"), Qt::LeftButton);
    QTest::mouseClick(control<QRadioButton>("Option5"), Qt::LeftButton);
    settings->tick();
    QVERIFY(!temperature->isEnabled());
    QVERIFY(speed->isEnabled());
    QVERIFY(!control<QPushButton>("Command1")->isEnabled());
    QVERIFY(control<QPushButton>("Command2")->isEnabled());
    // km/h <> m/s is the speed pair selected from the start.
    QCOMPARE(form->windowTitle(), "QEM - Rychlost km/h=>m/s");

    // Back to temperature: the disabled frame kept its pair.
    QTest::mouseClick(control<QRadioButton>("Option4"), Qt::LeftButton);
    settings->tick();
    QVERIFY(control<QRadioButton>("Option3")->isChecked());
    QCOMPARE(form->Prevod, "TeplotaFK");
}

void TestForm2::reopeningStartsFromLayout()
{
    QTest::mouseClick(control<QRadioButton>("Option5"), Qt::LeftButton);
    settings->tick();
    QTest::mouseClick(control<QRadioButton>("Option8"), Qt::LeftButton);
    settings->tick();
    QCOMPARE(form->Prevod, "RychlostZVUK");
    settings->close();

    // A mode only the reverse button reaches.
    form->apply(*select({Category::Teplota, 2}));
    // This Command1 is the main window's reverse button, not the settings window's help button of
    // the same name. It turns °F=>K into K=>°F, a direction that no radio button offers.
    QTest::mouseClick(form->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QCOMPARE(form->windowTitle(), "QEM - Teplota K=>°F");

    // The same object comes back, so closing did not destroy it, and its buttons would still show
    // Option5 and Option8 if opening did not reset them.
    QCOMPARE(openWith<Form2>(form.get(), "Command3"), settings);
    QVERIFY(control<QRadioButton>("Option4")->isChecked());
    QVERIFY(control<QRadioButton>("Option1")->isChecked());
    QVERIFY(control<QRadioButton>("Option6")->isChecked());
    settings->tick();
    QCOMPARE(form->Prevod, "TeplotaCF");
    QCOMPARE(form->windowTitle(), "QEM - Teplota °C=>°F");
    QCOMPARE(frameTitle("Frame1"), "°C");
    QCOMPARE(frameTitle("Frame2"), "°F");
}

void TestForm2::choiceConvertedInTheSameBeat()
{
    // The settings window ticks before the main window within a beat.
    text("Text1")->setText("36");
    WindowTimer::beat();
    // The starting pair is °C to °F: 36 * 9 / 5 + 32 = 96.8.
    QCOMPARE(text("Text2")->text(), "96,8");

    control<QRadioButton>("Option5")->setChecked(true);
    WindowTimer::beat();
    QCOMPARE(form->Prevod, "RychlostKMM");
    // 36 km/h / 3.6 = 10 m/s. If the main window ticked first, it would still convert with the old
    // mode in this beat and show 96,8.
    QCOMPARE(text("Text2")->text(), "10");
}

void TestForm2::bothWindowsRunTheirLightsOnEachBeat()
{
    // The dark spot of each window's table at a count: the main window's runs from right to
    // left, the settings window's from left to right.
    const auto expected = [](float citac, bool leftToRight) {
        const int count = int(citac);
        // Counts 5 to 14 give 0, 15 to 24 give 1, 25 to 34 give 2 and 35 to 44 give 3. Counts
        // below 5 need their own case, because integer division rounds towards zero and (4 - 5) /
        // 10 would give 0 as well. At count 27 the dark index is 2: "1101" from left to right,
        // "1011" from right to left.
        const int dark = count < 5 ? -1 : (count - 5) / 10;
        QString lit = "1111";
        if (dark >= 0)
            lit[leftToRight ? dark : 3 - dark] = u'0';
        return lit;
    };
    const auto states = [](const QWidget *window, std::initializer_list<const char *> names) {
        QString lit;
        // The order of the names sets the order of the digits, so they must be listed as
        // expected() counts them.
        for (const char *name : names)
            lit += window->findChild<Light *>(name)->isLit() ? u'1' : u'0';
        return lit;
    };
    // A first cycle applies every rule once, wherever the counters stood.
    for (int beat = 0; beat < 45; ++beat)
        WindowTimer::beat();
    for (int beat = 0; beat < 90; ++beat) {
        const float main = form->Citac;
        const float own = settings->Citac;
        WindowTimer::beat();
        // The count runs from 0 to 44, so a cycle takes 45 beats and this loop covers two. Each
        // counter is checked against its own earlier value, as the two need not be equal.
        QCOMPARE(form->Citac, main == 44 ? 0 : main + 1);
        QCOMPARE(settings->Citac, own == 44 ? 0 : own + 1);
        QCOMPARE(states(form.get(), {"Shape5", "Shape6", "Shape7", "Shape8"}),
                 expected(form->Citac, false));
        QCOMPARE(states(settings, {"Shape1", "Shape2", "Shape3", "Shape4"}),
                 expected(settings->Citac, true));
    }
}

void TestForm2::oneTimerEventPerBeat()
{
    EventCounter timerEvents(QEvent::Timer);
    QTRY_VERIFY(timerOf(settings)->isActive());
    settings->Citac = 0;
    // Both counters start from the same value, so that they can be compared with each other at the
    // end.
    form->Citac = 0;
    qApp->installEventFilter(&timerEvents);
    // Waiting runs the event loop, so here the real timer drives the windows instead of beat().
    // Twenty is well below the wrap at 44, so the count still equals the number of ticks.
    QTRY_VERIFY(settings->Citac >= 20);
    qApp->removeEventFilter(&timerEvents);

    // Both windows ticked on each timer event, and no other timer woke the program in between;
    // one event to spare for the timer that blinks a text cursor.
    QCOMPARE(form->Citac, settings->Citac);
    // At 20 ticks up to 21 events pass; a separate timer for each window would bring about 40.
    QVERIFY2(timerEvents.count <= int(settings->Citac) + 1,
             qPrintable(QStringLiteral("%1 timer events for %2 ticks")
                            .arg(timerEvents.count)
                            .arg(settings->Citac)));
}

void TestForm2::helpButtons_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    QTest::newRow("temperature") << "Option4"
                                 << "Command1"
                                 << "Nápověda - Teplota"
                                 << "°C - stupně Celsia, °F - stupně Fahrenheita, K - Kelviny";
    QTest::newRow("speed") << "Option5"
                           << "Command2"
                           << "Nápověda - Rychlosti"
                           << "km/h - kilometry za hodinu, m/s - metry za sekundu, mph - míle "
                              "za hodinu, Rych. zvuku - rychlost zvuku (konstanta)";
}

void TestForm2::helpButtons()
{
    QFETCH(QString, category);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, message);

    QTest::mouseClick(control<QRadioButton>(qPrintable(category)), Qt::LeftButton);
    // The tick enables the help button of the chosen category; the other category's button is
    // disabled and would ignore the click.
    settings->tick();

    const MessageBoxWatcher boxes;
    QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
    // value(0) gives an empty record when no box appeared, so the comparisons below fail instead
    // of reading past the end of the list.
    const MessageBoxSeen shown = boxes.seen.value(0);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.icon, QMessageBox::Information);
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
