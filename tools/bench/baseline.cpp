#include "baselinewindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <cstring>

// zerudazer-baseline [--second]: the baseline window, and with --second a second window with
// lights beside it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef _WIN32
    for (const char *face : {":/fonts/PTS55F.ttf", ":/fonts/PTS75F.ttf"})
        QFontDatabase::addApplicationFont(QLatin1StringView(face));
#endif
    BaselineWindow window;
    window.show();
    if (argc > 1 && std::strcmp(argv[1], "--second") == 0)
        window.showSecondWindow();
    return app.exec();
}
