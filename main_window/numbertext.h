#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace Zerudazer {

// The program's rules for numbers as text, under one locale's regional settings.
class NumberText
{
public:
    explicit NumberText(const QLocale &locale);

    // Reads a whole text as a number: blanks around it, a leading sign, the locale's decimal
    // and group separators and an exponent are allowed. Anything else, a number beyond the
    // double range included, gives nothing.
    std::optional<double> read(QStringView text) const;

    // General format with at most 15 significant digits, the locale's decimal separator and
    // no digit grouping.
    QString write(double value) const;

    const QLocale &locale() const { return m_locale; }

private:
    QLocale m_locale;
    QString m_allowed; // every character a number can be written with
    QChar m_spaceGroup; // the locale's group separator when it is a kind of space, else null
};

} // namespace Zerudazer
