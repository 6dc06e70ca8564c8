#include "appearance.h"

#include <QLabel>

namespace Zerudazer {

QFont msSansSerif(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("PT Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont dialogFont()
{
    return msSansSerif(8.25);
}

void describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/icon-32.png"));
    for (int size : {16, 22, 24, 48, 64})
        icon.addFile(QStringLiteral(":/window-icons/%1x%1/" ZERUDAZER_APP_ID ".png").arg(size));
    return icon;
}

QLabel *placeLabel(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *label = place<QLabel>(parent, name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace Zerudazer
