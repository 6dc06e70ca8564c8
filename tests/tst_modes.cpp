#include "modes.h"

#include <QTest>
#include <bit>
#include <cmath>
#include <limits>

using namespace Zerudazer;

namespace {

// QCOMPARE treats doubles as equal within a tolerance; a formula must match to the last bit.
bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

} // namespace

class TestModes : public QObject
{
    Q_OBJECT

private slots:
    void allCodesAreKnown();
    void compute_data();
    void compute();
    void computeTemperatureRoundTrip();
    void faults_data();
    void faults();
    void reverse_data();
    void reverse();
    void reverseTwice();
    void select_data();
    void select();
};

void TestModes::allCodesAreKnown()
{
    const QStringList expected
        = {"TeplotaCF",   "TeplotaFC",   "TeplotaCK",    "TeplotaKC",    "TeplotaFK",   "TeplotaKF",
           "RychlostKMM", "RychlostMKM", "RychlostMPKM", "RychlostKMMP", "RychlostZVUK"};
    QStringList codes;
    for (const Mode &mode : modes())
        codes << mode.code.toString();
    QCOMPARE(codes, expected);
    QVERIFY(!findMode(u"teplotaCF"));
    QVERIFY(!findMode(u"TeplotaCF "));
}

void TestModes::compute_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("expected");

    QTest::newRow("0 in TeplotaCF") << "TeplotaCF" << 0.0 << 32.0;
    QTest::newRow("100 in TeplotaCF") << "TeplotaCF" << 100.0 << 212.0;
    QTest::newRow("37 in TeplotaCF") << "TeplotaCF" << 37.0 << 98.6;
    QTest::newRow("-40 in TeplotaCF") << "TeplotaCF" << -40.0 << -40.0;
    QTest::newRow("2.5 in TeplotaCF") << "TeplotaCF" << 2.5 << 36.5;
    QTest::newRow("-40 in TeplotaFC") << "TeplotaFC" << -40.0 << -40.0;
    QTest::newRow("100 in TeplotaFC") << "TeplotaFC" << 100.0 << 340.0 / 9;
    QTest::newRow("212 in TeplotaFC") << "TeplotaFC" << 212.0 << 100.0;
    QTest::newRow("100 in TeplotaCK") << "TeplotaCK" << 100.0 << 373.15;
    QTest::newRow("0 in TeplotaKC") << "TeplotaKC" << 0.0 << -273.15;
    QTest::newRow("100 in TeplotaFK") << "TeplotaFK" << 100.0 << 340.0 / 9 + 273.15;
    QTest::newRow("373.15 in TeplotaKF") << "TeplotaKF" << 373.15 << 212.0;
    QTest::newRow("100 in RychlostKMM") << "RychlostKMM" << 100.0 << 100 / 3.6;
    QTest::newRow("100 in RychlostMKM") << "RychlostMKM" << 100.0 << 360.0;
    QTest::newRow("100 in RychlostMPKM") << "RychlostMPKM" << 100.0 << 100 * 1.60934;
    QTest::newRow("100 in RychlostKMMP")
        << "RychlostKMMP" << 100.0 << std::pow(1.60934, -1.0) * 100;
    QTest::newRow("1 in RychlostZVUK") << "RychlostZVUK" << 1.0 << 331.46;
}

void TestModes::compute()
{
    QFETCH(QString, code);
    QFETCH(double, q);
    QFETCH(double, expected);

    double result = -1;
    double mezivysledek = -1;
    QVERIFY(Zerudazer::compute(code, q, result, mezivysledek));
    QVERIFY2(
        sameBits(result, expected),
        qPrintable(QString::number(result, 'g', 17) + " != " + QString::number(expected, 'g', 17)));
    // Only TeplotaKF keeps its Celsius intermediate.
    QCOMPARE(mezivysledek, code == u"TeplotaKF" ? 100.0 : -1.0);
}

void TestModes::computeTemperatureRoundTrip()
{
    // Reading the 212 of 100 °C back in the reverse mode gives 100 again.
    double fahrenheit = 0, celsius = 0, unused = 0;
    QVERIFY(Zerudazer::compute(u"TeplotaCF", 100, fahrenheit, unused));
    QVERIFY(Zerudazer::compute(u"TeplotaFC", fahrenheit, celsius, unused));
    QCOMPARE(celsius, 100.0);
}

void TestModes::faults_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("q");

    const double huge = std::numeric_limits<double>::max();
    QTest::newRow("2E+307 in TeplotaCF") << "TeplotaCF" << 2e307;
    QTest::newRow("-2E+307 in TeplotaCF") << "TeplotaCF" << -2e307;
    QTest::newRow("1E308 in TeplotaCF") << "TeplotaCF" << 1e308;
    QTest::newRow("2E+307 in TeplotaKF") << "TeplotaKF" << 2e307;
    QTest::newRow("max in RychlostMKM") << "RychlostMKM" << huge;
    QTest::newRow("max in RychlostZVUK") << "RychlostZVUK" << huge;
    QTest::newRow("-max in RychlostMPKM") << "RychlostMPKM" << -huge;
}

void TestModes::faults()
{
    QFETCH(QString, code);
    QFETCH(double, q);

    double result = 0;
    double mezivysledek = 0;
    QVERIFY(!Zerudazer::compute(code, q, result, mezivysledek));
    // The faulty value is already assigned when the fault is reported.
    QVERIFY(std::isinf(result));
    QCOMPARE(std::signbit(result), std::signbit(q));
}

void TestModes::reverse_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("title");

    QTest::newRow("TeplotaCF") << "TeplotaCF"
                               << "TeplotaFC"
                               << "°F"
                               << "°C"
                               << "QEM - Teplota °F=>°C";
    QTest::newRow("TeplotaFC") << "TeplotaFC"
                               << "TeplotaCF"
                               << "°C"
                               << "°F"
                               << "QEM - Teplota °C=>°F";
    QTest::newRow("TeplotaCK") << "TeplotaCK"
                               << "TeplotaKC"
                               << "K"
                               << "°C"
                               << "QEM - Teplota K=>°C";
    QTest::newRow("TeplotaKC") << "TeplotaKC"
                               << "TeplotaCK"
                               << "°C"
                               << "K"
                               << "QEM - Teplota °C=>K";
    QTest::newRow("TeplotaFK") << "TeplotaFK"
                               << "TeplotaKF"
                               << "K"
                               << "°F"
                               << "QEM - Teplota K=>°F";
    QTest::newRow("TeplotaKF") << "TeplotaKF"
                               << "TeplotaFK"
                               << "°F"
                               << "K"
                               << "QEM - Teplota °F=>°K";
    QTest::newRow("RychlostKMM") << "RychlostKMM"
                                 << "RychlostMKM"
                                 << "m/s"
                                 << "km/h"
                                 << "QEM - Rychlost m/s=>km/h";
    QTest::newRow("RychlostMKM") << "RychlostMKM"
                                 << "RychlostKMM"
                                 << "km/h"
                                 << "m/s"
                                 << "QEM - Rychlost km/h=>m/s";
    QTest::newRow("RychlostMPKM") << "RychlostMPKM"
                                  << "RychlostKMMP"
                                  << "km/h"
                                  << "mph"
                                  << "QEM - Rychlost km/h=>mph";
    QTest::newRow("RychlostKMMP") << "RychlostKMMP"
                                  << "RychlostMPKM"
                                  << "mph"
                                  << "km/h"
                                  << "QEM - Rychlost mph=>km/h";
}

void TestModes::reverse()
{
    QFETCH(QString, code);
    QFETCH(QString, target);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, title);

    const std::optional<TitledMode> reversed = Zerudazer::reverse(code);
    QVERIFY(reversed);
    QCOMPARE(reversed->mode->code, target);
    QCOMPARE(reversed->mode->inputLabel, input);
    QCOMPARE(reversed->mode->outputLabel, output);
    QCOMPARE(reversed->title, title);

    QVERIFY(!Zerudazer::reverse(u"RychlostZVUK"));
}

void TestModes::reverseTwice()
{
    for (const Mode &mode : modes()) {
        if (mode.reverse.isEmpty())
            continue;
        const std::optional<TitledMode> back
            = Zerudazer::reverse(Zerudazer::reverse(mode.code)->mode->code);
        QCOMPARE(back->mode, &mode);
        // The one title that differs: TeplotaFK reached back from TeplotaKF.
        QCOMPARE(back->title, mode.code == u"TeplotaFK" ? u"QEM - Teplota °F=>°K" : mode.title);
    }
}

void TestModes::select_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");

    const int t = int(Category::Teplota);
    const int r = int(Category::Rychlost);
    QTest::newRow("Teplota, °C <> °F") << t << 0 << "TeplotaCF"
                                       << "QEM - Teplota °C=>°F";
    QTest::newRow("Teplota, °C <> K") << t << 1 << "TeplotaCK"
                                      << "QEM - Teplota °C=>K";
    QTest::newRow("Teplota, °F <> K") << t << 2 << "TeplotaFK"
                                      << "QEM - Teplota °F=>K";
    QTest::newRow("Rychlost, km/h <> m/s") << r << 0 << "RychlostKMM"
                                           << "QEM - Rychlost km/h=>m/s";
    QTest::newRow("Rychlost, mph <> km/h") << r << 1 << "RychlostMPKM"
                                           << "QEM - Rychlost mph=>km/h";
    QTest::newRow("Rychlost, Rych. zvuku") << r << 2 << "RychlostZVUK"
                                           << "QEM - Rychlost zvuku";
}

void TestModes::select()
{
    QFETCH(int, category);
    QFETCH(int, pair);
    QFETCH(QString, code);
    QFETCH(QString, title);

    const std::optional<TitledMode> selected = Zerudazer::select({Category(category), pair});
    QVERIFY(selected);
    QCOMPARE(selected->mode->code, code);
    QCOMPARE(selected->title, title);
}

QTEST_GUILESS_MAIN(TestModes)
#include "tst_modes.moc"
