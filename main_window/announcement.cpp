#include "announcement.h"

#include <QAccessibleObject>

namespace Zerudazer {

namespace {

class AccessibleAnnouncement : public QAccessibleObject
{
public:
    explicit AccessibleAnnouncement(Announcement *announcement)
        : QAccessibleObject(announcement)
    { }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Announcement *>(object())->message()
                                      : QString();
    }
};

QAccessibleInterface *accessibleAnnouncement(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(Announcement::staticMetaObject.className()))
        return new AccessibleAnnouncement(static_cast<Announcement *>(object));
    return nullptr;
}

} // namespace

Announcement::Announcement(QObject *parent)
    : QObject(parent)
{
    [[maybe_unused]] static const bool accessible
        = (QAccessible::installFactory(accessibleAnnouncement), true);
}

void Announcement::announce(const QString &message)
{
    m_message = message;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace Zerudazer
