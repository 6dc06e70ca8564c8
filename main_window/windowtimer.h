#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

namespace Zerudazer {

// A window's polling timer. It runs only while its window is on screen, so that a minimized or
// hidden program never wakes up, and when the window comes back it ticks at once rather than
// an interval later.
class WindowTimer : public QTimer
{
    Q_OBJECT

public:
    template<typename Window>
    WindowTimer(Window *window, int interval, void (Window::*tick)())
        : WindowTimer(window, interval,
                      std::function<void()>([window, tick] { (window->*tick)(); }))
    {
        connect(this, &QTimer::timeout, window, tick);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowTimer(QWidget *window, int interval, std::function<void()> tick);

    void resume(bool tickNow);

    QWidget *m_window;
    std::function<void()> m_tick;
};

} // namespace Zerudazer
