#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace Zerudazer {

namespace {

constexpr QChar NoBreakSpace(0x00A0);
constexpr QChar NarrowNoBreakSpace(0x202F);

// At 15 digits the largest doubles round to 1.79769313486232e308, which is beyond the double
// range and would not read back; they are written as this, the nearest 15-digit value below.
constexpr double Largest15Digits = 1.79769313486231e308;

bool isSpaceSeparator(QChar c)
{
    return c == u' ' || c == NoBreakSpace || c == NarrowNoBreakSpace;
}

} // namespace

NumberText::NumberText(const QLocale &locale)
    : m_locale(locale)
{
    m_locale.setNumberOptions(m_locale.numberOptions() | QLocale::OmitGroupSeparator);

    // QLocale on its own also reads "inf" and "nan"; only what a number is written with passes.
    m_allowed = QStringLiteral("0123456789");
    const QString zero = m_locale.zeroDigit();
    if (zero.size() == 1 && zero.front() != u'0') {
        for (char16_t d = 0; d < 10; ++d)
            m_allowed += QChar(zero.front().unicode() + d);
    }
    const QString exponent = m_locale.exponential();
    m_allowed += m_locale.decimalPoint() + m_locale.groupSeparator() + m_locale.positiveSign()
        + m_locale.negativeSign() + exponent.toLower() + exponent.toUpper();

    const QString group = m_locale.groupSeparator();
    if (group.size() == 1 && isSpaceSeparator(group.front())) {
        // Where digits are grouped with a kind of space, users paste all three kinds.
        m_spaceGroup = group.front();
        m_allowed += u' ';
        m_allowed += NoBreakSpace;
        m_allowed += NarrowNoBreakSpace;
    }
}

std::optional<double> NumberText::read(QStringView text) const
{
    const QStringView number = text.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    bool otherSpaces = false;
    for (QChar c : number) {
        if (!m_allowed.contains(c))
            return std::nullopt;
        otherSpaces |= !m_spaceGroup.isNull() && isSpaceSeparator(c) && c != m_spaceGroup;
    }

    bool ok = false;
    double value = 0;
    if (otherSpaces) {
        QString normalized = number.toString();
        for (QChar &c : normalized) {
            if (isSpaceSeparator(c))
                c = m_spaceGroup;
        }
        value = m_locale.toDouble(normalized, &ok);
    } else {
        value = m_locale.toDouble(number, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString NumberText::write(double value) const
{
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
    if (value == 0)
        value = 0; // zero is written without a sign
    value = std::clamp(value, -Largest15Digits, Largest15Digits);
    return m_locale.toString(value, 'g', 15);
}

} // namespace Zerudazer
