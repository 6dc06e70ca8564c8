#include "programstyle.h"

#include "contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace Zerudazer {

namespace {

constexpr char ProgramStyleProperty[] = "zerudazerProgramStyle";

class ProgramStyle : public QProxyStyle
{
public:
    explicit ProgramStyle(QStyle *base)
        : QProxyStyle(base)
    {
        setProperty(ProgramStyleProperty, true);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_FrameFocusRect:
            // Push buttons, option buttons and the link draw their focus through this.
            ring(option->rect, background(option->palette, widget), painter);
            return;
        case PE_FrameLineEdit:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            if (option->state & State_HasFocus)
                ring(option->rect, option->palette.color(QPalette::Base), painter);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_PushButtonLabel) {
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                QStyleOptionButton readable = *button;
                readable.palette.setColor(
                    QPalette::ButtonText,
                    readableOn(button->palette.color(QPalette::ButtonText), fill(*button, widget)));
                QProxyStyle::drawControl(element, &readable, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        // Fusion draws a push button's focus as it draws a default button's outline. The ring
        // goes just inside the button's frame, clear of the text in the low buttons here.
        if (element == CE_PushButton && option->state & State_HasFocus)
            ring(option->rect.adjusted(2, 2, -2, -2), option->palette.color(QPalette::Button),
                 painter);
    }

    void drawItemText(QPainter *painter, const QRect &rect, int alignment, const QPalette &palette,
                      bool enabled, const QString &text,
                      QPalette::ColorRole textRole) const override
    {
        const Qt::LayoutDirection layout = painter->layoutDirection();
        const Qt::LayoutDirection own = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        if (own == layout)
            return QProxyStyle::drawItemText(painter, rect, alignment, palette, enabled, text,
                                             textRole);
        // Placed as the layout places it, read as the text itself reads.
        const int placed
            = int(QStyle::visualAlignment(layout, Qt::Alignment(alignment))) | Qt::AlignAbsolute;
        painter->save();
        painter->setLayoutDirection(own);
        QProxyStyle::drawItemText(painter, rect, placed, palette, enabled, text, textRole);
        painter->restore();
    }

private:
    // What the style paints in the middle of a push button in the button's state, on its
    // window: Qt 6.8's Windows 11 style fills a button under the pointer half white whatever the
    // palette, where the dark palette's white caption reads at 3.4 : 1.
    QColor fill(const QStyleOptionButton &label, const QWidget *widget) const
    {
        QStyleOptionButton bevel = label;
        if (widget)
            bevel.rect = widget->rect();
        QImage image(bevel.rect.size(), QImage::Format_RGB32);
        image.fill(label.palette.color(QPalette::Window));
        bevel.rect.moveTopLeft(QPoint());
        QPainter painter(&image);
        QProxyStyle::drawControl(CE_PushButtonBevel, &bevel, &painter, widget);
        painter.end();
        return image.pixelColor(image.rect().center());
    }

    static QColor background(const QPalette &palette, const QWidget *widget)
    {
        return palette.color(qobject_cast<const QPushButton *>(widget) ? QPalette::Button
                                                                       : QPalette::Window);
    }

    // A one-pixel line just inside the rectangle.
    static void ring(const QRect &rect, QColor background, QPainter *painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(blackOrWhiteOn(background), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

void installProgramStyle()
{
    if (QApplication::style()->property(ProgramStyleProperty).toBool())
        return;
    // A fresh style of the same kind: the application deletes the one it replaces.
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace Zerudazer
