#pragma once

#include "heldkey.h"

#include <QLineEdit>
#include <optional>

namespace Zerudazer {

class Announcement;

// The input and result boxes: line edits that, while they do not have the focus, show a number
// too long for them with its middle left out, so that what is in view never reads as another
// number (a typed one left scrolled to its end, for example). The
// exponent stays whole at the end, after the first digits that fit and an ellipsis; a number
// without one keeps its start and its end. The text itself, which is copied and which screen
// readers read, stays whole, and with the focus the box shows and scrolls it as any line edit.
// A number reads from left to right in every language, as its pop-up shows it: the box keeps
// that order in a right-to-left layout too, and its shortened form keeps it in any digits.
// It takes at most MostCharacters: a paste or drop that would make its text longer is refused
// whole, with a word on screen and to screen readers, rather than cut.
//
// Enter (see isEnter()) and a double-click ask for the box's whole value, which the window
// shows; a held Enter asks once (see HeldKey).
class NumberBox : public QLineEdit
{
    Q_OBJECT

public:
    // A line edit's own default: far more than any number needs, and short enough that the
    // box lays its text out and keeps its undo steps within a glance and a megabyte.
    static constexpr int MostCharacters = 32767;

    explicit NumberBox(QWidget *parent = nullptr);

    // How the numbers written into the box spell the exponent, "E" or "×10^" for example.
    void setExponent(const QString &exponent);

    // What the box paints in place of its text while it lacks the focus.
    QString shownText() const;

    // The decimal separator that the keypad's decimal key types, where the box's text is read
    // as a number; with none, the key types what the keyboard layout gives it.
    void setDecimalSeparator(const QString &separator);

signals:
    // Enter or a double-click: the user asks to see the whole value.
    void valueAsked();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Whether the text coming in fits, in place of the selection when it replaces it; when it
    // does not, says so.
    bool takes(const QString &incoming, bool replacesSelection);
    // Selects the whole text if a focus taken by the keyboard still asks for it.
    void selectOnFocus();
    // Where the text is painted, for a text as tall as the one given.
    QRect lineRect(const QString &shown) const;
    QRect contentsRect() const;
    // What is painted in place of the text, when the text does not fit and the box lacks the
    // focus.
    std::optional<QString> elided() const;

    QString m_exponent = QStringLiteral("E");
    QString m_decimalSeparator;
    bool m_selectsOnFocus = false;
    Announcement *m_refusal = nullptr;
    HeldKey m_heldKey;
};

} // namespace Zerudazer
