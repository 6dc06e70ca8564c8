#include "windowsetup.h"

#include "fixedsize.h"
#include "fonts.h"
#include "heldkey.h"
#include "placement.h"

#include <QIcon>
#include <QWidget>

namespace Zerudazer {

void setUpWindow(QWidget *window, const char *name, QSize twips, const QString &title)
{
    window->setObjectName(QLatin1StringView(name));
    if (!title.isEmpty())
        window->setWindowTitle(title);
    // The program's icon, from its resources.
    window->setWindowIcon(QIcon(QStringLiteral(":/icon-32.png")));
    window->setFont(dialogFont());
    setFixedWindowSize(window, {fromTwips(twips.width()), fromTwips(twips.height())});
    keepHeldKeysInTheirWindows();
}

} // namespace Zerudazer
