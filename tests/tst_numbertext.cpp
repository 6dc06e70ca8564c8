/*
 * Checks how NumberText reads and writes numbers under regional settings. Hand-written tables
 * cover ten or so telling locales: texts that must be read, texts that must be refused, and the
 * exact form of written values. roundTrip() joins both directions, and everyLocale() repeats the
 * idea with generated numbers under the locales Qt knows, where no table could list the answers
 * and NumberRules judges them instead. A NumberText is built from a locale and used for both
 * directions; a refused text gives an empty optional.
 */
#include "invariants.h"
#include "numbertext.h"

#include <QRandomGenerator>
#include <QTest>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace Zerudazer;

namespace {

// Each breaks a different assumption: a space or an apostrophe for grouping, U+2212 for
// minus, direction marks in the signs, other digits, a decimal separator of their own, an
// exponent in words or as ×10^, groups of two.
const char *const Locales[]
    = {"cs_CZ", "en_US", "sv_SE", "fi_FI", "de_CH", "he_IL", "ar_EG", "fa_IR", "hi_IN", "C"};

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
    void everyLocale_data();
    void everyLocale();
};

void TestNumberText::accepted_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // The text goes into the row name, so a failure shows what was read.
    const auto row = [](const char *locale, const QString &text, double expected) {
        QTest::addRow("%s: %s", locale, qPrintable(text)) << locale << text << expected;
    };
    row("cs_CZ", "0", 0);
    row("cs_CZ", "2,5", 2.5);
    row("cs_CZ", "-1,5", -1.5);
    row("cs_CZ", "+7", 7);
    row("cs_CZ", "  12 \t", 12);
    // Blanks of several kinds group digits: the no-break space here, then the plain space and the
    // narrow no-break space.
    row("cs_CZ", "1\u00A0234,5", 1234.5);
    row("cs_CZ", "1 234 567", 1234567);
    row("cs_CZ", "12\u202F345,25", 12345.25);
    row("cs_CZ", "1,5E3", 1500);
    row("cs_CZ", "2e-3", 0.002);
    row("cs_CZ", "1E308", 1e308);
    // Digits may be missing on either side of the decimal separator.
    row("cs_CZ", ",5", 0.5);
    row("cs_CZ", "5,", 5);
    // Too close to zero for a double: the nearest one.
    row("cs_CZ", "1e-400", 0);
    row("cs_CZ", "0," + QString(400, u'0') + "1", 0);
    // 4.9e-324 is nearest to the smallest subnormal double, about 4.94e-324, and must not fall to
    // 0.
    row("cs_CZ", "4,9e-324", std::numeric_limits<double>::denorm_min());
    row("cs_CZ", "2,5e-310", 2.5e-310);
    row("en_US", "2.5", 2.5);
    row("en_US", "1,234.5", 1234.5);
    row("en_US", "1,234,567", 1234567);
    row("en_US", "-40", -40);
    row("en_US", "-3.25e+2", -325);
    // Where the locale's minus is U+2212, the keyboard's still works.
    row("sv_SE", "-40", -40);
    row("sv_SE", "\u221240", -40);
    row("sv_SE", "1 234,5", 1234.5);
    // Swedish settings write the exponent as ×10^, and 1,5 × 10^3 = 1500. The plain e is taken as
    // well.
    row("sv_SE", "1,5\u00D710^3", 1500);
    row("sv_SE", "1,5e3", 1500);
    row("sv_SE", "2,5E\u22123", 0.0025);
    row("fi_FI", "-273,15", -273.15);
    row("fi_FI", "\u2212273,15", -273.15);
    row("fi_FI", "1\u00A0000", 1000);
    // U+2019 is the typographic apostrophe; the next row has the straight one from the keyboard,
    // and both must group digits.
    row("de_CH", "1\u2019234.5", 1234.5);
    row("de_CH", "1'234'567", 1234567);
    row("de_CH", "-40", -40);
    row("he_IL", "-40", -40);
    // A left-to-right mark may stand before the sign.
    row("he_IL", "\u200E-40", -40);
    row("he_IL", "\u200E+7", 7);
    row("he_IL", "1,234.5", 1234.5);
    row("ar_EG", "1e3", 1000);
    row("ar_EG", "\u0661\u0660\u0660", 100);
    row("ar_EG", "100", 100);
    // U+066C groups and U+066B is the decimal separator, so this is 1234.5 in Arabic-Indic digits.
    row("ar_EG", "\u0661\u066C\u0662\u0663\u0664\u066B\u0665", 1234.5);
    row("ar_EG", "-\u0664\u0660", -40);
    row("ar_EG", "\u061C-\u0664\u0660", -40);
    // Qt's data spells this exponent differently from version to version ("\u0627\u0633" in
    // 6.4, "\u0623\u0633" in 6.8): the row takes it from the Qt it runs on.
    row("ar_EG", "\u0661\u066B\u0665" + QLocale("ar_EG").exponential() + "\u0663", 1500);
    row("ar_EG", "2\u066B5", 2.5);
    row("fa_IR", "\u06F1\u06F2\u06F3", 123);
    row("fa_IR", "\u200E\u2212\u06F4\u06F0", -40);
    row("fa_IR", "-40", -40);
    // The 10 of ×10^ is in Persian digits here and in Latin digits in the next row; both are
    // taken.
    row("fa_IR", "\u06F1\u066B\u06F5\u00D7\u06F1\u06F0^\u06F3", 1500);
    row("fa_IR", "1\u066B5\u00D710^3", 1500);
    row("fa_IR", "1\u066B5e3", 1500);
    // U+2212, as other programs and typeset text write a minus, in every locale.
    row("cs_CZ", "\u221240", -40);
    row("cs_CZ", "\u22125", -5);
    row("cs_CZ", "1,5E\u22123", 0.0015);
    row("en_US", "\u22122.5", -2.5);
    row("de_CH", "\u22121\u2019234.5", -1234.5);
    // A Latin keyboard's point where the locale's separator is U+066B.
    row("ar_EG", "1.5", 1.5);
    // The locale's digits may go with the Latin point, and the next row mixes Latin digits with
    // the locale's grouping.
    row("ar_EG", "\u0661.\u0665", 1.5);
    row("ar_EG", "1\u066C234.5", 1234.5);
    row("ar_EG", "-.5", -0.5);
    row("fa_IR", "1.5", 1.5);
    row("fa_IR", "\u22121.5e3", -1500);
    // Indian grouping has three digits at the end and pairs before them: 12,34,567. Grouping in
    // threes is accepted beside it.
    row("hi_IN", "12,34,567", 1234567);
    row("hi_IN", "1,00,000", 100000);
    row("hi_IN", "1,234,567", 1234567);
    row("C", "1,234.5", 1234.5);
    row("C", "-1e-5", -1e-5);
}

void TestNumberText::accepted()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);

    const std::optional<double> value = NumberText(QLocale(locale)).read(text);
    QVERIFY(value);
    // QCOMPARE allows a small relative difference, but none against 0, so the underflow rows must
    // give exactly 0.
    QCOMPARE(*value, expected);
}

void TestNumberText::rejected_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    // These texts fail whatever the locale, so each of them runs under the whole Locales list.
    for (const char *locale : Locales) {
        const auto row = [&](const char *tag, const QString &text) {
            QTest::addRow("%s: %s", locale, tag) << locale << text;
        };
        row("empty", "");
        row("blanks only", "   ");
        row("lone minus", "-");
        row("lone plus", "+");
        row("trailing junk", "12abc");
        row("leading junk", "abc12");
        // A blank or a comma may be a separator in one locale or another, but the groups here have
        // the wrong length for any of them.
        row("two numbers", "1 2 3,4 5");
        row("hexadecimal", "0x1F");
        row("inf", "inf");
        row("-inf", "-inf");
        row("Infinity", "Infinity");
        row("nan", "nan");
        row("NaN", "NaN");
        // Too large is an error, unlike too small, which reads as 0 in accepted_data().
        row("beyond the double range", "1E400");
        row("beyond the negative range", "-1E400");
        row("two signs", "--5");
        row("sign after", "5-");
        row("blank after the sign", "- 5");
        row("lone exponent", "e5");
        row("exponent without digits", "1e");
        row("exponent with a sign only", "1e+");
    }
    // From here on a text fails because of one locale's rules and may be good elsewhere: 2.5 is
    // refused under cs_CZ and read under en_US.
    const auto row = [](const char *locale, const QString &text) {
        QTest::addRow("%s: %s", locale, qPrintable(text)) << locale << text;
    };
    row("cs_CZ", "2.5");
    // The last group needs three digits, and 23 has two.
    row("cs_CZ", "1 23");
    row("en_US", "2,5");
    row("en_US", "1 234");
    row("en_US", "1,23");
    row("en_US", "1,234,56");
    // A grouping separator needs digits before it, and in the next row digits after it.
    row("en_US", ",123");
    row("en_US", "1,234,");
    row("sv_SE", "2.5");
    row("sv_SE", "1,5\u00D710^");
    row("de_CH", "1\u201923");
    row("de_CH", "1,234");
    // The left-to-right mark is taken before a sign, the right-to-left mark is not.
    row("he_IL", "\u200F-40");
    row("ar_EG", "1,234");
    row("ar_EG", "\u0661\u066C\u0662\u0663");
    row("fa_IR", "\u0661\u0660\u0660"); // Arabic-Indic digits, not the Persian ones
    row("cs_CZ", "\u2212\u22125");
    row("cs_CZ", "5\u2212");
    row("cs_CZ", "-\u22125");
    row("en_US", "\u2212 5");
    // The point stands in only where the locale's separator is not on the keyboard.
    row("cs_CZ", "1.5");
    row("de_DE", "1.5"); // the point groups digits there
    // Where the point stands in for U+066B it is still a decimal separator: it may not come twice,
    // stand beside the real one or group digits.
    row("ar_EG", "1.2.3");
    row("ar_EG", "1\u066B5.5");
    row("ar_EG", "1.5\u066B5");
    row("ar_EG", "1.234.567");
    row("fa_IR", "1,5");
    row("hi_IN", "1,2,3,4");
    // Pairs are allowed before the last three digits, but here a pair comes last.
    row("hi_IN", "12,345,67");
    row("C", "1 234");
}

void TestNumberText::rejected()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);

    QCOMPARE(NumberText(QLocale(locale)).read(text), std::nullopt);
}

void TestNumberText::written_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // %.17g in the row name keeps apart values that differ in the last place.
    const auto row = [](const char *locale, double value, const QString &expected) {
        QTest::addRow("%s: %.17g", locale, value) << locale << value << expected;
    };
    row("cs_CZ", 373.15, "373,15");
    // 340 / 9 = 37.777... is rounded to 15 significant digits, which turns the last 7 into 8.
    row("cs_CZ", 340.0 / 9, "37,7777777777778");
    row("cs_CZ", 212, "212");
    row("cs_CZ", 36.5, "36,5");
    row("cs_CZ", -273.15, "-273,15");
    // Fifteen digits still fit the plain form; 1e15 in the next row would need sixteen and
    // switches to an exponent.
    row("cs_CZ", 123456789012345.0, "123456789012345");
    row("cs_CZ", 1e15, "1E+15");
    // The exponent has at least two digits, so -7 is written as -07.
    row("cs_CZ", 1.5e-7, "1,5E-07");
    // Negative zero loses its sign.
    row("cs_CZ", -0.0, "0");
    row("cs_CZ", std::numeric_limits<double>::infinity(), "∞");
    row("cs_CZ", -std::numeric_limits<double>::infinity(), "-∞");
    // The largest double is about 1.7976931348623157e308. Rounded to 15 digits it would be
    // 1,79769313486232E+308, which is beyond the range and could not be read back, so the last
    // digit stays 1.
    row("cs_CZ", std::numeric_limits<double>::max(), "1,79769313486231E+308");
    row("cs_CZ", -std::numeric_limits<double>::max(), "-1,79769313486231E+308");
    row("cs_CZ", std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324");
    row("en_US", 373.15, "373.15");
    row("en_US", 340.0 / 9, "37.7777777777778");
    // Output carries no grouping, though reading accepts it.
    row("en_US", 1234567, "1234567");
    row("en_US", 100 / 3.6, "27.7777777777778");
    row("sv_SE", -40, "\u221240");
    // The exponent follows the locale, ×10^ here, and a positive one gets its sign as well.
    row("sv_SE", 1.5e20, "1,5\u00D710^+20");
    row("sv_SE", 1e-7, "1\u00D710^\u221207");
    row("fi_FI", -273.15, "\u2212273,15");
    row("fi_FI", 1e-7, "1E\u221207");
    row("de_CH", 1234567.5, "1234567.5");
    row("de_CH", -40, "-40");
    // Direction marks stay out of the left-to-right box.
    row("he_IL", -40, "-40");
    row("he_IL", 1.5e20, "1.5E+20");
    row("ar_EG", 212, "\u0662\u0661\u0662");
    row("ar_EG", -40, "-\u0664\u0660");
    row("ar_EG", 36.5, "\u0663\u0666\u066B\u0665");
    // The exponent's Arabic letters would be reordered around the digits.
    row("ar_EG", 1.5e20, "\u0661\u066B\u0665E+\u0662\u0660");
    // The minus stays U+2212, without the direction mark that read() accepts before it.
    row("fa_IR", -40, "\u2212\u06F4\u06F0");
    row("fa_IR", 37.5, "\u06F3\u06F7\u066B\u06F5");
    row("fa_IR", 1.5e20, "\u06F1\u066B\u06F5\u00D7\u06F1\u06F0^+\u06F2\u06F0");
    row("hi_IN", 1234567, "1234567");
    // The C locale has a lower-case e where cs_CZ and fi_FI have a capital one.
    row("C", 1e-7, "1e-07");
    row("C", 1234567, "1234567");
}

void TestNumberText::written()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(NumberText(QLocale(locale)).write(value), expected);
}

void TestNumberText::roundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");

    // 340 / 9 does not fit in 15 digits, and 1e308 and -5e-324 sit near the two ends of the range,
    // where rounding could push a written value out of it.
    for (const char *locale : Locales) {
        for (double value : {0.1, -98.6, 340.0 / 9, 1e20, 1.5e-7, 6.02214076e23, 1e308, -5e-324})
            QTest::addRow("%s: %.17g", locale, value) << locale << value;
    }
}

void TestNumberText::roundTrip()
{
    QFETCH(QString, locale);
    QFETCH(double, value);

    const NumberText numbers {QLocale(locale)};
    const QString text = numbers.write(value);
    const std::optional<double> back = numbers.read(text);
    QVERIFY2(back, qPrintable(text));
    // Writing keeps 15 significant digits, so that is what a round trip keeps.
    QCOMPARE(QString::number(*back, 'g', 15), QString::number(value, 'g', 15));
    // The double read back may differ from value past the 15th digit, yet writing it again must
    // give the same text: one round settles the number.
    QCOMPARE(numbers.write(*back), text);
}

void TestNumberText::everyLocale_data()
{
    QTest::addColumn<QLocale>("locale");

    const QList<QLocale> all
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Guards against a run that tests next to nothing because the list of locales came back short.
    QVERIFY(all.size() > 100);
    for (const QLocale &locale : all)
        QTest::addRow("%s", qPrintable(locale.bcp47Name())) << locale;
}

// What the program writes reads back under every locale Qt knows, and a plain keyboard works
// in each of them.
void TestNumberText::everyLocale()
{
    QFETCH(QLocale, locale);

    // The check functions of NumberRules return a text, and an empty one means that no rule was
    // broken, hence the comparisons with QString().
    const NumberRules rules(locale);
    const NumberText numbers(locale);
    // A fixed seed gives the same numbers on each run and for each locale, so a failure can be
    // repeated.
    QRandomGenerator random(42);

    for (int i = 0; i < 1500; ++i) {
        // Random bits taken as a double spread evenly over the exponents, from tiny values to huge
        // ones, and a NaN can come up too.
        const quint64 bits = random.generate64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        QCOMPARE(rules.checkWrite(value), QString());
    }
    // Decimal values, the kind people type, at every magnitude; and typed as on a plain
    // keyboard, in ASCII digits with the locale's decimal separator.
    for (int i = 0; i < 1500; ++i) {
        // The upper bound is exclusive, so digits has at most 15 places, as many as write() keeps.
        const qint64 digits = random.bounded(Q_INT64_C(1), Q_INT64_C(1'000'000'000'000'000));
        // -340 to 319 reaches past both ends of the double range.
        const int exponent = random.bounded(-340, 320);
        const std::string sign = random.bounded(2) ? "-" : "";
        const std::string decimal = sign + std::to_string(digits) + 'e' + std::to_string(exponent);
        double value = 0;
        // from_chars() reports a value out of range, and such a value skips the write check. The
        // typed text below is checked even then.
        if (std::from_chars(decimal.data(), decimal.data() + decimal.size(), value).ec
            == std::errc())
            QCOMPARE(rules.checkWrite(value), QString());

        // 1234567 becomes 1234, the separator and 567; 42 becomes 0, the separator and 042.
        // Without the padding to three places, 42 would read as 0.42 instead of 0.042. Markers
        // without L write ASCII digits whatever the default locale.
        const QString typed = QStringLiteral("%1%2%3%4e%5")
                                  .arg(QString::fromStdString(sign))
                                  .arg(digits / 1000)
                                  .arg(locale.decimalPoint())
                                  .arg(digits % 1000, 3, 10, QChar(u'0'))
                                  .arg(exponent);
        QCOMPARE(rules.checkRead(typed), QString());
    }

    QCOMPARE(numbers.read(u"-40"), -40.0);
    QCOMPARE(numbers.read(u"\u221240"), -40.0);
    // Whether 1.5 is a number depends on the locale: en_US takes it, de_DE does not. So the rules
    // are asked, and no fixed value is expected.
    QCOMPARE(rules.checkRead(u"1.5"), QString());
    QCOMPARE(numbers.read(u"+1E3"), 1000.0);
    QCOMPARE(numbers.read(u" 1e-400 "), 0.0);
    QCOMPARE(numbers.read(u"1e400"), std::nullopt);
    QCOMPARE(numbers.read(u"12abc"), std::nullopt);
    // Grouped in threes with the locale's own digits and separators.
    const QString group = locale.groupSeparator();
    // Writing 1, 234, 567 and 25 one by one yields the locale's digits, and the separators are
    // then set between them by hand. The result must read as 1234567.25 even where the usual
    // grouping is in pairs.
    const QString grouped = numbers.write(1) + group + numbers.write(234) + group
        + numbers.write(567) + locale.decimalPoint() + numbers.write(25);
    QCOMPARE(numbers.read(grouped), 1234567.25);
    QCOMPARE(rules.checkRead(grouped), QString());
    // negativeSign() can hold a direction mark beside the minus, and read() has to take it as it
    // comes.
    QCOMPARE(numbers.read(locale.negativeSign() + numbers.write(40)), -40.0);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
