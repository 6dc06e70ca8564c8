/*
 * Lets a plain QObject speak through the accessibility tree. announce() stores the message and
 * raises a show event; whoever handles that event reads the message back as the name of the
 * AccessibleAnnouncement.
 */
#include "announcement.h"

#include "accessibility.h"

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
        // The object's QObject parent places it in the tree, so that parent should have an
        // accessible interface itself.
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

} // namespace

Announcement::Announcement(QObject *parent)
    : QObject(parent)
{
    installAccessibleInterface<Announcement, AccessibleAnnouncement>();
}

void Announcement::announce(const QString &message)
{
    // Stored before the event goes out, since text() reads it from here.
    m_message = message;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace Zerudazer
