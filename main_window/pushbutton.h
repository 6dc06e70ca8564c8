#pragma once

#include <QPushButton>

namespace Zerudazer {

// A push button that Enter, on the main keys and the keypad, presses as Space does: down while
// held, clicked on release. Qt gives Enter to push buttons in dialogs only, and there it clicks
// on the press, so a release left over from closing a message box with Enter would press again.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace Zerudazer
