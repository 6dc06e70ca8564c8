#pragma once

#include <QPushButton>
#include <optional>

namespace Zerudazer {

// A push button that Enter, on the main keys and the keypad, presses as Space does: down while
// held, clicked on the release that follows. Qt gives Enter to push buttons in dialogs only.
// The release alone does nothing, so the one left over from closing a message box with Enter
// does not press the button under it again.
//
// A key held down presses the button once, with Enter and with Space. Under X11, Qt now and
// then delivers one of the key's repeats as a release and a press that claim to be real; they
// carry the same time, which no person's release and press again can, so such a press is
// taken for the repeat it is.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // A press that follows a release of its key at most this many milliseconds later.
    static constexpr unsigned long RepeatGap = 5;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool repeats(const QKeyEvent *event) const;

    // The key of the last release seen and its time; events made without a time (0) never
    // count as repeats.
    struct Release
    {
        int key;
        unsigned long time;
    };
    std::optional<Release> m_released;
};

} // namespace Zerudazer
