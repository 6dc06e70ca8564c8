/*
 * Checks the lights in two ways: step tables are driven tick by tick without a timer, and single
 * lights are drawn and looked at. In the table tests a data row names a table, a new Panel
 * supplies four lights, and advance() updates those lights along with a float counter owned by the
 * test. The counter and the lit states carry over from one tick to the next, so tick n is reached
 * only by making n calls from zero. The drawing tests show a window first, then read pixels from a
 * grab of it or count its paint events.
 */
#include "contrast.h"
#include "fixtures.h"
#include "light.h"
#include "lightpattern.h"

#include <QTest>

using namespace Zerudazer;

namespace {

// Four lights on a plain window, for driving a step table on its own.
struct Panel
{
    QWidget window;
    // Holds plain pointers. The lights are children of the window, which deletes them, so nothing
    // here frees them.
    Lights lights {};

    Panel()
    {
        for (int i = 0; i < 4; ++i) {
            lights[i] = new Light(&window);
            // Lefts are 10, 60, 110 and 160, which leaves 9 pixels between lights 41 wide.
            lights[i]->setGeometry(10 + 50 * i, 10, 41, 9);
        }
    }

    // "1111" when all are lit, "1101" when the third is dark.
    QString states() const
    {
        QString s;
        for (const Light *light : lights)
            s += light->isLit() ? u'1' : u'0';
        return s;
    }
};

// Any name other than "main" and "settings" gives the about window's table, so a misspelt name in
// a data row is not reported here.
LightPattern patternNamed(const QString &name)
{
    if (name == u"main")
        return mainWindowLights();
    if (name == u"settings")
        return settingsWindowLights();
    return aboutWindowLights();
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name and
// a _data suffix.
class TestLights : public QObject
{
    Q_OBJECT

private slots:
    void pattern_data();
    void pattern();
    void exactlyOneDark_data();
    void exactlyOneDark();
    void paintsItsState();
    void outlineIsSeen_data();
    void outlineIsSeen();
    void repaintsOnlyOnChange();
};

void TestLights::pattern_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("states");
    QTest::addColumn<float>("citac");

    // Main window lights are Shape5..Shape8; the dark spot runs from right to left.
    QTest::newRow("main, tick 4") << "main" << 4 << "1111" << 4.0f;
    QTest::newRow("main, tick 5") << "main" << 5 << "1110" << 5.0f;
    QTest::newRow("main, tick 15") << "main" << 15 << "1101" << 15.0f;
    QTest::newRow("main, tick 25") << "main" << 25 << "1011" << 25.0f;
    QTest::newRow("main, tick 35") << "main" << 35 << "0111" << 35.0f;
    // Tick 45 lights everything and puts the counter back to 0, so tick 50 matches tick 5.
    QTest::newRow("main, tick 45") << "main" << 45 << "1111" << 0.0f;
    QTest::newRow("main, tick 50") << "main" << 50 << "1110" << 5.0f;
    // Settings window lights are Shape1..Shape4; the dark spot runs from left to right.
    QTest::newRow("settings, tick 5") << "settings" << 5 << "0111" << 5.0f;
    QTest::newRow("settings, tick 15") << "settings" << 15 << "1011" << 15.0f;
    QTest::newRow("settings, tick 35") << "settings" << 35 << "1110" << 35.0f;
    QTest::newRow("settings, tick 45") << "settings" << 45 << "1111" << 0.0f;
    // About window: the outer pair, then the inner pair.
    QTest::newRow("about, tick 5") << "about" << 5 << "0011" << 5.0f;
    // States follow array order: entries 0 and 1 are the first pair to go dark. Ticks 14 and 15
    // sit on either side of the step that relights them.
    QTest::newRow("about, tick 14") << "about" << 14 << "0011" << 14.0f;
    QTest::newRow("about, tick 15") << "about" << 15 << "1111" << 15.0f;
    QTest::newRow("about, tick 20") << "about" << 20 << "1100" << 20.0f;
    QTest::newRow("about, tick 29") << "about" << 29 << "1100" << 29.0f;
    // This table wraps at 30 rather than 45, so tick 35 repeats tick 5.
    QTest::newRow("about, tick 30") << "about" << 30 << "1111" << 0.0f;
    QTest::newRow("about, tick 35") << "about" << 35 << "0011" << 5.0f;
}

void TestLights::pattern()
{
    QFETCH(QString, table);
    QFETCH(int, ticks);
    QFETCH(QString, states);
    QFETCH(float, citac);

    Panel panel;
    float counter = 0;
    for (int i = 0; i < ticks; ++i)
        advance(counter, panel.lights, patternNamed(table));
    QCOMPARE(panel.states(), states);
    QCOMPARE(counter, citac);
}

void TestLights::exactlyOneDark_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("main") << "main";
    QTest::newRow("settings") << "settings";
}

void TestLights::exactlyOneDark()
{
    QFETCH(QString, table);

    // Two whole cycles: one light dark from tick 5 to 44, all lit on 45 and 1 to 4.
    Panel panel;
    float counter = 0;
    for (int tick = 1; tick <= 90; ++tick) {
        advance(counter, panel.lights, patternNamed(table));
        // Maps ticks to 1 to 45 instead of 0 to 44: tick 45 stays 45, tick 46 becomes 1 and tick
        // 90 becomes 45.
        const int cycleTick = (tick - 1) % 45 + 1;
        const qsizetype dark = panel.states().count(u'0');
        QCOMPARE(dark, cycleTick >= 5 && cycleTick <= 44 ? 1 : 0);
    }
}

void TestLights::paintsItsState()
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    // A colour far from the light's red, so a dark light's centre can match it only if the window
    // shows through.
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    window.setPalette(palette);
    auto *light = new Light(&window);
    light->setGeometry(5, 5, 41, 9);
    window.resize(60, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The light covers x 5 to 45 and y 5 to 13, so (25, 9) is its middle. grab() renders the
    // window at once, so no wait is needed after setLit().
    auto centre = [&] { return window.grab().toImage().pixelColor(25, 9); };
    QCOMPARE(centre(), QColor(255, 0, 0));
    light->setLit(false);
    QCOMPARE(centre(), QColor(10, 200, 30));
    light->setLit(true);
    QCOMPARE(centre(), QColor(255, 0, 0));
}

void TestLights::outlineIsSeen_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("outline");

    QTest::newRow("Windows' light grey") << QColor(0xf0, 0xf0, 0xf0) << QColor(Qt::black);
    QTest::newRow("Windows' dark mode") << QColor(0x1e, 0x1e, 0x1e) << QColor(Qt::white);
    QTest::newRow("Adwaita-Dark") << QColor(53, 53, 53) << QColor(Qt::white);
}

// A dark light shows the window inside its outline: the outline alone says where it is, lit or
// dark, at 3 : 1 at least on the window around it and on its own red.
void TestLights::outlineIsSeen()
{
    QFETCH(QColor, window);
    QFETCH(QColor, outline);

    QWidget shown;
    shown.setAutoFillBackground(true);
    QPalette palette = shown.palette();
    palette.setColor(QPalette::Window, window);
    shown.setPalette(palette);
    auto *light = new Light(&shown);
    light->setGeometry(5, 5, 41, 9);
    shown.resize(60, 20);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));

    for (const bool lit : {true, false}) {
        light->setLit(lit);
        const QImage image = shown.grab().toImage();
        // Samples the middle of the top edge, then of the left edge.
        QCOMPARE(image.pixelColor(25, 5), outline);
        QCOMPARE(image.pixelColor(5, 9), outline);
        // Row 2 is window above the light. The next check reads the centre, which is red when lit
        // and window colour when dark.
        QVERIFY(contrast(outline, image.pixelColor(25, 2)) >= 3);
        QVERIFY(contrast(outline, image.pixelColor(25, 9)) >= 3);
    }
}

void TestLights::repaintsOnlyOnChange()
{
    EventCounter paints(QEvent::Paint);

    Light light;
    light.resize(41, 9);
    light.show();
    QVERIFY(QTest::qWaitForWindowExposed(&light));
    // Lets the paints caused by showing the light finish before the filter starts counting.
    QCoreApplication::processEvents();
    light.installEventFilter(&paints);

    // A new light is already lit, so this changes nothing and must not cause a paint.
    light.setLit(true);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    light.setLit(false);
    // A repaint may arrive later through the event loop, so this waits for the count to reach 1.
    QTRY_COMPARE(paints.count, 1);
}

// Widgets need the QApplication this main creates. The moc include follows because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestLights)
#include "tst_lights.moc"
