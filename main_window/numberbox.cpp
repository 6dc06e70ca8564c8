#include "numberbox.h"

#include "announcement.h"
#include "enterkey.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <utility>

namespace Zerudazer {

namespace {

// QLineEdit's own margins around the text inside its contents.
constexpr int HorizontalMargin = 2;

} // namespace

NumberBox::NumberBox(QWidget *parent)
    : QLineEdit(parent)
{
    setLayoutDirection(Qt::LeftToRight);
    setMaxLength(MostCharacters);
}

bool NumberBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        // Keys typed before the selection came still replace the whole text.
        selectOnFocus();
        break;
    case QEvent::FocusOut:
        m_selectsOnFocus = false;
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void NumberBox::focusInEvent(QFocusEvent *event)
{
    // A line edit taken by the keyboard selects its whole text, and Qt tells a screen reader
    // of that selection's caret move before it tells it of the focus: Orca 51 then takes the
    // move for the focus and says nothing of the focus itself (measured with Qt 6.11 and the
    // sanitizer build). The text is selected once the focus has been told, or at the next key,
    // whichever comes first.
    const Qt::FocusReason reason = event->reason();
    if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason
         && reason != Qt::ShortcutFocusReason)
        || hasSelectedText())
        return QLineEdit::focusInEvent(event);
    QFocusEvent unselecting(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&unselecting);
    m_selectsOnFocus = true;
    QMetaObject::invokeMethod(this, &NumberBox::selectOnFocus, Qt::QueuedConnection);
}

void NumberBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's Paste goes through the same check as the keyboard's.
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Known by its text, before the shortcut Qt writes after a tab: its actions have no names.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction *pasting : menu->actions()) {
        if (pasting->text().section(u'\t', 0, 0) != pasteText)
            continue;
        disconnect(pasting, &QAction::triggered, this, nullptr);
        connect(pasting, &QAction::triggered, this, [this] {
            if (takes(QGuiApplication::clipboard()->text(), true))
                paste();
        });
    }
    menu->popup(event->globalPos());
}

void NumberBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection at the cursor, without replacing anything.
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()
        && !takes(QGuiApplication::clipboard()->text(QClipboard::Selection), false))
        return event->accept();
    QLineEdit::mouseReleaseEvent(event);
}

void NumberBox::dropEvent(QDropEvent *event)
{
    // A text moved within the box keeps its length; one from elsewhere goes in at the drop.
    if (event->source() != this && event->mimeData()->hasText()
        && !takes(event->mimeData()->text(), false))
        return event->ignore();
    QLineEdit::dropEvent(event);
}

bool NumberBox::takes(const QString &incoming, bool replacesSelection)
{
    const qsizetype kept = text().size() - (replacesSelection ? selectedText().size() : 0);
    if (incoming.size() <= maxLength() - kept)
        return true;
    // Qt would cut the text to what fits, which reads as another number, and keep an undo step
    // for every character it took.
    const QLocale locale;
    const QString word = QStringLiteral("Text nebyl vložen: má %1 znaků a pole pojme nejvýše %2.")
                             .arg(locale.toString(incoming.size()), locale.toString(maxLength()));
    QToolTip::showText(mapToGlobal(QPoint(0, height())), word, this);
    if (!m_refusal) {
        m_refusal = new Announcement(this);
        m_refusal->setObjectName(QStringLiteral("refusal"));
    }
    m_refusal->announce(word);
    return false;
}

void NumberBox::selectOnFocus()
{
    if (std::exchange(m_selectsOnFocus, false))
        selectAll();
}

void NumberBox::setDecimalSeparator(const QString &separator)
{
    m_decimalSeparator = separator;
}

void NumberBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) && !takes(QGuiApplication::clipboard()->text(), true))
        return;
    if (isEnter(event)) {
        // A held Enter repeats, and its repeats ask nothing.
        if (!m_heldKey.repeats(event))
            emit valueAsked();
        return;
    }
    // Most keyboard layouts give the keypad's decimal key a full stop whatever the regional
    // settings; it types the separator that numbers are read with instead.
    if (!m_decimalSeparator.isEmpty() && event->modifiers() == Qt::KeypadModifier
        && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma))
        return insert(m_decimalSeparator);
    QLineEdit::keyPressEvent(event);
}

void NumberBox::keyReleaseEvent(QKeyEvent *event)
{
    m_heldKey.released(event);
    QLineEdit::keyReleaseEvent(event);
}

void NumberBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit valueAsked();
}

void NumberBox::setExponent(const QString &exponent)
{
    if (m_exponent == exponent)
        return;
    m_exponent = exponent;
    update();
}

QRect NumberBox::contentsRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins());
}

QRect NumberBox::lineRect(const QString &shown) const
{
    // Where QLineEdit puts a text that starts in view, so that the start of an elided number
    // is painted where it would be anyway.
    const QRect contents = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.boundingRect(shown).height(), metrics.height());
    return QRect(contents.x() + HorizontalMargin,
                 contents.y() + (contents.height() - height + 1) / 2,
                 contents.width() - 2 * HorizontalMargin, height);
}

QString NumberBox::shownText() const
{
    return elided().value_or(text());
}

std::optional<QString> NumberBox::elided() const
{
    if (hasFocus())
        return std::nullopt;
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width() - 2 * HorizontalMargin;
    // Only a start and an end of the text can be in view, so only they are laid out: ends
    // each wider than the box paint as the whole text would, and a paint then costs the same
    // for a pasted megabyte as for a few digits.
    qsizetype span = 32;
    while (2 * span < whole.size()
           && (metrics.horizontalAdvance(whole.first(span)) <= width
               || metrics.horizontalAdvance(whole.last(span)) <= width))
        span *= 2;
    const bool cut = 2 * span < whole.size();
    if (!cut && metrics.horizontalAdvance(whole) <= width)
        return std::nullopt;

    // An exponent wider than the box is no end worth keeping whole.
    const QString end = cut ? whole.last(span) : whole;
    const qsizetype exponent = m_exponent.isEmpty() ? -1 : end.lastIndexOf(m_exponent);
    if (exponent < 0 || (!cut && exponent == 0)) {
        const QString ends = cut ? whole.first(span) + end : whole;
        return metrics.elidedText(ends, Qt::ElideMiddle, width);
    }
    const QString tail = end.sliced(exponent);
    const qsizetype headLength = whole.size() - tail.size();
    return metrics.elidedText(whole.first(std::min(headLength, span)), Qt::ElideRight,
                              width - metrics.horizontalAdvance(tail))
        + tail;
}

void NumberBox::paintEvent(QPaintEvent *event)
{
    const std::optional<QString> shown = elided();
    if (!shown)
        return QLineEdit::paintEvent(event);

    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(contentsRect());
    painter.setPen(palette().text().color());
    // Every character in the order it is written: without the override, the ellipsis between
    // two runs of Arabic-Indic digits would put the end before the start.
    painter.drawText(lineRect(*shown), Qt::AlignLeft | Qt::AlignTop,
                     QChar(0x202D) + *shown + QChar(0x202C));
}

} // namespace Zerudazer
