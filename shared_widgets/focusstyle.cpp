#include "focusstyle.h"

#include "appearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace Zerudazer {

namespace {

constexpr char FocusStyleProperty[] = "zerudazerFocusStyle";

class FocusStyle : public QProxyStyle
{
public:
    explicit FocusStyle(QStyle *base)
        : QProxyStyle(base)
    {
        setProperty(FocusStyleProperty, true);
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
        QProxyStyle::drawControl(element, option, painter, widget);
        // Fusion draws a push button's focus as it draws a default button's outline. The ring
        // goes just inside the button's frame, clear of the text in the low buttons here.
        if (element == CE_PushButton && option->state & State_HasFocus)
            ring(option->rect.adjusted(2, 2, -2, -2), option->palette.color(QPalette::Button),
                 painter);
    }

private:
    static QColor background(const QPalette &palette, const QWidget *widget)
    {
        return palette.color(qobject_cast<const QPushButton *>(widget) ? QPalette::Button
                                                                       : QPalette::Window);
    }

    // A one-pixel line just inside the rectangle.
    static void ring(const QRect &rect, QColor background, QPainter *painter)
    {
        const QColor colour = contrast(Qt::black, background) >= contrast(Qt::white, background)
            ? QColor(Qt::black)
            : QColor(Qt::white);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(colour, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

void installFocusStyle()
{
    if (QApplication::style()->property(FocusStyleProperty).toBool())
        return;
    // A fresh style of the same kind: the application deletes the one it replaces.
    QApplication::setStyle(new FocusStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace Zerudazer
