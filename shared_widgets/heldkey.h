#pragma once

#include <QKeyEvent>
#include <optional>

namespace Zerudazer {

// Tells a held key's repeats from real presses. Besides Qt's auto-repeats, Qt under X11 delivers
// some repeats as a release and a press that claim to be real: with Qt 6.4.2 under Xvfb, often
// more than half of them (Qt 6.8 not measured). They carry the same time, which no person's
// release and press again can, so a press of the key just released, at most RepeatGap
// milliseconds later, is taken for the repeat it is. Events made without a time (0), as tests
// send them, never count as repeats.
class HeldKey
{
public:
    static constexpr quint64 RepeatGap = 5;

    // Every release counts, a repeat's too: the press that follows it at once is the key
    // still held, however Qt marks it.
    void released(const QKeyEvent *event)
    {
        m_released = Release {event->key(), event->timestamp()};
    }

    bool repeats(const QKeyEvent *event) const
    {
        if (event->isAutoRepeat())
            return true;
        return m_released && m_released->key == event->key() && m_released->time != 0
            && event->timestamp() >= m_released->time
            && event->timestamp() - m_released->time <= RepeatGap;
    }

private:
    struct Release
    {
        int key;
        // QInputEvent::timestamp() is 64 bits wide on every architecture, unsigned long is not.
        quint64 time;
    };
    std::optional<Release> m_released;
};

// Keeps a held key to the window it went down in: its repeats do nothing in any other, so a
// key that opens a window or a message box, or closes one, acts there once, and the window or
// box that then takes the keyboard ignores the rest of the key until it is pressed anew. The
// controls that act on a key tell its repeats in their own window themselves (see HeldKey).
// Installed on the application for every window once called; a no-op after the first call.
void keepHeldKeysInTheirWindows();

} // namespace Zerudazer
