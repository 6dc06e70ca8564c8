#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace Zerudazer {

// What every window of the program is set up with: its object name, its title, the program's
// icon, the dialog font and the one size it keeps, given in the twips of its layout. A window
// whose title follows what it shows sets none here. Keys held down are kept to the window they
// went down in, in every window and message box (see keepHeldKeysInTheirWindows()).
void setUpWindow(QWidget *window, const char *name, QSize twips, const QString &title = {});

} // namespace Zerudazer
