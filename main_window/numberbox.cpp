#include "numberbox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace Zerudazer {

namespace {

// QLineEdit's own margins around the text inside its contents.
constexpr int HorizontalMargin = 2;

} // namespace

void NumberBox::setExponent(const QString &exponent)
{
    if (m_exponent == exponent)
        return;
    m_exponent = exponent;
    update();
}

QRect NumberBox::lineRect() const
{
    // Where QLineEdit puts a text that starts in view, so that the start of an elided number
    // is painted where it would be anyway.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.boundingRect(text()).height(), metrics.height());
    return QRect(contents.x() + HorizontalMargin,
                 contents.y() + (contents.height() - height + 1) / 2,
                 contents.width() - 2 * HorizontalMargin, height);
}

QString NumberBox::shownText() const
{
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int width = lineRect().width();
    if (hasFocus() || metrics.horizontalAdvance(whole) <= width)
        return whole;
    const qsizetype exponent = m_exponent.isEmpty() ? -1 : whole.lastIndexOf(m_exponent);
    if (exponent <= 0)
        return metrics.elidedText(whole, Qt::ElideMiddle, width);
    const QString tail = whole.sliced(exponent);
    return metrics.elidedText(whole.first(exponent), Qt::ElideRight,
                              width - metrics.horizontalAdvance(tail))
        + tail;
}

void NumberBox::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (shown == text())
        return QLineEdit::paintEvent(event);

    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect line = lineRect();
    painter.setClipRect(style()
                            ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                            .marginsRemoved(textMargins()));
    painter.setPen(palette().text().color());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, shown);
}

} // namespace Zerudazer
