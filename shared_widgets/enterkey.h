#pragma once

#include <QKeyEvent>

namespace Zerudazer {

// The main keyboard's Return or the keypad's Enter, whatever the modifiers.
inline bool isReturnOrEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Enter, for every control that acts on it: Return or the keypad's Enter, alone. The keypad's
// comes as Key_Enter with the keypad modifier under X11, Wayland and Windows; an on-screen
// keyboard or a test may send it without, and it is Enter still.
//
// With Shift, Ctrl, Alt or Meta it is no Enter, and a control that acts on Enter takes it and
// does nothing: in a dialog QPushButton clicks on Return with any modifier, and QDialog presses
// its default button on the keypad's Enter with any (Qt 6.4.2).
inline bool isEnter(const QKeyEvent *event)
{
    return isReturnOrEnter(event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace Zerudazer
