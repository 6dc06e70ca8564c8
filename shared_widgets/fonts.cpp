#include "fonts.h"

#include <QFontDatabase>

namespace Zerudazer {

QFont ptSans(qreal pointSize, bool bold)
{
#ifdef ZERUDAZER_BUNDLED_FONTS
    // Where the system has no PT Sans, the program's own regular and bold faces, loaded once.
    [[maybe_unused]] static const bool loaded = [] {
        for (const char *face : {":/fonts/PTS55F.ttf", ":/fonts/PTS75F.ttf"}) {
            if (QFontDatabase::addApplicationFont(QLatin1StringView(face)) < 0)
                qWarning("The face %s could not be loaded", face);
        }
        return true;
    }();
#endif
    QFont font(QStringLiteral("PT Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont dialogFont()
{
    return ptSans(8.25);
}

} // namespace Zerudazer
