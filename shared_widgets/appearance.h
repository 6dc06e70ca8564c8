#pragma once

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <QWidget>

class QLabel;

namespace Zerudazer {

// The face that stands in for MS Sans Serif, which Linux desktops do not have. PT Sans (Debian's
// fonts-paratype) keeps every caption inside the fixed layouts with room to spare; Arial-wide
// faces such as Liberation Sans cut the longest help lines off (see tst_captions). The Windows
// build carries the face in its resources, as Windows has none.
QFont msSansSerif(qreal pointSize, bool bold = false);

// The font of every control that names no font of its own.
QFont dialogFont();

// The icon every window carries.
QIcon programIcon();

// The contrast ratio of two colours as the accessibility guidelines measure it, from 1 to 21.
qreal contrast(QColor a, QColor b);

// Text of normal size is readable on a background from this contrast on.
constexpr qreal ReadableContrast = 4.5;

// The colour itself where it is readable on the background, otherwise the least blend of it
// with white (on a dark background) or black (on a light one) that is.
QColor readableOn(QColor colour, QColor background);

// What a screen reader says for a control: what it is, then what it holds or does.
void describe(QWidget *control, const QString &name, const QString &description);

// The role a screen reader is given for a widget whose class tells it nothing better: a plain
// QWidget passes for a filler, neither a window nor a group.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

// Gives a window the one size it keeps, whatever size the desktop configures.
void setFixedWindowSize(QWidget *window, QSize size);

// Layouts are kept in twips, 1440 to the inch, and turned into pixels at the screen's logical
// DPI, which the fonts' point sizes follow too: so a window grows with its text. At 96 DPI that
// is 15 twips to a pixel. A position falls on the nearest pixel.
int fromTwips(int twips);
QRect fromTwips(int left, int top, int width, int height);

// Creates a control of a fixed layout, named as the layout names it.
template<typename Control> Control *place(QWidget *parent, const char *name, QRect geometry)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1StringView(name));
    control->setGeometry(geometry);
    return control;
}

// The same for a control that screen readers are given a role for. The role comes before the
// parent: with accessibility on, Qt 6.11 makes a widget's accessible interface as it joins its
// parent and keeps it, with the role it found then (Qt 6.4 and 6.8 make it later).
template<typename Control>
Control *place(QWidget *parent, const char *name, QRect geometry, QAccessible::Role role)
{
    auto *control = new Control;
    setAccessibleRole(control, role);
    control->setParent(parent);
    control->setObjectName(QLatin1StringView(name));
    control->setGeometry(geometry);
    return control;
}

// A label of a fixed layout. Its text is shown as it stands, never read as markup: help texts
// hold "<=>", and configured addresses may come in angle brackets.
QLabel *placeLabel(QWidget *parent, const char *name, QRect geometry, const QString &text);

} // namespace Zerudazer
