#pragma once

namespace Zerudazer {

// The application's style, whichever it is, as every window of the program draws with it:
//
// - The focus is plain, from the moment a window opens and in any palette: the control that has
//   it is ringed in black or white, whichever stands out more against the control's own
//   background (at least 4.5 : 1 whatever the palette). Qt's styles (measured on 6.4.2 and
//   6.8.2) draw no focus before the first keyboard focus change of a window, mark a focused
//   default button no differently from an unfocused one, and ring the focus in the highlight
//   colour, which a dark palette leaves at less than 2 : 1. Controls without the focus look as
//   the style draws them.
// - Each caption reads in the direction of its first letter, as Qt's labels of rich text and its
//   message boxes read: the styles draw captions in the layout's direction, so in a
//   right-to-left layout "°C" read "C°" and "°C <> °F" "C <> °F°". Captions of Hebrew or Arabic
//   letters read right to left in any layout; alignment still follows the layout.
// - A push button's caption reads on what the style paints under it in the button's state, at
//   4.5 : 1 at least (the least blend of its colour with black or white that does); where the
//   palette's colour reads already, the button looks as the style draws it.
//
// Called once, before the first window.
void installProgramStyle();

} // namespace Zerudazer
