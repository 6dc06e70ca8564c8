#pragma once

namespace Zerudazer {

// Makes the focus plain in every window of the program, from the moment a window opens and in
// any palette: the control that has it is ringed in black or white, whichever stands out more
// against the control's own background (at least 4.5 : 1 whatever the palette). Qt's styles
// (measured on 6.4.2 and 6.8.2) draw no focus before the first keyboard focus change of a
// window, mark a focused default button no differently from an unfocused one, and ring the
// focus in the highlight colour, which a dark palette leaves at less than 2 : 1. Controls
// without the focus look as the style draws them.
//
// Wraps the application's style, whichever it is; called once, before the first window.
void installFocusStyle();

} // namespace Zerudazer
