#include "appearance.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace Zerudazer {

namespace {

constexpr char RoleProperty[] = "zerudazerAccessibleRole";

QAccessibleInterface *roleFromProperty(const QString &, QObject *object)
{
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), role.value<QAccessible::Role>());
}

} // namespace

QFont msSansSerif(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("PT Sans"));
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
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace Zerudazer
