#include "light.h"

#include "accessibility.h"
#include "contrast.h"

#include <QPainter>

namespace Zerudazer {

namespace {

// The lights only decorate, and their blinking tells nothing: screen readers are given blank
// space with no name, which they pass over.
class DecorativeLight : public QAccessibleWidget
{
public:
    explicit DecorativeLight(Light *light)
        : QAccessibleWidget(light, QAccessible::Whitespace)
    { }
};

} // namespace

Light::Light(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleInterface<Light, DecorativeLight>();
    // The light paints every pixel of its own, the background of its window when dark, so a
    // change repaints the light alone and not the label that reaches under the main window's
    // lights.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Light::setLit(bool lit)
{
    if (m_lit == lit)
        return;
    m_lit = lit;
    update();
}

QSize Light::sizeHint() const
{
    return {41, 9};
}

void Light::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    if (m_lit)
        painter.fillRect(r, QColor(255, 0, 0));
    else
        painter.fillRect(r, palette().window());
    // The outline is drawn as four strips so it stays sharp at any scale factor, black or white
    // as it shows on the window, so that a dark light is seen on a dark palette too.
    const QColor outline = blackOrWhiteOn(palette().color(QPalette::Window));
    painter.fillRect(r.left(), r.top(), r.width(), 1, outline);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, outline);
    painter.fillRect(r.left(), r.top(), 1, r.height(), outline);
    painter.fillRect(r.right(), r.top(), 1, r.height(), outline);
}

} // namespace Zerudazer
