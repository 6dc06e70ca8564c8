/*
 * Checks the functions that rate the contrast of two colours and pick a colour by that rating.
 * Each test takes its rows from the slot of the same name ending in _data, which Qt Test runs
 * first, and compares what comes back with a figure or colour fixed in the row. Several rows sit
 * right beside the grey where the choice tips over, so a small slip in the arithmetic shows up as
 * a wrong colour.
 */
#include "contrast.h"

#include <QTest>

using namespace Zerudazer;

// The colour arithmetic alone, with no application and no window.
class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void blackOrWhite_data();
    void blackOrWhite();
    void readable_data();
    void readable();
};

void TestContrast::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    // Whole hundredths make the comparison exact: 21 : 1 is 2100, and two equal colours give the
    // lowest ratio, 1 : 1, as 100.
    QTest::addColumn<int>("hundredths");

    // The guidelines' own figures.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 2100;
    QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << 100;
    QTest::newRow("#767676 on white, the lightest grey that reads")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 454;
    QTest::newRow("#777777 on white, a step too light")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 448;
    // The primaries carry different weights in luminance: red on white is 1.05 / (0.2126 + 0.05),
    // about 4.00, while blue, weighing 0.0722, gives 8.59. Mixed-up channels would fail here,
    // though the grey rows would still pass.
    QTest::newRow("red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 400;
    QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 859;
    QTest::newRow("green on black") << QColor(0, 255, 0) << QColor(Qt::black) << 1530;
}

void TestContrast::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(int, hundredths);

    QCOMPARE(qRound(contrast(a, b) * 100), hundredths);
    // Callers need not know which of the two colours is the lighter.
    QCOMPARE(contrast(b, a), contrast(a, b));
}

void TestContrast::blackOrWhite_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    // Where the two part: black reads better from #767676 up.
    QTest::newRow("#767676") << QColor(0x76, 0x76, 0x76) << QColor(Qt::black);
    // White gives about 4.61 : 1 here and black 4.56; one step lighter, black leads by 4.62 to
    // 4.54.
    QTest::newRow("#757575") << QColor(0x75, 0x75, 0x75) << QColor(Qt::white);
    QTest::newRow("Adwaita-Dark") << QColor(53, 53, 53) << QColor(Qt::white);
    QTest::newRow("pure blue") << QColor(0, 0, 255) << QColor(Qt::white);
    QTest::newRow("yellow") << QColor(255, 255, 0) << QColor(Qt::black);
}

void TestContrast::blackOrWhite()
{
    QFETCH(QColor, background);
    QFETCH(QColor, expected);

    QCOMPARE(blackOrWhiteOn(background), expected);
}

void TestContrast::readable_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("expected");

    const QColor blue(0, 0, 255);
    QTest::newRow("blue on white, as it is") << blue << QColor(Qt::white) << blue;
    QTest::newRow("blue on light grey, as it is") << blue << QColor(190, 190, 190) << blue;
    // Blue has about 2.2 : 1 on this grey. Black would reach 5.3 and white less than 4, so the way
    // to more contrast is down.
    QTest::newRow("blue on mid grey, darkened")
        << blue << QColor(128, 128, 128) << QColor(0x00, 0x00, 0x60);
    QTest::newRow("blue on Adwaita-Dark, lightened")
        << blue << QColor(53, 53, 53) << QColor(0x93, 0x93, 0xff);
    QTest::newRow("blue on black, lightened")
        << blue << QColor(Qt::black) << QColor(0x60, 0x60, 0xff);
    QTest::newRow("white on mid grey, darkened")
        << QColor(Qt::white) << QColor(128, 128, 128) << QColor(0x14, 0x14, 0x14);
    // Next to the grey where black and white part, only white itself reads.
    QTest::newRow("blue on #757575, white")
        << blue << QColor(0x75, 0x75, 0x75) << QColor(Qt::white);
}

void TestContrast::readable()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(QColor, expected);

    const QColor readable = readableOn(colour, background);
    QCOMPARE(readable, expected);
    // Holds the expected colours themselves to the threshold, in case a row is edited to one that
    // does not reach it.
    QVERIFY2(contrast(readable, background) >= ReadableContrast, qPrintable(readable.name()));
}

QTEST_APPLESS_MAIN(TestContrast)
#include "tst_contrast.moc"
