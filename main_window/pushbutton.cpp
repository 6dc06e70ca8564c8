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
    if (!isEnter(event))
        return QPushButton::keyPressEvent(event);
    // A held key repeats; like Space, it presses once.
    if (!event->isAutoRepeat())
        setDown(true);
}

void PushButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!isEnter(event))
        return QPushButton::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && isDown()) {
        setDown(false);
        click();
    }
}

} // namespace Zerudazer
