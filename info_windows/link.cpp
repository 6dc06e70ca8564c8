#include "link.h"

#include "accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace Zerudazer {

namespace {

class AccessibleLink : public AccessibleLabel
{
public:
    explicit AccessibleLink(Link *link)
        : AccessibleLabel(link, QAccessible::Link)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleLabel::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            emit static_cast<Link *>(widget())->activated();
    }
};

} // namespace

Link::Link(QWidget *parent)
    : QLabel(parent)
{
    installAccessibleInterface<Link, AccessibleLink>();
    setFocusPolicy(Qt::TabFocus);
}

void Link::keyPressEvent(QKeyEvent *event)
{
    const bool activates = event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space);
    const bool keypadEnter
        = event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter;
    if (!activates && !keypadEnter)
        return QLabel::keyPressEvent(event);
    // A held key opens the page once.
    if (!event->isAutoRepeat())
        emit activated();
}

void Link::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void Link::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    // Taken, so that the release comes back to the link.
    m_pressed = true;
}

void Link::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mouseDoubleClickEvent(event);
    m_pressed = false;
}

void Link::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit activated();
}

} // namespace Zerudazer
