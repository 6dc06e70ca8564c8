#include "pushbutton.h"

#include <QKeyEvent>

namespace Zerudazer {

namespace {

bool isEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool repeat = m_heldKey.repeats(event);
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
    m_heldKey.released(event);
    if (!isEnter(event))
        return QPushButton::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && isDown()) {
        setDown(false);
        click();
    }
}

} // namespace Zerudazer
