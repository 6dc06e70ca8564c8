#include "form1.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Without a display Qt aborts with a long message; say it in one line instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("qem-zerudazer: no graphical display found (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set)\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qem-zerudazer"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(ZERUDAZER_APP_ID));

    Zerudazer::Form1 form1;
    form1.show();
    return app.exec();
}
