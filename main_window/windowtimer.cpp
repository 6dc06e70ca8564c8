#include "windowtimer.h"

#include <QEvent>
#include <QWindow>

namespace Zerudazer {

WindowTimer::WindowTimer(QWidget *window, int interval, std::function<void()> tick)
    : QTimer(window)
    , m_window(window)
    , m_tick(std::move(tick))
{
    setObjectName(QStringLiteral("Timer1"));
    setInterval(interval);
    window->installEventFilter(this);
}

bool WindowTimer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Wayland has no minimized state: a window that leaves the screen is only seen in its
        // native window's exposure, which exists once the widget is shown.
        if (QWindow *handle = m_window->windowHandle())
            handle->installEventFilter(this);
        // A spontaneous show is the window coming back from minimized.
        resume(event->spontaneous());
        break;
    case QEvent::Hide:
        stop();
        break;
    case QEvent::Expose:
        if (watched == m_window->windowHandle()) {
            if (m_window->windowHandle()->isExposed()) {
                if (m_window->isVisible())
                    resume(true);
            } else {
                stop();
            }
        }
        break;
    default:
        break;
    }
    return QTimer::eventFilter(watched, event);
}

void WindowTimer::resume(bool tickNow)
{
    if (isActive())
        return;
    start();
    if (tickNow)
        m_tick();
}

} // namespace Zerudazer
