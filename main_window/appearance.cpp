/*
 * Holds helpers the windows share for colours, fonts, labels and accessible roles. readableOn()
 * relies on contrast(), which compares two luminances. setAccessibleRole() only stores a property
 * on the widget; roleFromProperty() turns it into an interface when Qt asks for one.
 */
#include "appearance.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace Zerudazer {

namespace {

constexpr char RoleProperty[] = "zerudazerAccessibleRole";

QAccessibleInterface *roleFromProperty(const QString &, QObject *object)
{
    const QVariant role = object->property(RoleProperty);
    // Null passes the object on to other factories. The widget check also guards the cast below.
    if (!role.isValid() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), role.value<QAccessible::Role>());
}

qreal luminance(QColor colour)
{
    // Undoes the sRGB curve, as the weights below apply to linear light. They add up to 1, so
    // black gives 0 and white 1.
    const auto linear
        = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

qreal contrast(QColor a, QColor b)
{
    const qreal first = luminance(a);
    const qreal second = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, black and white 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(QColor colour, QColor background)
{
    const QColor towards
        = contrast(Qt::white, background) > contrast(Qt::black, background) ? Qt::white : Qt::black;
    constexpr int Steps = 64;
    // Step 0 is the colour itself, so one that is readable already keeps its shade. The last step
    // is 63/64 of the way; the full black or white is the fallback after the loop.
    for (int step = 0; step < Steps; ++step) {
        const qreal t = qreal(step) / Steps;
        const QColor blend
            = QColor::fromRgbF(float(colour.redF() + t * (towards.redF() - colour.redF())),
                               float(colour.greenF() + t * (towards.greenF() - colour.greenF())),
                               float(colour.blueF() + t * (towards.blueF() - colour.blueF())));
        // Blended in 8 bits, as it is painted.
        const QColor painted(blend.rgb());
        if (contrast(painted, background) >= ReadableContrast)
            return painted;
    }
    return towards;
}

QFont msSansSerif(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("PT Sans"));
    // Guides Qt to another sans-serif font where PT Sans is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont dialogFont()
{
    return msSansSerif(8.25);
}

void describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    // The static runs its initialiser once, so the factory is installed a single time however many
    // widgets get a role.
    [[maybe_unused]] static const bool installed
        = (QAccessible::installFactory(roleFromProperty), true);
    widget->setProperty(RoleProperty, QVariant::fromValue(role));
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icon-32.png"));
}

QLabel *placeLabel(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *label = place<QLabel>(parent, name, geometry);
    // Otherwise QLabel would guess the format and could render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace Zerudazer
