/*
 * Answers a screen reader's questions about a QLineEdit: its text, caret and selection, where
 * characters lie on screen, and which character, word or sentence surrounds an offset. The three
 * boundary queries share one path: answer() resolves the caret, textPiece() picks a piece, and
 * pieceStarts() cuts the text into pieces. No copy of the text is kept, so each query reads the
 * line edit afresh. Reading goes through shown(), while the editing methods work on the line
 * edit's own text.
 */
#include "accessibletextbox.h"

#include "accessibility.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QVariant>
#include <algorithm>

namespace Zerudazer {

namespace {

// Where the pieces of the text begin, the length closing the list. Words run from the start
// of one to the start of the next, so the blanks after a word belong to it.
QList<int> pieceStarts(const QString &text, QAccessible::TextBoundaryType boundary)
{
    QList<int> starts {0};
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
    case QAccessible::CharBoundary:
        break;
    case QAccessible::WordBoundary:
        type = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        type = QTextBoundaryFinder::Sentence;
        break;
    default: // a line, a paragraph, the whole text: a line edit shows one line
        starts.append(int(text.size()));
        return starts;
    }
    QTextBoundaryFinder finder(type, text);
    // The start is already listed and the length is added after the loop, so neither is appended
    // here. For words, the finder also stops where a word ends, and those stops are skipped: "ab
    // cd" has boundaries at 2, 3 and 5, only 3 is appended, and the list becomes 0, 3, 5.
    while (finder.toNextBoundary() > 0 && finder.position() < text.size()) {
        if (type != QTextBoundaryFinder::Word
            || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
            starts.append(int(finder.position()));
    }
    starts.append(int(text.size()));
    return starts;
}

} // namespace

TextPiece textPiece(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
                    Relation relation)
{
    const int length = int(text.size());
    // This has to come before the range check, which turns away every other negative offset with
    // -1 for both ends.
    if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length)
        return {};
    // Returning here keeps pieceStarts() from listing 0 twice, as both the start and the length.
    if (text.isEmpty())
        return {QString(), 0, 0};
    const QList<int> starts = pieceStarts(text, boundary);
    // The last entry only closes the list, so there is one piece fewer than entries. With 0, 3, 5,
    // offset 2 falls in piece 0 and offset 3 in piece 1. Offset 5 gives index 2, one past the last
    // piece, which the next step pulls back to 1 unless a character was asked for.
    const int pieces = int(starts.size()) - 1;
    // The piece the offset falls in; at the end, the last one, except for a character.
    int index = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    if (offset == length && boundary != QAccessible::CharBoundary)
        index = pieces - 1;
    // For a character query at the end, the index still stands one past the last piece, so Before
    // lands on the last character.
    if (relation == Relation::Before)
        --index;
    else if (relation == Relation::After)
        ++index;
    if (index < 0)
        return {QString(), 0, 0};
    if (index >= pieces)
        return {QString(), length, length};
    const int start = starts[index];
    const int end = starts[index + 1];
    return {text.mid(start, end - start), start, end};
}

namespace {

// The accessible interface of one line edit. QAccessibleWidget supplies what any widget reports,
// and the two other bases add reading and editing by offset.
class AccessibleTextBox : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleTextBox(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // A widget with a slot connected to one of these signals is reported as controlled by this
        // box.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is an untyped pointer, and each base lies at its own address within the
        // object, so the cast to the exact interface must happen here.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so only index 0 can name it; otherwise both
        // offsets stay 0.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // With room for a single selection, adding one replaces the one there.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a start and a length, not two offsets: 2 and 5 become start 2, length 3.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        // Reversed offsets must stop here, because mid() takes a length of -1 as "to the end" and
        // would return the rest of the text.
        if (startOffset > endOffset)
            return QString();
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override
    {
        return answer(offset, boundaryType, Relation::Before, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        return answer(offset, boundaryType, Relation::At, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override
    {
        return answer(offset, boundaryType, Relation::After, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        const QString text = shown();
        if (offset < 0 || offset >= text.size())
            return {};
        // The caret's place is known; a character lies as far from it as the text between.
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(edit()->font());
        // Measuring from the caret takes in any sideways scrolling of the box. If the text before
        // the offset is 10 pixels wide and the text before the caret 30, the character starts 20
        // pixels left of the caret.
        const int x = caret.x() + metrics.horizontalAdvance(text.left(offset))
            - metrics.horizontalAdvance(text.left(edit()->cursorPosition()));
        const QRect rect(x, caret.y(), metrics.horizontalAdvance(text.mid(offset, 1)),
                         metrics.height());
        // Accessibility clients work in screen coordinates, while the caret's rectangle is in the
        // widget's.
        return {edit()->mapToGlobal(rect.topLeft()), rect.size()};
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The order matters: the last call decides where the caret stays, so the start of the
        // range is what remains in view. Moving the caret this way also drops the selection.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // One run over the whole text: a screen reader reads a line run by run, and an empty
        // run at each offset makes it drop the last character.
        const int length = characterCount();
        if (offset < 0 || offset > length) {
            *startOffset = *endOffset = -1;
        } else {
            *startOffset = 0;
            *endOffset = length;
        }
        return QString();
    }

    // QAccessibleEditableTextInterface

    void deleteText(int startOffset, int endOffset) override
    {
        // As in the two methods below, the whole text is set anew, which moves the cursor to the
        // end and clears the selection and the undo history.
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    // The boxes show their text as it is; a hidden text would be no one's to read.
    QString shown() const
    {
        return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
    }

    QString answer(int offset, QAccessible::TextBoundaryType boundary, Relation relation,
                   int *startOffset, int *endOffset) const
    {
        // An offset of -2 stands for the caret. It must be replaced before textPiece(), which
        // would treat it as outside the text.
        if (offset == -2)
            offset = cursorPosition();
        TextPiece piece = textPiece(shown(), offset, boundary, relation);
        *startOffset = piece.start;
        *endOffset = piece.end;
        return piece.text;
    }
};

} // namespace

void installAccessibleTextBoxes()
{
    // Form1 calls this before it creates its text boxes.
    installAccessibleInterface<QLineEdit, AccessibleTextBox>();
}

} // namespace Zerudazer
