#include "pushbutton.h"

#include "enterkey.h"

#include <QKeyEvent>

namespace Zerudazer {

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool repeat = m_heldKey.repeats(event);
    if (isEnter(event)) {
        // A held key repeats; like Space, it presses once.
        if (!repeat)
            setDown(true);
        return;
    }
    if (isReturnOrEnter(event))
        return event->accept(); // with a modifier: nothing (see isEnter())
    // Space is QPushButton's own; only its disguised repeats are kept from it.
    if (repeat && event->key() == Qt::Key_Space)
        return event->accept();
    QPushButton::keyPressEvent(event);
}

void PushButton::keyReleaseEvent(QKeyEvent *event)
{
    m_heldKey.released(event);
    // The press was Enter alone; a modifier pressed since does not keep the button down.
    if (!isReturnOrEnter(event))
        return QPushButton::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && isDown()) {
        setDown(false);
        click();
    }
}

} // namespace Zerudazer
