/*
 * Gives widgets the names, descriptions and roles that screen readers announce. A role travels as
 * a dynamic property: setAccessibleRole stores it on the widget, and the factory reads it back
 * when Qt asks for the widget's interface.
 */
#include "accessibility.h"

#include <QLabel>

namespace Zerudazer {

namespace {

constexpr char RoleProperty[] = "zerudazerAccessibleRole";

QAccessibleInterface *roleFromProperty(const QString &, QObject *object)
{
    const QVariant role = object->property(RoleProperty);
    // Null leaves the object to the other factories, so a widget without the property keeps the
    // interface Qt would give it anyway.
    if (!role.isValid() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), role.value<QAccessible::Role>());
}

} // namespace

void describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    QAccessible::installFactory(roleFromProperty); // kept once, see installAccessibleInterface
    widget->setProperty(RoleProperty, QVariant::fromValue(role));
}

AccessibleLabel::AccessibleLabel(QLabel *label, QAccessible::Role role)
    : QAccessibleWidget(label, role)
{ }

QString AccessibleLabel::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const QLabel *>(widget())->text();
    return QAccessibleWidget::text(t);
}

} // namespace Zerudazer
