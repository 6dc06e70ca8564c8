#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace Zerudazer {

// A window's polling timer. It runs only while its window is on screen, so that a minimized or
// hidden program never wakes up, and when the window comes back it ticks at once rather than
// an interval later.
//
// The timers of all open windows share one clock, the heartbeat, so a second window costs no
// wake-ups of its own: every beat ticks each running timer whose interval has come round,
// from the newest timer to the oldest. The settings and About windows therefore tick before
// the main window within a beat, and a choice made in the settings window is converted in the
// same beat. An interval that is not a whole number of beats is kept on average: a 15 ms timer
// ticks on two beats in three, 20 and 10 ms apart in turn.
class WindowTimer : public QObject
{
    Q_OBJECT

public:
    // The heartbeat's period; every interval is counted in it.
    static constexpr int Beat = 10;

    template<typename Window>
    WindowTimer(Window *window, int interval, void (Window::*tick)())
        : WindowTimer(window, interval,
                      std::function<void()>([window, tick] { (window->*tick)(); }))
    { }
    ~WindowTimer() override;

    int interval() const { return m_interval; }
    bool isActive() const { return m_active; }
    void start();
    void stop();

    // One beat of the heartbeat, as its clock runs it.
    static void beat();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowTimer(QWidget *window, int interval, std::function<void()> tick);

    void resume(bool tickNow);

    QWidget *m_window;
    std::function<void()> m_tick;
    int m_interval;
    // Milliseconds of beats since the last tick.
    int m_elapsed = 0;
    bool m_active = false;
};

} // namespace Zerudazer
