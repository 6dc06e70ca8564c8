#include "modes.h"

#include <QHash>
#include <QTest>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

using namespace Zerudazer;

namespace {

// QCOMPARE treats doubles as equal within a tolerance; a formula must match to the last bit.
bool sameBits(double a, double b)
{
    // Unlike ==, this tells 0.0 from -0.0. A difference in the last place fails, which the
    // tolerance of QCOMPARE, about 1 part in 10^12, would let through.
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// What compute() leaves in mezivysledek when the mode has no intermediate.
constexpr double Untouched = -1;

// The row with this code, as the test tables name the modes; null for none.
const Mode *coded(QStringView code)
{
    const std::span<const Mode> all = modes();
    const auto found
        = std::find_if(all.begin(), all.end(), [&](const Mode &mode) { return mode.code == code; });
    return found == all.end() ? nullptr : &*found;
}

} // namespace

class TestModes : public QObject
{
    Q_OBJECT

private slots:
    void allCodesAreKnown();
    void everyRowIsWhole();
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
}

// Every part a row must have is there: the texts the main window shows and says around its
// boxes, the title and the formula. The reverse and the settings choice, which some modes
// lack, are checked mode by mode in reverse() and select().
void TestModes::everyRowIsWhole()
{
    QHash<QString, QString> wordsOfLabel;
    for (const Mode &mode : modes()) {
        const QByteArray row = mode.code.toUtf8();
        QVERIFY2(!mode.title.isEmpty(), row);
        QVERIFY2(mode.formula, row);
        for (const Unit &unit : {mode.input, mode.output}) {
            QVERIFY2(!unit.label.isEmpty(), row);
            QVERIFY2(!unit.words.isEmpty(), row);
            // A label is said in the same words in every mode it labels a box in.
            const QString words = wordsOfLabel.value(unit.label.toString(), unit.words.toString());
            QCOMPARE(unit.words, words);
            wordsOfLabel.insert(unit.label.toString(), words);
        }
    }
}

void TestModes::compute_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("mezivysledek");

    // Expected values are written out, worked out step by step in exact arithmetic with each
    // step rounded to the nearest double: an expression here would repeat the formula.
    const auto row = [](const char *name, const char *code, double q, double expected,
                        double mezivysledek = Untouched) {
        // A row that leaves out the last argument demands that compute() leaves the intermediate
        // alone.
        QTest::newRow(name) << QString::fromLatin1(code) << q << expected << mezivysledek;
    };
    row("0 in TeplotaCF", "TeplotaCF", 0, 32);
    row("100 in TeplotaCF", "TeplotaCF", 100, 212);
    // 37 × 9 = 333, 333 / 5 = 66.6, 66.6 + 32 = 98.6.
    row("37 in TeplotaCF", "TeplotaCF", 37, 98.6);
    // The two scales meet at -40, so both directions give it back.
    row("-40 in TeplotaCF", "TeplotaCF", -40, -40);
    row("2.5 in TeplotaCF", "TeplotaCF", 2.5, 36.5);
    row("-40 in TeplotaFC", "TeplotaFC", -40, -40);
    row("100 in TeplotaFC", "TeplotaFC", 100, 37.77777777777778); // 340/9
    row("212 in TeplotaFC", "TeplotaFC", 212, 100);
    row("100 in TeplotaCK", "TeplotaCK", 100, 373.15);
    row("0 in TeplotaKC", "TeplotaKC", 0, -273.15);
    row("100 in TeplotaFK", "TeplotaFK", 100, 310.92777777777775); // 340/9 + 273.15
    // The last value is the Celsius step: 373.15 - 273.15 = 100, which then becomes 212.
    row("373.15 in TeplotaKF", "TeplotaKF", 373.15, 212, 100);
    row("100 in RychlostKMM", "RychlostKMM", 100, 27.77777777777778);
    row("100 in RychlostMKM", "RychlostMKM", 100, 360);
    row("100 in RychlostMPKM", "RychlostMPKM", 100, 160.934);
    row("100 in RychlostKMMP", "RychlostKMMP", 100, 62.137273664980675);
    row("1 in RychlostZVUK", "RychlostZVUK", 1, 331.46);

    // Each formula's own order of steps is pinned by inputs where it rounds differently from
    // every usual rewrite of it: another grouping, a folded constant, a division turned into
    // a multiplication, a constant in single precision. Each pair rules out the rewrites named.
    // Not q * 1.8 + 32, q / 5 * 9 + 32, (q * 9 + 160) / 5, q / (5 / 9) + 32, q * 9 * 0.2 + 32.
    row("15.9 in TeplotaCF", "TeplotaCF", 15.9, 60.62);
    // -16.7 × 9 / 5 = -30.06, and -30.06 + 32 is 1.94 in exact arithmetic. The sum cancels the
    // leading digits, which brings the rounding error of the earlier steps up into the tail seen
    // here.
    row("-16.7 in TeplotaCF", "TeplotaCF", -16.7, 1.9400000000000048);
    // Not (q - 32) / 1.8, (q - 32) * (5 / 9), (q - 32) / 9 * 5, (q * 5 - 160) / 9,
    // q * 5 / 9 - 160 / 9, (q - 32) * 5 * (1 / 9).
    row("2.58 in TeplotaFC", "TeplotaFC", 2.58, -16.34444444444445);
    row("5.01 in TeplotaFC", "TeplotaFC", 5.01, -14.994444444444447);
    // Not q + 273 + 0.15, q + 273.15f.
    row("-18 in TeplotaCK", "TeplotaCK", -18, 255.14999999999998);
    // The decimal sum is 512.35. Both 239.2 and 273.15 are rounded to doubles before they are
    // added, and the literal keeps the result of that.
    row("239.2 in TeplotaCK", "TeplotaCK", 239.2, 512.3499999999999);
    // Not q - 273 - 0.15, q - 273.15f.
    row("18 in TeplotaKC", "TeplotaKC", 18, -255.14999999999998);
    row("17.1 in TeplotaKC", "TeplotaKC", 17.1, -256.04999999999995);
    // Not (q - 32) / 1.8 + 273.15, (q - 32) * (5 / 9) + 273.15, (q - 32) / 9 * 5 + 273.15,
    // (q + 459.67) * 5 / 9, (q + 459.67) / 1.8, q * 5 / 9 + (273.15 - 160 / 9).
    row("-36.1 in TeplotaFK", "TeplotaFK", -36.1, 235.31666666666663);
    row("147.8 in TeplotaFK", "TeplotaFK", 147.8, 337.4833333333333);
    // Not m * 1.8 + 32, m / 5 * 9 + 32, (m * 9 + 160) / 5, q * 1.8 - 459.67,
    // q * 9 / 5 - 459.67, where m = q - 273.15.
    row("186 in TeplotaKF", "TeplotaKF", 186, -124.86999999999995, -87.14999999999998);
    // In decimal, 184.8 - 273.15 = -88.35, × 9 / 5 = -159.03, + 32 = -127.03. The intermediate and
    // the result both carry rounding, and both are compared to the bit.
    row("184.8 in TeplotaKF", "TeplotaKF", 184.8, -127.02999999999992, -88.34999999999997);
    // Not q * (1 / 3.6), q * 0.27777777777777778, q * 5 / 18, q / 18 * 5, q * 10 / 36.
    row("65 in RychlostKMM", "RychlostKMM", 65, 18.055555555555554);
    row("0.7 in RychlostKMM", "RychlostKMM", 0.7, 0.19444444444444442);
    // Not q * 18 / 5, q / (1 / 3.6), q / 5 * 18, q * 36 / 10.
    row("0.1 in RychlostMKM", "RychlostMKM", 0.1, 0.36000000000000004);
    row("0.9 in RychlostMKM", "RychlostMKM", 0.9, 3.24);
    // Not q / (1 / 1.60934), q / 0.621371192237334, q * 160934 / 100000.
    row("71 in RychlostMPKM", "RychlostMPKM", 71, 114.26313999999999);
    row("151 in RychlostMPKM", "RychlostMPKM", 151, 243.01033999999999);
    // Not q / 1.60934, q * 0.621371192237334, q * 100000 / 160934. (1 / 1.60934) * q gives
    // the same bits as the power, which is the correctly rounded reciprocal.
    row("41 in RychlostKMMP", "RychlostKMMP", 41, 25.476282202642075);
    // Dividing by 1.60934 and multiplying by its rounded reciprocal agree on about 60.273 but part
    // in the last digits; the literal follows the reciprocal.
    row("97 in RychlostKMMP", "RychlostKMMP", 97, 60.27315545503125);
    // Not q / (1 / 331.46), q * 33146 / 100, q * 331.46f.
    row("3 in RychlostZVUK", "RychlostZVUK", 3, 994.3799999999999);
    row("21.1 in RychlostZVUK", "RychlostZVUK", 21.1, 6993.806);
}

void TestModes::compute()
{
    QFETCH(QString, code);
    QFETCH(double, q);
    QFETCH(double, expected);
    QFETCH(double, mezivysledek);

    const Mode *mode = coded(code);
    QVERIFY(mode);
    double result = -1;
    double celsius = Untouched;
    QVERIFY(Zerudazer::compute(*mode, q, result, celsius));
    const auto differ = [](double got, double want) {
        return QString::number(got, 'g', 17) + " != " + QString::number(want, 'g', 17);
    };
    QVERIFY2(sameBits(result, expected), qPrintable(differ(result, expected)));
    // Only TeplotaKF keeps its Celsius intermediate.
    QVERIFY2(sameBits(celsius, mezivysledek), qPrintable(differ(celsius, mezivysledek)));
}

void TestModes::computeTemperatureRoundTrip()
{
    // Reading the 212 of 100 °C back in the reverse mode gives 100 again.
    double fahrenheit = 0, celsius = 0, unused = 0;
    QVERIFY(Zerudazer::compute(*coded(u"TeplotaCF"), 100, fahrenheit, unused));
    QVERIFY(Zerudazer::compute(*coded(u"TeplotaFC"), fahrenheit, celsius, unused));
    QCOMPARE(celsius, 100.0);
}

void TestModes::faults_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("q");

    const double huge = std::numeric_limits<double>::max();
    // 2e307 × 9 = 1.8e308 is past the largest double, about 1.797e308, though the final 3.6e307
    // would fit. The fault comes from multiplying before dividing, so a formula with q × 1.8 would
    // not raise it.
    QTest::newRow("2E+307 in TeplotaCF") << "TeplotaCF" << 2e307;
    QTest::newRow("-2E+307 in TeplotaCF") << "TeplotaCF" << -2e307;
    // Here the true answer, 1.8e308, is itself out of range, so this row overflows in whichever
    // order the steps run.
    QTest::newRow("1E308 in TeplotaCF") << "TeplotaCF" << 1e308;
    // Taking off 273.15 does not change a number this large, so the overflow comes at × 9 as in
    // TeplotaCF.
    QTest::newRow("2E+307 in TeplotaKF") << "TeplotaKF" << 2e307;
    QTest::newRow("max in RychlostMKM") << "RychlostMKM" << huge;
    QTest::newRow("max in RychlostZVUK") << "RychlostZVUK" << huge;
    QTest::newRow("-max in RychlostMPKM") << "RychlostMPKM" << -huge;
}

void TestModes::faults()
{
    QFETCH(QString, code);
    QFETCH(double, q);

    const Mode *mode = coded(code);
    QVERIFY(mode);
    double result = 0;
    double mezivysledek = 0;
    QVERIFY(!Zerudazer::compute(*mode, q, result, mezivysledek));
    // The faulty value is already assigned when the fault is reported.
    QVERIFY(std::isinf(result));
    QCOMPARE(std::signbit(result), std::signbit(q));
}

void TestModes::reverse_data()
{
    // code is the mode one starts from; the other columns describe the mode reached. The labels
    // therefore change sides: TeplotaCF turns into a mode that reads °F and writes °C.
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
    // The title says °K although the label is K, and it differs from the one select() gives for
    // the same TeplotaFK. The title therefore depends on how the mode was reached, not on the mode
    // alone.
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

    const Mode *mode = coded(code);
    QVERIFY(mode);
    const std::optional<TitledMode> reversed = Zerudazer::reverse(*mode);
    QVERIFY(reversed);
    QCOMPARE(reversed->mode->code, target);
    QCOMPARE(reversed->mode->input.label, input);
    QCOMPARE(reversed->mode->output.label, output);
    QCOMPARE(reversed->title, title);

    QVERIFY(!Zerudazer::reverse(*coded(u"RychlostZVUK")));
}

void TestModes::reverseTwice()
{
    for (const Mode &mode : modes()) {
        if (!mode.reverse)
            continue;
        const std::optional<TitledMode> back = Zerudazer::reverse(*Zerudazer::reverse(mode)->mode);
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

    // The columns hold plain int, and the test function turns the number back into a Category.
    const int t = int(Category::Teplota);
    const int r = int(Category::Rychlost);
    // pair counts from 0 within its category: 0 is °C <> °F under Teplota and km/h <> m/s under
    // Rychlost. Selecting gives the first direction of a pair; the opposite one, TeplotaFC for
    // this row, is what reverse() yields.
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
    // This mode has a single direction, so its title carries no arrow between units.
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

// Nothing here needs a window, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestModes)
#include "tst_modes.moc"
