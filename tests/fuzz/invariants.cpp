#include "invariants.h"

#include "numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace Zerudazer {

namespace {

// What a number may be written with under one locale, spelled out apart from NumberText so
// that the two can disagree.
struct Rules
{
    QLocale locale;
    NumberText numbers;
    QChar decimal;
    QString groups;
};

Rules rulesFor(QLocale::Language language, QLocale::Territory territory)
{
    const QLocale locale(language, territory);
    QString groups = locale.groupSeparator();
    if (groups == u"\u00A0")
        groups = QStringLiteral(" \u00A0\u202F"); // pasted text brings all three kinds of space
    return {locale, NumberText(locale), locale.decimalPoint().front(), groups};
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A number as the rules allow it once the blanks around it are gone: a sign, digits with
// group separators, at most one decimal separator, an exponent. The same number in the form
// std::from_chars reads goes to plain.
bool readForm(QStringView core, const Rules &rules, std::string &plain)
{
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return k < core.size() ? core[k] : QChar(); };
    if (at(i) == u'+' || at(i) == u'-') {
        if (at(i) == u'-')
            plain += '-';
        ++i;
    }
    bool digits = false;
    bool decimal = false;
    for (; i < core.size(); ++i) {
        const QChar c = core[i];
        if (isDigit(c)) {
            digits = true;
            plain += char(c.unicode());
        } else if (!decimal && rules.groups.contains(c)) {
        } else if (!decimal && c == rules.decimal) {
            decimal = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    if (i == core.size())
        return true;
    if (at(i) != u'e' && at(i) != u'E')
        return false;
    plain += 'e';
    ++i;
    if (at(i) == u'+' || at(i) == u'-')
        plain += char(core[i++].unicode());
    if (i == core.size())
        return false;
    for (; i < core.size(); ++i) {
        if (!isDigit(core[i]))
            return false;
        plain += char(core[i].unicode());
    }
    return true;
}

QStringView withoutBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front().isSpace())
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The value to 15 significant digits. The largest doubles round to 1.79769313486232e308,
// which is beyond the double range; the nearest 15-digit value within it is one step lower.
QString fifteenDigits(double value)
{
    QString text = QString::number(value, 'g', 15);
    bool ok = false;
    text.toDouble(&ok);
    if (!ok)
        text = QString::number(std::copysign(1.79769313486231e308, value), 'g', 15);
    return text;
}

int significantDigits(QStringView mantissa)
{
    int count = 0;
    for (QChar c : mantissa) {
        if (isDigit(c) && (count > 0 || c != u'0'))
            ++count;
    }
    return count;
}

QString shown(QStringView text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text.first(std::min<qsizetype>(text.size(), 80))) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    out += text.size() > 80 ? QStringLiteral("\"... (%1 characters)").arg(text.size())
                            : QStringLiteral("\"");
    return out;
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// Writing a value gives a number in the locale's own form, with at most 15 significant
// digits and no grouping, that reads back as the value to 15 significant digits.
QString checkWrite(const Rules &rules, double value)
{
    const QString text = rules.numbers.write(value);
    const std::optional<double> back = rules.numbers.read(text);
    if (!std::isfinite(value)) {
        if (back)
            return QStringLiteral("%1 is written %2, which reads as %3")
                .arg(number(value), shown(text), number(*back));
        return {};
    }
    std::string plain;
    const bool grouped = std::any_of(text.cbegin(), text.cend(),
                                     [&](QChar c) { return rules.groups.contains(c); });
    if (!readForm(text, rules, plain) || grouped)
        return QStringLiteral("%1 is written %2, which is not a plain number")
            .arg(number(value), shown(text));
    const qsizetype exponent = text.indexOf(u'E', 0, Qt::CaseInsensitive);
    if (significantDigits(QStringView(text).first(exponent < 0 ? text.size() : exponent)) > 15)
        return QStringLiteral("%1 is written %2, with more than 15 significant digits")
            .arg(number(value), shown(text));
    if (!back)
        return QStringLiteral("%1 is written %2, which does not read back")
            .arg(number(value), shown(text));
    if (fifteenDigits(*back) != fifteenDigits(value))
        return QStringLiteral("%1 is written %2, which reads back as %3")
            .arg(number(value), shown(text), number(*back));
    return {};
}

QString checkRead(const Rules &rules, QStringView text)
{
    const std::optional<double> value = rules.numbers.read(text);
    if (!value)
        return {};
    if (!std::isfinite(*value))
        return QStringLiteral("%1 reads as %2").arg(shown(text), number(*value));
    for (QChar c : text) {
        if (c.isLetter() && c != u'e' && c != u'E')
            return QStringLiteral("%1 holds a letter but reads as %2")
                .arg(shown(text), number(*value));
    }
    std::string plain;
    if (!readForm(withoutBlanks(text), rules, plain))
        return QStringLiteral("%1 is not a plain number but reads as %2")
            .arg(shown(text), number(*value));
    double meant = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), meant);
    if (error != std::errc() || end != plain.data() + plain.size() || meant != *value)
        return QStringLiteral("%1 means %2 but reads as %3")
            .arg(shown(text), QString::fromStdString(plain), number(*value));
    return checkWrite(rules, *value);
}

} // namespace

QString checkNumberText(QByteArrayView input)
{
    static const Rules all[] = {
        rulesFor(QLocale::Czech, QLocale::Czechia),
        rulesFor(QLocale::English, QLocale::UnitedStates),
    };
    const QString text = QString::fromUtf8(input);
    double value = 0;
    if (input.size() >= qsizetype(sizeof value))
        std::memcpy(&value, input.data(), sizeof value);

    for (const Rules &rules : all) {
        QString failure = checkRead(rules, text);
        if (failure.isEmpty() && input.size() >= qsizetype(sizeof value))
            failure = checkWrite(rules, value);
        if (!failure.isEmpty())
            return rules.locale.name() + QStringLiteral(": ") + failure;
    }
    return {};
}

} // namespace Zerudazer
