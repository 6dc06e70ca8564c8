#include "banner.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace Zerudazer {

namespace {

// The pixel ratios the build rendered the banner at, in percent, smallest first: one file
// for each, named so (info_windows/CMakeLists.txt).
const QList<int> &renderedPercents()
{
    static const QList<int> percents = [] {
        QList<int> found;
        for (const QString &name : QDir(QStringLiteral(":/banner")).entryList(QDir::Files))
            found.append(QStringView(name).chopped(4).toInt());
        std::sort(found.begin(), found.end());
        return found;
    }();
    return percents;
}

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
    const QList<int> &rendered = renderedPercents();
    const auto found = std::lower_bound(rendered.begin(), rendered.end(), percent);
    const int source = found == rendered.end() ? rendered.back() : *found;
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
