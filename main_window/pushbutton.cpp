/*
 * Makes Enter work the button through its down state; each real release leaves its key and time
 * for judging the next press.
 */
#include "pushbutton.h"

#include <QKeyEvent>

namespace Zerudazer {

namespace {

bool isEnter(const QKeyEvent *event)
{
    // Keypad Enter carries KeypadModifier itself, hence the mask; Shift or Ctrl held leaves the
    // key to QPushButton.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool PushButton::repeats(const QKeyEvent *event) const
{
    if (event->isAutoRepeat())
        return true;
    // After a release at 1000, the same key pressed at 1005 is a repeat, at 1006 a new press.
    return m_released && m_released->key == event->key() && m_released->time != 0
        && event->timestamp() >= m_released->time
        && event->timestamp() - m_released->time <= RepeatGap;
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool repeat = repeats(event);
    if (!isEnter(event)) {
        // Space is QPushButton's own; only its disguised repeats are kept from it.
        if (repeat && event->key() == Qt::Key_Space)
            return event->accept();
        return QPushButton::keyPressEvent(event);
    }
    // A held key repeats; like Space, it presses once.
    if (!repeat)
        setDown(true);
}

void PushButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat())
        m_released = Release {event->key(), event->timestamp()};
    if (!isEnter(event))
        return QPushButton::keyReleaseEvent(event);
    // A disguised release clicks here too; the press after it is ignored, so the button stays up
    // and the final release does nothing.
    if (!event->isAutoRepeat() && isDown()) {
        setDown(false);
        click();
    }
}

} // namespace Zerudazer
