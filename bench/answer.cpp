// A huge paste into the input box, in the program and in the baseline window, each with its
// own timers running as they do for a user: the time from the paste until the result is on
// screen and the lights move again, then the time the focus takes to leave the box for the
// other one and to come back, each until its repaint is done, and the peak resident memory.
//
//   zerudazer-answer program|baseline CHARACTERS SECONDS
//
// The paste is that many characters, zeros ending in a one, in place of the box's "0", so that
// it reads as 1 and the result changes. A step that takes longer than SECONDS is given up, and
// printed as -.

#include "baselinewindow.h"
#include "form1.h"
#include "measured.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Runs the event loop until done() holds or the time is up; the milliseconds taken, or -1.
double runUntil(const std::function<bool()> &done, double limitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (double(elapsed.elapsed()) > limitMs)
            return -1;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return double(elapsed.nsecsElapsed()) / 1e6;
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void print(const char *name, double milliseconds)
{
    if (milliseconds < 0)
        std::printf("%s -\n", name);
    else
        std::printf("%s %.1f\n", name, milliseconds);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Measured> measured = argc == 4 ? measuredNamed(argv[1]) : std::nullopt;
    if (!measured) {
        std::fputs("usage: zerudazer-answer program|baseline CHARACTERS SECONDS\n", stderr);
        return 2;
    }
    const qsizetype characters = std::atoll(argv[2]);
    const double limitMs = std::atof(argv[3]) * 1000;
    QApplication app(argc, argv);

    std::unique_ptr<QWidget> window;
    if (measured == Measured::Program)
        window = std::make_unique<Zerudazer::Form1>();
    else
        window = std::make_unique<BaselineWindow>();
    const auto [input, output] = measuredBoxes(window.get());
    window->show();
    window->activateWindow();
    runUntil([&] { return window->windowHandle()->isExposed() && window->isActiveWindow(); },
             limitMs);

    input->setFocus();
    runUntil([&] { return output->text() != QString(); }, limitMs);
    const QString before = output->text();
    QString text(characters, u'0');
    text.back() = u'1';
    QGuiApplication::clipboard()->setText(text);
    text.clear();

    // As the user pastes over the box's text.
    QElapsedTimer elapsed;
    elapsed.start();
    input->selectAll();
    input->paste();
    double answered = runUntil([&] { return output->text() != before; }, limitMs);
    if (answered >= 0) {
        const QString shown = lightStates(window.get());
        if (runUntil([&] { return lightStates(window.get()) != shown; }, limitMs) >= 0)
            answered = double(elapsed.nsecsElapsed()) / 1e6;
        else
            answered = -1;
    }
    print("paste_ms", answered);

    // The focus out of the box and back, each with its repaint.
    const auto move = [&](QLineEdit *to) {
        QElapsedTimer moving;
        moving.start();
        to->setFocus();
        QCoreApplication::processEvents();
        return double(moving.nsecsElapsed()) / 1e6;
    };
    print("focus_out_ms", answered >= 0 ? move(output) : -1);
    print("focus_in_ms", answered >= 0 ? move(input) : -1);
    std::printf("peak_kb %ld\n", peakKilobytes());
    return 0;
}
