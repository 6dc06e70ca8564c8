#pragma once

#include "numbertext.h"

#include <QByteArrayView>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <array>

namespace Zerudazer {

// The number text rules under one locale, spelled out apart from NumberText so that the two
// can disagree. Each check gives a description of the first rule NumberText breaks, or an
// empty string when all hold.
class NumberRules
{
public:
    explicit NumberRules(const QLocale &locale);

    // The text is read exactly when it is a number of this locale within the double range,
    // as the value strtod gives that number; the value read is then written as checkWrite
    // says.
    QString checkRead(QStringView text) const;

    // The value is written in the locale's spelling of the general format at 15 significant
    // digits, without a sign on zero, and what is written reads back as a value that is
    // written the same. Infinite values and NaN are written as text that does not read.
    QString checkWrite(double value) const;

    const QLocale &locale() const { return m_locale; }

private:
    std::optional<double> meaning(QStringView text) const;
    QString spelled(const QString &plain) const;

    QLocale m_locale;
    NumberText m_numbers;
    QRegularExpression m_grammar;
    char32_t m_zero;
    std::array<QString, 10> m_digits;
    QString m_decimal;
    QString m_minus;
    QString m_plus;
    QString m_exponent;
};

// Puts one input through the rules under several locales: the bytes as UTF-8 text to read,
// and their first eight as a double to write. Gives the first rule broken, or an empty string.
QString checkNumberText(QByteArrayView input);

} // namespace Zerudazer
