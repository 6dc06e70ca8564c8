#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Zerudazer {

namespace {

constexpr QChar NoBreakSpace(0x00A0);
constexpr QChar NarrowNoBreakSpace(0x202F);
constexpr QChar RightSingleQuotationMark(0x2019);
constexpr QChar MinusSign(0x2212);

// At 15 digits the largest doubles round to 1.79769313486232e308, which is beyond the double
// range and would not read back; they are written as this, the nearest 15-digit value below.
constexpr double Largest15Digits = 1.79769313486231e308;

// Exponents beyond this mean the same as this: far out of range either way.
constexpr long long ExponentCap = 1'000'000'000;

bool isSpaceSeparator(QChar c)
{
    return c == u' ' || c == NoBreakSpace || c == NarrowNoBreakSpace;
}

// Some locales put direction marks into their signs for right-to-left text. In our
// left-to-right boxes they do nothing visible, and copied along they spoil the number for
// other programs.
QString withoutFormatMarks(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

bool hasRightToLeft(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

qsizetype codePoints(QStringView text)
{
    return text.size()
        - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// Every spelling once, the longest first, so that a spelling that begins another never
// takes its place.
QList<QString> spellings(QList<QString> list)
{
    list.removeIf([](const QString &s) { return s.isEmpty(); });
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

} // namespace

NumberText::NumberText(const QLocale &locale)
    : m_locale(locale)
{
    const QString zero = m_locale.zeroDigit();
    m_zero = zero.toUcs4().value(0, U'0');
    for (char32_t d = 0; d < 10; ++d) {
        const char32_t code = m_zero + d;
        m_digits[d] = QString::fromUcs4(&code, 1);
    }
    const auto withAsciiDigits = [&](QString text) {
        for (char32_t d = 0; d < 10; ++d)
            text.replace(m_digits[d], QString(QChar(u'0' + d)));
        return text;
    };

    m_decimal = m_locale.decimalPoint();
    if (m_decimal.isEmpty())
        m_decimal = QStringLiteral(".");
    const QString group = m_locale.groupSeparator();
    // Where the separator is not on a Latin keyboard (U+066B), its point stands in for it,
    // unless the point already groups digits there.
    const bool keyboardDecimal = std::all_of(m_decimal.begin(), m_decimal.end(),
                                             [](QChar c) { return c.unicode() < 0x80; });
    m_decimals = {m_decimal};
    if (!keyboardDecimal && group != u".")
        m_decimals.append(QStringLiteral("."));
    m_decimals = spellings(m_decimals);

    if (group.size() == 1 && isSpaceSeparator(group.front())) {
        // Where digits are grouped with a kind of space, users paste all three kinds.
        m_groups = {QStringLiteral(" "), QString(NoBreakSpace), QString(NarrowNoBreakSpace)};
    } else if (group == RightSingleQuotationMark || group == u"'") {
        // The keyboard has the plain apostrophe only.
        m_groups = {QString(RightSingleQuotationMark), QStringLiteral("'")};
    } else {
        m_groups = {group};
    }
    m_groups = spellings(m_groups);

    // The sizes of the groups as the locale writes them: 12,34,56,789 in India.
    QLocale grouping = m_locale;
    grouping.setNumberOptions({});
    if (!group.isEmpty()) {
        const QStringList groups = grouping.toString(123456789012LL).split(group);
        if (groups.size() >= 3) {
            m_lastGroup = codePoints(groups.at(groups.size() - 1));
            m_group = codePoints(groups.at(groups.size() - 2));
        }
    }

    m_writtenMinus = withoutFormatMarks(m_locale.negativeSign());
    m_writtenPlus = withoutFormatMarks(m_locale.positiveSign());
    if (m_writtenMinus.isEmpty())
        m_writtenMinus = QStringLiteral("-");
    if (m_writtenPlus.isEmpty())
        m_writtenPlus = QStringLiteral("+");
    // U+2212 is how typeset text and many programs write a minus, whatever the locale's own.
    m_minus = spellings(
        {QStringLiteral("-"), QString(MinusSign), m_locale.negativeSign(), m_writtenMinus});
    m_plus = spellings({QStringLiteral("+"), m_locale.positiveSign(), m_writtenPlus});

    // An exponent in right-to-left letters would be reordered around the digits in a
    // left-to-right box, far from where it belongs.
    const QString exponent = m_locale.exponential();
    m_writtenExponent = hasRightToLeft(exponent) ? QStringLiteral("E") : exponent;
    m_exponents = spellings({QStringLiteral("e"), QStringLiteral("E"), exponent, exponent.toLower(),
                             exponent.toUpper(), withAsciiDigits(exponent), m_writtenExponent});
}

bool NumberText::groupsFit(const QList<qsizetype> &groups) const
{
    // groups: the digits before each separator and after the last one.
    const auto fit = [&](qsizetype size, qsizetype last) {
        if (groups.back() != last || groups.front() > size)
            return false;
        return std::all_of(groups.begin() + 1, groups.end() - 1,
                           [&](qsizetype g) { return g == size; });
    };
    // Groups of three are read everywhere, also where the locale groups differently.
    return fit(m_group, m_lastGroup) || fit(3, 3);
}

std::optional<double> NumberText::read(QStringView text) const
{
    const QStringView number = text.trimmed();
    qsizetype at = 0;
    const auto takeOne = [&](const QString &spelling) {
        if (!number.sliced(at).startsWith(spelling))
            return false;
        at += spelling.size();
        return true;
    };
    const auto take = [&](const QList<QString> &spelled) {
        return std::any_of(spelled.begin(), spelled.end(), takeOne);
    };
    // The value of the digit at `at`, which it then passes, or -1.
    const auto digitAt = [&](qsizetype &i) {
        if (i >= number.size())
            return -1;
        const char16_t c = number[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++i;
            return int(c - u'0');
        }
        char32_t code = c;
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < number.size()
            && QChar::isLowSurrogate(number[i + 1].unicode())) {
            code = QChar::surrogateToUcs4(c, number[i + 1].unicode());
            width = 2;
        }
        if (code < m_zero || code > m_zero + 9)
            return -1;
        i += width;
        return int(code - m_zero);
    };
    const auto digit = [&] { return digitAt(at); };

    // The same number in the form std::from_chars reads.
    std::string plain;
    plain.reserve(std::size_t(number.size()) + 4);
    if (take(m_minus))
        plain += '-';
    else
        take(m_plus);

    // How far the first significant digit lies from the decimal separator, to tell a number
    // too large for a double from one too small.
    long long magnitude = 0;
    bool significant = false;
    bool anyDigit = false;

    QList<qsizetype> groups;
    qsizetype run = 0;
    for (;;) {
        if (const int d = digit(); d >= 0) {
            plain += char('0' + d);
            anyDigit = true;
            significant |= d != 0;
            magnitude += significant;
            ++run;
            continue;
        }
        const qsizetype before = at;
        if (run > 0 && take(m_groups)) {
            qsizetype next = at;
            if (digitAt(next) >= 0) {
                groups.append(run);
                run = 0;
                continue;
            }
            at = before;
        }
        break;
    }
    if (!groups.isEmpty()) {
        groups.append(run);
        if (!groupsFit(groups))
            return std::nullopt;
    }

    if (take(m_decimals)) {
        bool first = true;
        for (int d; (d = digit()) >= 0;) {
            if (first)
                plain += anyDigit ? "." : "0.";
            first = false;
            plain += char('0' + d);
            anyDigit = true;
            if (!significant)
                magnitude -= d == 0;
            significant |= d != 0;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    if (at < number.size() && take(m_exponents)) {
        plain += 'e';
        bool negative = false;
        if (take(m_minus)) {
            plain += '-';
            negative = true;
        } else {
            take(m_plus);
        }
        long long exponent = 0;
        bool exponentDigit = false;
        for (int d; (d = digit()) >= 0;) {
            plain += char('0' + d);
            exponent = std::min(exponent * 10 + d, ExponentCap);
            exponentDigit = true;
        }
        if (!exponentDigit)
            return std::nullopt;
        magnitude += negative ? -exponent : exponent;
    }
    if (at != number.size())
        return std::nullopt;

    double value = 0;
    const char *end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, value);
    if (stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too close to zero for a double: zero is the nearest. Too large: no number at all.
        if (magnitude > 0)
            return std::nullopt;
        return plain.front() == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc())
        return std::nullopt;
    return value;
}

QString NumberText::write(double value) const
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : m_writtenMinus + QStringLiteral("∞");
    if (value == 0)
        return m_digits[0]; // zero is written without a sign
    value = std::clamp(value, -Largest15Digits, Largest15Digits);

    char buffer[32];
    const auto [end, error]
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text;
    text.reserve(2 * (end - buffer));
    for (const char *c = buffer; c != end; ++c) {
        switch (*c) {
        case '-':
            text += m_writtenMinus;
            break;
        case '+':
            text += m_writtenPlus;
            break;
        case '.':
            text += m_decimal;
            break;
        case 'e':
            text += m_writtenExponent;
            break;
        default:
            text += m_digits[*c - '0'];
        }
    }
    return text;
}

} // namespace Zerudazer
