#pragma once

class QWidget;

namespace Zerudazer {

// Has a screen reader read the whole window as it opens, and again on say-all: its texts, frame
// captions and links included, in the order the window lays them out.
//
// Orca (43 and 48) reads a dialog as its title, its role and then the labels of three words or
// more that no relation ties to anything (or, failing those, the dialog's description, which
// Orca 48.1 reads twice). So it left out short texts such as the program's name, the links,
// and every label in a frame: Qt (measured on 6.4.2) ties each label in a titled group box to
// the box. Here the window holds one more label, with no area on screen, that reads all its
// texts, and its own labels are read as paragraphs, which Orca does not read a second time as
// the window opens; flat review still finds each of them.
//
// Called before the window joins its parent and before its controls are made: Qt keeps the
// first accessible interface it makes for a widget, and setting a text already makes one, as
// (with accessibility on, on Qt 6.11) joining a parent does.
void readWholeOnOpening(QWidget *window);

} // namespace Zerudazer
