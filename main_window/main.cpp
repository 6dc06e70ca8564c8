#include "displaywatch.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Zerudazer::DisplayWatch displayWatch;
    QApplication app(argc, argv);
    displayWatch.reached();
    QApplication::setApplicationName(QStringLiteral("qem-zerudazer"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(ZERUDAZER_APP_ID));

    Zerudazer::Form1 form1;
    form1.show();
    return app.exec();
}
