#include "windowtimer.h"

#include <QEvent>

namespace Zerudazer {

WindowTimer::WindowTimer(QWidget *window, int interval, std::function<void()> tick)
    : QTimer(window)
    , m_tick(std::move(tick))
{
    setObjectName(QStringLiteral("Timer1"));
    setInterval(interval);
    window->installEventFilter(this);
}

bool WindowTimer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        start();
        // A spontaneous show is the window coming back from minimized.
        if (event->spontaneous())
            m_tick();
    } else if (event->type() == QEvent::Hide) {
        stop();
    }
    return QTimer::eventFilter(watched, event);
}

} // namespace Zerudazer
