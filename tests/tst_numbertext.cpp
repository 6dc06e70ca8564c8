#include "numbertext.h"

#include <QTest>
#include <limits>

using namespace Zerudazer;

namespace {

const QLocale Czech(QLocale::Czech, QLocale::Czechia);
const QLocale English(QLocale::English, QLocale::UnitedStates);

QLocale localeNamed(const QString &name)
{
    return name == u"cs" ? Czech : English;
}

} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void rejected_data();
    void rejected();
    void written_data();
    void written();
    void roundTrip_data();
    void roundTrip();
};

void TestNumberText::accepted_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("cs: 0") << "cs"
                           << "0" << 0.0;
    QTest::newRow("cs: 2,5") << "cs"
                             << "2,5" << 2.5;
    QTest::newRow("cs: -1,5") << "cs"
                              << "-1,5" << -1.5;
    QTest::newRow("cs: +7") << "cs"
                            << "+7" << 7.0;
    QTest::newRow("cs: blanks around 12") << "cs"
                                          << "  12 \t" << 12.0;
    QTest::newRow("cs: no-break space group") << "cs"
                                              << "1\u00A0234,5" << 1234.5;
    QTest::newRow("cs: plain space group") << "cs"
                                           << "1 234 567" << 1234567.0;
    QTest::newRow("cs: narrow no-break space group") << "cs"
                                                     << "12\u202F345,25" << 12345.25;
    QTest::newRow("cs: exponent") << "cs"
                                  << "1,5E3" << 1500.0;
    QTest::newRow("cs: small exponent") << "cs"
                                        << "2e-3" << 0.002;
    QTest::newRow("cs: 1E308") << "cs"
                               << "1E308" << 1e308;
    QTest::newRow("en: 2.5") << "en"
                             << "2.5" << 2.5;
    QTest::newRow("en: grouped") << "en"
                                 << "1,234.5" << 1234.5;
    QTest::newRow("en: -40") << "en"
                             << "-40" << -40.0;
    QTest::newRow("en: exponent") << "en"
                                  << "-3.25e+2" << -325.0;
}

void TestNumberText::accepted()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);

    const std::optional<double> value = NumberText(localeNamed(locale)).read(text);
    QVERIFY(value);
    QCOMPARE(*value, expected);
}

void TestNumberText::rejected_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    for (const char *locale : {"cs", "en"}) {
        const QString l = QString::fromLatin1(locale);
        auto row = [&](const char *tag, const QString &text) {
            QTest::addRow("%s: %s", locale, tag) << l << text;
        };
        row("empty", "");
        row("blanks only", "   ");
        row("lone minus", "-");
        row("lone plus", "+");
        row("trailing junk", "12abc");
        row("leading junk", "abc12");
        row("two numbers", "1 2 3,4 5");
        row("hexadecimal", "0x1F");
        row("inf", "inf");
        row("-inf", "-inf");
        row("Infinity", "Infinity");
        row("nan", "nan");
        row("NaN", "NaN");
        row("beyond the double range", "1E400");
        row("beyond the negative range", "-1E400");
        row("two signs", "--5");
        row("lone exponent", "e5");
    }
    QTest::newRow("cs: decimal point") << "cs"
                                       << "2.5";
    QTest::newRow("en: decimal comma") << "en"
                                       << "2,5";
    QTest::newRow("en: space group") << "en"
                                     << "1 234";
}

void TestNumberText::rejected()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);

    QCOMPARE(NumberText(localeNamed(locale)).read(text), std::nullopt);
}

void TestNumberText::written_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cs: 373.15") << "cs" << 373.15 << "373,15";
    QTest::newRow("cs: 340/9") << "cs" << 340.0 / 9 << "37,7777777777778";
    QTest::newRow("cs: 212") << "cs" << 212.0 << "212";
    QTest::newRow("cs: 36.5") << "cs" << 36.5 << "36,5";
    QTest::newRow("cs: -273.15") << "cs" << -273.15 << "-273,15";
    QTest::newRow("cs: not grouped") << "cs" << 123456789012345.0 << "123456789012345";
    QTest::newRow("cs: negative zero") << "cs" << -0.0 << "0";
    QTest::newRow("cs: infinity") << "cs" << std::numeric_limits<double>::infinity() << "∞";
    QTest::newRow("cs: minus infinity") << "cs" << -std::numeric_limits<double>::infinity() << "-∞";
    QTest::newRow("cs: largest double")
        << "cs" << std::numeric_limits<double>::max() << "1,79769313486231E+308";
    QTest::newRow("cs: largest negative double")
        << "cs" << -std::numeric_limits<double>::max() << "-1,79769313486231E+308";
    QTest::newRow("en: 373.15") << "en" << 373.15 << "373.15";
    QTest::newRow("en: 340/9") << "en" << 340.0 / 9 << "37.7777777777778";
    QTest::newRow("en: not grouped") << "en" << 1234567.0 << "1234567";
    QTest::newRow("en: 100/3.6") << "en" << 100 / 3.6 << "27.7777777777778";
}

void TestNumberText::written()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(NumberText(localeNamed(locale)).write(value), expected);
}

void TestNumberText::roundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");

    for (const char *locale : {"cs", "en"}) {
        const QString l = QString::fromLatin1(locale);
        for (double value : {0.1, -98.6, 340.0 / 9, 1e20, 1.5e-7, 6.02214076e23, 1e308})
            QTest::addRow("%s: %.17g", locale, value) << l << value;
    }
}

void TestNumberText::roundTrip()
{
    QFETCH(QString, locale);
    QFETCH(double, value);

    const NumberText numbers(localeNamed(locale));
    const QString text = numbers.write(value);
    const std::optional<double> back = numbers.read(text);
    QVERIFY2(back, qPrintable(text));
    // Writing keeps 15 significant digits, so that is what a round trip keeps.
    QCOMPARE(QString::number(*back, 'g', 15), QString::number(value, 'g', 15));
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
