#pragma once

#include <QSize>

class QWidget;

namespace Zerudazer {

// Gives a window the one size it keeps, whatever size the desktop configures.
void setFixedWindowSize(QWidget *window, QSize size);

} // namespace Zerudazer
