#pragma once

#include <QLabel>
#include <QPixmap>
#include <optional>

namespace Zerudazer {

// The About window's banner in its sunken picture box. It is drawn from the render of its SVG
// made for the pixel ratio of what it is painted on, so it stays sharp on scaled screens; the
// label's own pixmap is the render at ratio 1.
class Banner : public QLabel
{
    Q_OBJECT

public:
    explicit Banner(QWidget *parent = nullptr);

    // The size in device-independent pixels.
    static constexpr QSize Size {64, 192};

    // The banner for this pixel ratio: the build renders it at a set of ratios; any other is
    // scaled down from the next larger render.
    static QPixmap rendered(qreal ratio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QPixmap> m_drawn; // the one last painted
};

} // namespace Zerudazer
