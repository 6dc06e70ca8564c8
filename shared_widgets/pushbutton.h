#pragma once

#include "heldkey.h"

#include <QPushButton>

namespace Zerudazer {

// A push button that Enter (see isEnter()) presses as Space does: down while held, clicked on the
// release that follows. Qt gives Enter to push buttons in dialogs only. The release alone does
// nothing, so the one left over from closing a message box with Enter does not press the button
// under it again.
//
// A key held down presses the button once, with Enter and with Space (see HeldKey).
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    HeldKey m_heldKey;
};

} // namespace Zerudazer
