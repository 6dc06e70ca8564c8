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

void describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icon-32.png"));
}

} // namespace Zerudazer
