#include "banner.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <array>
#include <cmath>

namespace Zerudazer {

namespace {

// The pixel ratios the build renders the banner at, in percent (main_window/CMakeLists.txt).
constexpr std::array RenderedPercents {100, 125, 150, 175, 200, 250, 300};

} // namespace

Banner::Banner(QWidget *parent)
    : QLabel(parent)
{
    setPixmap(rendered(1));
}

QPixmap Banner::rendered(qreal ratio)
{
    ratio = std::max(ratio, 1.0);
    const int percent = int(std::lround(ratio * 100));
    const auto found = std::lower_bound(RenderedPercents.begin(), RenderedPercents.end(), percent);
    const int source = found == RenderedPercents.end() ? RenderedPercents.back() : *found;
    QPixmap pixmap(QStringLiteral(":/banner/%1.png").arg(source));
    if (source != percent) {
        const QSize size(int(std::lround(Size.width() * ratio)),
                         int(std::lround(Size.height() * ratio)));
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void Banner::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The device painted on, which is not the widget when it is rendered into an image.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
    if (!m_drawn || m_drawn->devicePixelRatio() != ratio)
        m_drawn = rendered(ratio);
    painter.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), Size, contentsRect()),
                       *m_drawn);
}

} // namespace Zerudazer
