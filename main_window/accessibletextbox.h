#pragma once

#include <QAccessible>

namespace Zerudazer {

// What a screen reader reads in a single-line text box. Qt's own interface, measured with Qt
// 6.4.2, loops for ever on a word or sentence query at the end of the text, and gives an
// empty attribute run at every offset, from which Orca reads the value one character short.
// This one answers every boundary query at every offset, and the whole text is one run
// without attributes.
// Installed for every QLineEdit once called; a no-op after the first call.
void installAccessibleTextBoxes();

// The answer to a boundary query on a single line of text: the piece of text at, before or after
// an offset, and where it starts and ends. Offsets run from 0 to the length; the length itself
// (or -1) is the end of the text, where a word, sentence or line query gives the last one. A
// character query there gives nothing, as there is no character. Nothing found is an empty
// piece at the offset searched from; an offset outside the text gives -1 for both ends.
struct TextPiece
{
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const TextPiece &) const = default;
};

enum class Relation { Before, At, After };

TextPiece textPiece(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
                    Relation relation);

} // namespace Zerudazer
