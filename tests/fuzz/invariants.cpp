/*
 * Holds NumberText against a second, independent description of how numbers are spelled in a
 * locale. The NumberRules constructor turns the locale's signs, separators and digits into one
 * regular expression for reading and a set of pieces for writing. For reading, meaning() matches
 * the text, rewrites it as a plain C number and has cRead() evaluate it; for writing,
 * fifteenDigits() rounds the value and spelled() puts it in the locale's characters. checkRead()
 * and checkWrite() compare these results with NumberText, and checkNumberText() runs both over a
 * fixed table of locales, stopping at the first failure text that is not empty.
 */
#include "invariants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace Zerudazer {

namespace {

// Every character QChar::isSpace() takes: the Unicode separators and the blank controls.
const QString Blank = QStringLiteral(
    "[\\t-\\r \\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}"
    "\\x{3000}]");

// The left-to-right, right-to-left and Arabic letter marks are invisible, yet some locales carry
// them in their signs.
bool isDirectionMark(QChar c)
{
    return c == u'\u200E' || c == u'\u200F' || c == u'\u061C';
}

QString withoutDirectionMarks(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (!isDirectionMark(c))
            out += c;
    }
    return out;
}

// Joins the spellings into one non-capturing group, escaped so that a point or a plus stands for
// itself. Empty spellings are dropped first, as an empty alternative would match without taking a
// character and make a required separator optional.
QString anyOf(QStringList spellings)
{
    spellings.removeAll(QString());
    spellings.removeDuplicates();
    for (QString &s : spellings)
        s = QRegularExpression::escape(s);
    return QStringLiteral("(?:%1)").arg(spellings.join(u'|'));
}

// Written as an escape for use inside a character class: U+0660 becomes \x{660}.
QString codePoint(char32_t c)
{
    return QStringLiteral("\\x{%1}").arg(uint(c), 0, 16);
}

QString shown(QStringView text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text.first(std::min<qsizetype>(text.size(), 80))) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
    }
    out += text.size() > 80 ? QStringLiteral("\"... (%1 characters)").arg(text.size())
                            : QStringLiteral("\"");
    return out;
}

// 17 significant digits tell two different doubles apart, so a message does not show the same
// number twice for a mismatch in the last bit.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// Compares the bits, since == would take 0 and -0 for equal and a NaN for unequal to itself.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where the first significant digit of a plain number ("-12.5e-3", "1e+308") stands: 0 for the
// ones, 1 for the tens, -1 for the tenths. The exponent is held at a million, far beyond any
// double.
long firstDigitPlace(std::string_view plain)
{
    const std::size_t e = plain.find('e');
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = plain.substr(e + 1);
        const bool negative = digits.starts_with('-');
        if (negative || digits.starts_with('+'))
            digits.remove_prefix(1);
        // Capping at every step keeps the sum from overflowing, however many digits the exponent
        // has.
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000L);
        if (negative)
            exponent = -exponent;
    }
    const std::string_view mantissa = plain.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_of("123456789");
    // In "12.5" the point is at 2 and the first digit at 0, giving place 1; in "0.05" they are at
    // 1 and 3, giving -2.
    const long place = first < point ? long(point - first) - 1 : -long(first - point);
    return place + exponent;
}

// The value strtod gives in the C locale: from_chars reads the same numbers on every system
// and under every locale, but leaves a number beyond the double range unread, where strtod
// gives infinity, or zero below the smallest double.
double cRead(const std::string &plain)
{
    // from_chars takes no leading plus sign, so the callers pass a minus or nothing in front of
    // the digits.
    double value = 0;
    if (std::from_chars(plain.data(), plain.data() + plain.size(), value).ec
        != std::errc::result_out_of_range)
        return value;
    // The same error code reports too large and too small, so the place of the first digit
    // decides: "1.0e999" gives infinity, "1.0e-999" gives zero. The sign is kept in both cases,
    // down to -0.
    const double magnitude = firstDigitPlace(plain) > 0 ? HUGE_VAL : 0.0;
    return plain.starts_with('-') ? -magnitude : magnitude;
}

// The value to 15 significant digits in C's general format, ties to even as printf rounds
// them. The largest doubles round to 1.79769313486232e308, which is beyond the double range;
// the nearest 15-digit value within it is one step lower.
QString fifteenDigits(double value)
{
    // Catches -0 as well, which to_chars would print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    const auto printed = [](double v) {
        char text[32];
        // The longest result has a sign, 15 digits, a point and a four-character exponent, 21
        // characters in all, so the buffer of 32 suffices and the error code needs no look.
        char *end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
        return std::string(text, end);
    };
    std::string text = printed(value);
    if (std::isinf(cRead(text)))
        text = printed(std::copysign(1.79769313486231e308, value));
    return QString::fromStdString(text);
}

} // namespace

// The pieces for writing and the grammar for reading are set here once; the checks are const and
// leave them as they are.
NumberRules::NumberRules(const QLocale &locale)
    : m_locale(locale)
    , m_numbers(locale)
    , m_zero(locale.zeroDigit().toUcs4().value(0))
{
    for (char32_t d = 0; d < 10; ++d) {
        // Built from a code point, not a QChar, because digits such as the Chakma ones lie beyond
        // U+FFFF and take two UTF-16 units.
        const char32_t c = m_zero + d;
        m_digits[d] = QString::fromUcs4(&c, 1);
    }
    m_decimal = locale.decimalPoint();
    // Signs are expected to be written without direction marks, while the grammar below reads them
    // with or without.
    m_minus = withoutDirectionMarks(locale.negativeSign());
    m_plus = withoutDirectionMarks(locale.positiveSign());
    m_exponent = locale.exponential();
    // A copy to loop over, since the loop assigns to m_exponent. A right-to-left letter in the
    // exponent sign makes the written form a plain E; the locale's own sign still reads.
    const QString ownExponent = m_exponent;
    for (QChar c : ownExponent) {
        if (c.isLetter() && (c.direction() == QChar::DirR || c.direction() == QChar::DirAL))
            m_exponent = QStringLiteral("E");
    }

    const QString digit = m_zero == U'0'
        ? QStringLiteral("[0-9]")
        : QStringLiteral("[0-9%1-%2]").arg(codePoint(m_zero), codePoint(m_zero + 9));
    // Blanks used as group separators stand for one another, and so do the two apostrophes, so
    // text typed with the other kind reads too.
    const QString group = locale.groupSeparator();
    QString groups = anyOf({group});
    if (group == u" " || group == u"\u00A0" || group == u"\u202F")
        groups = QStringLiteral("[ \\x{A0}\\x{202F}]");
    else if (group == u"'" || group == u"\u2019")
        groups = QStringLiteral("['\\x{2019}]");

    // Grouped integers: groups of three, or the locale's own sizes where they differ, as in
    // 1,00,00,000 for ten million in India.
    QStringList integer = {digit + u'+'};
    // At least one separator is required, as ungrouped digits have their own alternative. With 2
    // and 3 the pattern takes 1,00,00,000: one or two digits, pairs, then a last group of three.
    const auto grouped = [&](int higher, int last) {
        return QStringLiteral("%1{1,%2}(?:%3%1{%2})*%3%1{%4}")
            .arg(digit)
            .arg(higher)
            .arg(groups)
            .arg(last);
    };
    integer << grouped(3, 3);
    QLocale grouping = locale;
    // Clears options that would leave the separators out of the sample number.
    grouping.setNumberOptions({});
    // Ten million splits into four parts when the higher groups are pairs, 1 00 00 000, but into
    // three when they are threes, 10 000 000. Sizes count code points, since one digit may take
    // two UTF-16 units.
    const QStringList parts = grouping.toString(10000000LL).split(group);
    if (!group.isEmpty() && parts.size() == 4 && parts[1].size() == parts[2].size())
        integer << grouped(parts[1].toUcs4().size(), parts[3].toUcs4().size());

    // An exponent sign that spells its ten in the locale's digits is also taken with 10 in ASCII
    // digits.
    QString asciiExponent;
    for (char32_t c : locale.exponential().toUcs4()) {
        if (c >= m_zero && c <= m_zero + 9)
            c = U'0' + (c - m_zero);
        asciiExponent += QString::fromUcs4(&c, 1);
    }
    const QString exponent = QStringLiteral("(?i:%1)").arg(
        anyOf({QStringLiteral("e"), locale.exponential(), asciiExponent}));
    // The minus sign U+2212 in every locale; the keyboard's point where the locale's decimal
    // separator is a character the keyboard lacks, unless the point groups digits there.
    const QString minus
        = anyOf({QStringLiteral("-"), QStringLiteral("\u2212"), locale.negativeSign(), m_minus});
    const QString plus = anyOf({QStringLiteral("+"), locale.positiveSign(), m_plus});
    QStringList decimals = {m_decimal};
    const bool keyboardDecimal = std::all_of(m_decimal.begin(), m_decimal.end(),
                                             [](QChar c) { return c.unicode() < 0x80; });
    if (!keyboardDecimal && group != u".")
        decimals << QStringLiteral(".");
    const QString decimal = anyOf(decimals);

    // The lookahead asks for a digit, or a decimal separator with a digit after it. With a decimal
    // comma, "5", "5," and ",5" match, while a lone comma, a lone sign and an empty text do not.
    // Blanks may stand at both ends but not between sign and number.
    m_grammar.setPattern(QStringLiteral("\\A%1*(?:(?<minus>%2)|%3)?(?=%4|%5%4)"
                                        "(?<integer>%6)?(?:%5(?<fraction>%4*))?"
                                        "(?:%7(?:(?<exponentMinus>%2)|%3)?(?<exponent>%4+))?"
                                        "%1*\\z")
                             .arg(Blank, minus, plus, digit, decimal,
                                  QStringLiteral("(?:%1)").arg(integer.join(u'|')), exponent));
    // A broken pattern would match nothing and put the blame on NumberText, so the run ends here.
    if (!m_grammar.isValid())
        qFatal("%s: %s", qPrintable(locale.name()), qPrintable(m_grammar.errorString()));
}

// What the text means as a number of this locale, or nothing when it is none or lies beyond
// the double range.
std::optional<double> NumberRules::meaning(QStringView text) const
{
    // A copy: match(QStringView) is deprecated from Qt 6.8, and matchView is new in 6.5.
    const QRegularExpressionMatch match = m_grammar.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    std::string plain;
    // Copies digits of either script as ASCII and skips the rest, which drops the group
    // separators.
    const auto digits = [&](QStringView part) {
        for (char32_t c : part.toUcs4()) {
            if (c >= U'0' && c <= U'9')
                plain += char(c);
            else if (c >= m_zero && c <= m_zero + 9)
                plain += char('0' + (c - m_zero));
        }
    };
    if (match.hasCaptured(u"minus"))
        plain += '-';
    digits(match.capturedView(u"integer"));
    // Written even without a fraction, because firstDigitPlace() measures from it. With a decimal
    // comma, "-1234,5e2" becomes "-1234.5e2", and "5," becomes "5.0".
    plain += '.';
    digits(match.capturedView(u"fraction"));
    if (plain.back() == '.')
        plain += '0';
    if (match.hasCaptured(u"exponent")) {
        plain += match.hasCaptured(u"exponentMinus") ? "e-" : "e";
        digits(match.capturedView(u"exponent"));
    }
    const double value = cRead(plain);
    // Too large a number has no meaning here, but one too small for a double still means zero.
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

// Takes the output of fifteenDigits(): characters other than the two signs, the point and e must
// be ASCII digits, as they index m_digits. With a decimal comma and E, "1.5e+20" becomes
// "1,5E+20".
QString NumberRules::spelled(const QString &plain) const
{
    QString text;
    for (QChar c : plain) {
        if (c == u'-')
            text += m_minus;
        else if (c == u'+')
            text += m_plus;
        else if (c == u'.')
            text += m_decimal;
        else if (c == u'e')
            text += m_exponent;
        else
            text += m_digits[c.unicode() - u'0'];
    }
    return text;
}

QString NumberRules::checkRead(QStringView text) const
{
    const std::optional<double> meant = meaning(text);
    const std::optional<double> value = m_numbers.read(text);
    if (!meant && !value)
        return {};
    if (!meant)
        return QStringLiteral("%1 is no number within the double range but reads as %2")
            .arg(shown(text), number(*value));
    if (!value)
        return QStringLiteral("%1 means %2 but does not read").arg(shown(text), number(*meant));
    // Bitwise, so "-0" has to read as -0 even though that value is written as "0".
    if (!same(*meant, *value))
        return QStringLiteral("%1 means %2 but reads as %3")
            .arg(shown(text), number(*meant), number(*value));
    return checkWrite(*value);
}

QString NumberRules::checkWrite(double value) const
{
    const QString text = m_numbers.write(value);
    const std::optional<double> back = m_numbers.read(text);
    // Returns before the spelling is compared, as spelled() has no characters for infinity or NaN.
    if (!std::isfinite(value)) {
        if (back)
            return QStringLiteral("%1 is written %2, which reads as %3")
                .arg(number(value), shown(text), number(*back));
        return {};
    }
    const QString expected = spelled(fifteenDigits(value));
    if (text != expected)
        return QStringLiteral("%1 is written %2 instead of %3")
            .arg(number(value), shown(text), shown(expected));
    if (!back)
        return QStringLiteral("%1 is written %2, which does not read back")
            .arg(number(value), shown(text));
    // Compares texts, not values, because 15 digits may lose the last bits: 0.30000000000000004 is
    // written as 0.3, reads back as a different double, and must be written as 0.3 again.
    const QString again = m_numbers.write(*back);
    if (again != text)
        return QStringLiteral("%1 is written %2, which reads back as %3, written %4")
            .arg(number(value), shown(text), number(*back), shown(again));
    return {};
}

QString checkNumberText(QByteArrayView input)
{
    // Static, so the patterns are built on the first call and not for every input.
    static const NumberRules all[] = {
        NumberRules(QLocale(QLocale::Czech, QLocale::Czechia)),
        NumberRules(QLocale(QLocale::English, QLocale::UnitedStates)),
        NumberRules(QLocale(QLocale::Swedish, QLocale::Sweden)),
        NumberRules(QLocale(QLocale::German, QLocale::Switzerland)),
        NumberRules(QLocale(QLocale::Arabic, QLocale::Egypt)),
        NumberRules(QLocale(QLocale::Persian, QLocale::Iran)),
        NumberRules(QLocale(QLocale::Hindi, QLocale::India)),
        NumberRules(QLocale(QLocale::Hebrew, QLocale::Israel)),
        NumberRules(QLocale(QLocale::Kashmiri, QLocale::India)),
        NumberRules(QLocale(QLocale::Ukrainian, QLocale::Ukraine)),
        NumberRules(QLocale(QLocale::Chakma, QLocale::Bangladesh)),
    };
    // Bytes that are not valid UTF-8 turn into replacement characters, so arbitrary input still
    // gives a text to try.
    const QString text = QString::fromUtf8(input);
    double value = 0;
    // Inputs shorter than a double are tried as text alone.
    const bool hasValue = input.size() >= qsizetype(sizeof value);
    // Copied, as the input need not be aligned for a double.
    if (hasValue)
        std::memcpy(&value, input.data(), sizeof value);

    for (const NumberRules &rules : all) {
        QString failure = rules.checkRead(text);
        if (failure.isEmpty() && hasValue)
            failure = rules.checkWrite(value);
        if (!failure.isEmpty())
            return rules.locale().name() + QStringLiteral(": ") + failure;
    }
    return {};
}

} // namespace Zerudazer
