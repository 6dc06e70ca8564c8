#include "displaywatch.h"
#include "form1.h"
#include "programstyle.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // A paste the number boxes refuse has had Qt read the whole clipboard, hundreds of
    // megabytes for a huge one, freed again at once. After such frees glibc raises its
    // thresholds and keeps tens of megabytes for the process, at the top of the arena of Qt's X
    // event thread, where malloc_trim does not reach. Held at their defaults, the memory goes
    // back to the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    Zerudazer::DisplayWatch displayWatch(argc, argv);
    // The windows are small: on X11 their repaints cost less sent over the connection than
    // through shared memory, whose completion events would wake the program again after each
    // change of a light. Read once, when the connection opens, and kept from the browser that
    // the About window's link starts.
    const bool sharedMemory = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (sharedMemory)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (sharedMemory)
        qunsetenv("QT_XCB_NO_MITSHM");
    displayWatch.reached();
    QApplication::setApplicationName(QStringLiteral("qem-zerudazer"));
    QApplication::setApplicationVersion(QStringLiteral(ZERUDAZER_VERSION));
    // Lets the desktop match the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(ZERUDAZER_APP_ID));
    Zerudazer::installProgramStyle();

    Zerudazer::Form1 form1;
    form1.show();
    const int status = app.exec();
    // Qt's Wayland client can deadlock while it closes its connection, when its two reader
    // threads wait on each other: the window is gone but the program would never end (seen
    // with Qt 6.4.2 and 6.8.2, in some closes out of a hundred). And a Wayland window
    // destroyed races Qt's frame thread ("QMutex: destroying locked mutex" in ~QWaylandWindow,
    // Qt 6.4.2). The main window is hidden and nothing else needs tidying, so the program ends
    // here, before anything is destroyed, on every Wayland platform plugin ("wayland",
    // "wayland-egl", ...). (So a sanitizer build checks for leaks at exit on X11 only, where
    // Qt tears everything down.)
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
