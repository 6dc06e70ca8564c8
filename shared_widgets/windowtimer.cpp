#include "windowtimer.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace Zerudazer {

namespace {

// The one timer behind every window timer, running while any of them runs.
class Heartbeat : public QObject
{
public:
    static Heartbeat &instance()
    {
        if (!s_heartbeat)
            s_heartbeat = new Heartbeat(QCoreApplication::instance());
        return *s_heartbeat;
    }

    // None once the application is gone.
    static Heartbeat *existing() { return s_heartbeat; }

    void add(WindowTimer *timer) { m_timers.push_back(timer); }
    void remove(WindowTimer *timer) { std::erase(m_timers, timer); }

    void update()
    {
        const bool running = std::ranges::any_of(m_timers, &WindowTimer::isActive);
        if (running && !m_clock.isActive())
            m_clock.start(WindowTimer::Beat, this);
        else if (!running)
            m_clock.stop();
    }

    // Oldest first; a beat walks it backwards.
    std::vector<WindowTimer *> m_timers;

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == m_clock.timerId())
            WindowTimer::beat();
        else
            QObject::timerEvent(event);
    }

private:
    using QObject::QObject;

    // Owned by the application, so it goes with the event loop it runs in.
    static inline QPointer<Heartbeat> s_heartbeat;
    QBasicTimer m_clock;
};

} // namespace

WindowTimer::WindowTimer(QWidget *window, int interval, std::function<void()> tick)
    : QObject(window)
    , m_window(window)
    , m_tick(std::move(tick))
    , m_interval(interval)
{
    setObjectName(QStringLiteral("Timer1"));
    window->installEventFilter(this);
    Heartbeat::instance().add(this);
}

WindowTimer::~WindowTimer()
{
    if (Heartbeat *heartbeat = Heartbeat::existing()) {
        heartbeat->remove(this);
        heartbeat->update();
    }
}

void WindowTimer::start()
{
    m_active = true;
    m_elapsed = 0;
    Heartbeat::instance().update();
}

void WindowTimer::stop()
{
    m_active = false;
    Heartbeat::instance().update();
}

void WindowTimer::beat()
{
    // By index: a tick may stop a timer, never add or remove one, but stay safe if it does.
    const std::vector<WindowTimer *> &timers = Heartbeat::instance().m_timers;
    for (std::size_t i = timers.size(); i-- > 0;) {
        if (i >= timers.size())
            continue;
        WindowTimer *timer = timers[i];
        if (!timer->m_active)
            continue;
        timer->m_elapsed += Beat;
        if (timer->m_elapsed < timer->m_interval)
            continue;
        timer->m_elapsed -= timer->m_interval;
        timer->m_tick();
    }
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
    return QObject::eventFilter(watched, event);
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
