#include "placement.h"

#include "fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <cmath>

namespace Zerudazer {

int fromTwips(int twips)
{
    // 15 twips to a pixel at 96 DPI, where the dialog font's 8.25 points take 11 pixels; at any
    // other DPI the layouts grow as that font does. Qt gives a font whole pixels (14 at 120 DPI,
    // not 13.75), so a layout that grew only with the DPI would cut the longest help lines.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
    const qreal scale = qRound(dialogFont().pointSizeF() * dpi / 72) / 11.0;
    return int(std::lround(twips * scale / 15));
}

QRect fromTwips(int left, int top, int width, int height)
{
    return {fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height)};
}

QLabel *placeLabel(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *label = place<QLabel>(parent, name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace Zerudazer
