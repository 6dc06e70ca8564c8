#pragma once

#include "accessibility.h"

#include <QRect>
#include <QWidget>

class QLabel;

namespace Zerudazer {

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
