/*
 * Turns key, mouse and screen-reader input into one signal, activated(). The mouse route spans two
 * events: a press sets m_pressed, and the release consumes it. The key route asks m_heldKey on
 * each press and reports each release to it. AccessibleLink emits the signal itself and touches
 * neither of these.
 */
#include "link.h"

#include "accessibility.h"
#include "enterkey.h"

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
        // A disabled link ignores the action, and so does any name other than the press action.
        if (action == pressAction() && widget()->isEnabled())
            emit static_cast<Link *>(widget())->activated();
    }
};

} // namespace

Link::Link(QWidget *parent)
    : QLabel(parent)
{
    installAccessibleInterface<Link, AccessibleLink>();
    // A QLabel takes no focus by default, and without it no key would arrive here.
    setFocusPolicy(Qt::TabFocus);
}

void Link::keyPressEvent(QKeyEvent *event)
{
    const bool space = event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier;
    if (!isEnter(event) && !space) {
        if (isReturnOrEnter(event))
            return event->accept(); // with a modifier: nothing (see isEnter())
        // QLabel leaves the key unaccepted, so it travels on to the parent; the accept above stops
        // a modified Return from doing so.
        return QLabel::keyPressEvent(event);
    }
    // A held key opens the page once.
    if (!m_heldKey.repeats(event))
        emit activated();
}

void Link::keyReleaseEvent(QKeyEvent *event)
{
    m_heldKey.released(event);
    QLabel::keyReleaseEvent(event);
}

void Link::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Drawn after the label's own painting, so that the frame lies on top.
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
    // Qt sends press, release, double-click, release. QWidget's own handler would call
    // mousePressEvent() and arm the second release.
    m_pressed = false;
}

void Link::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    // The release arrives even when the pointer has left the link, so dragging off before letting
    // go cancels the click.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit activated();
}

} // namespace Zerudazer
