#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace Zerudazer {

// The program's rules for numbers as text, under one locale's regional settings.
class NumberText
{
public:
    explicit NumberText(const QLocale &locale);

    // Reads a whole text as a number: blanks around it, a leading sign, digits grouped with
    // the locale's group separator, the locale's decimal separator and an exponent. Digits,
    // signs and the exponent may be the locale's own or those of a plain keyboard; U+2212 is
    // a minus everywhere, and the point is a decimal separator where the locale's own is not
    // ASCII and the point does not group digits. Anything
    // else, a number beyond the double range included, gives nothing; a number too close to
    // zero for a double gives the nearest one.
    std::optional<double> read(QStringView text) const;

    // General format with at most 15 significant digits, the locale's digits and decimal
    // separator, no digit grouping and a leading minus for negative values.
    QString write(double value) const;

    const QLocale &locale() const { return m_locale; }

    // How write() spells the exponent.
    const QString &writtenExponent() const { return m_writtenExponent; }

private:
    bool groupsFit(const QList<qsizetype> &groups) const;

    QLocale m_locale;

    // Reading: every spelling of each part, longest first.
    char32_t m_zero = U'0'; // the locale's own zero digit, read beside the ASCII one
    QList<QString> m_decimals;
    QList<QString> m_groups;
    QList<QString> m_minus;
    QList<QString> m_plus;
    QList<QString> m_exponents;
    qsizetype m_lastGroup = 3; // digits in the group next to the decimal separator
    qsizetype m_group = 3; // digits in each group before it

    // Writing: one spelling of each.
    std::array<QString, 10> m_digits;
    QString m_decimal;
    QString m_writtenMinus;
    QString m_writtenPlus;
    QString m_writtenExponent;
};

} // namespace Zerudazer
