#pragma once

#include <QColor>

namespace Zerudazer {

// Colour arithmetic as the accessibility guidelines (WCAG 2) measure readability: plain values
// in and out, no widgets.

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
qreal contrast(QColor a, QColor b);

// Text of normal size is readable on a background from this contrast on.
constexpr qreal ReadableContrast = 4.5;

// Black or white, whichever stands out more on the background; black where they tie.
QColor blackOrWhiteOn(QColor background);

// The colour itself where it is readable on the background, otherwise the least blend of it
// with white (on a dark background) or black (on a light one) that is.
QColor readableOn(QColor colour, QColor background);

} // namespace Zerudazer
