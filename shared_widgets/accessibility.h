#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QLabel;
class QWidget;

namespace Zerudazer {

// What a screen reader says for a control: what it is, then what it holds or does.
void describe(QWidget *control, const QString &name, const QString &description);

// The role a screen reader is given for a widget whose class tells it nothing better: a plain
// QWidget passes for a filler, neither a window nor a group.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

// Screen readers are given Interface(Object *) for every Object, and for objects of classes
// derived from it that have no interface of their own.
template<typename Object, typename Interface>
QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(Object::staticMetaObject.className()))
        return new Interface(static_cast<Object *>(object));
    return nullptr;
}

// Installs that factory. Object's constructor calls it: Qt keeps a factory once, however often
// it is installed (measured on Qt 6.4.2), and drops them all with the application.
template<typename Object, typename Interface> void installAccessibleInterface()
{
    QAccessible::installFactory(accessibleInterface<Object, Interface>);
}

// A label to screen readers in the role given, named by its text unless it has a name of its
// own.
class AccessibleLabel : public QAccessibleWidget
{
public:
    AccessibleLabel(QLabel *label, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
};

} // namespace Zerudazer
