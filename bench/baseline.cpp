/*
 * Runs the baseline window on its own until it is closed.
 */
#include "baselinewindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BaselineWindow window;
    window.show();
    return app.exec();
}
