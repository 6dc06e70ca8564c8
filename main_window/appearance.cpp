#include "appearance.h"

namespace Zerudazer {

QFont msSansSerif(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont dialogFont()
{
    return msSansSerif(8.25);
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icon-32.png"));
}

} // namespace Zerudazer
