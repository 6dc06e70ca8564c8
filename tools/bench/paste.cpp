// A long paste in the input box, in the program and in the baseline window, on a real display:
// the CPU taken while the window is idle with the focus in the box and with the focus in the
// other box, the share of it spent in the window's own tick, and the time from a typed key to
// the updated result with its repaint done, and the tick's CPU time per key.
//
//   zerudazer-paste program|baseline CHARACTERS
//
// The paste is that many zeros, so the input still reads as a number and every digit typed
// after it changes the result. The window's own timers are stopped and a timer of the same
// interval here calls the tick, timed on its own.

#include "baselinewindow.h"
#include "form1.h"
#include "measured.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double cpuSeconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Measured> measured = argc == 3 ? measuredNamed(argv[1]) : std::nullopt;
    if (!measured) {
        std::fputs("usage: zerudazer-paste program|baseline CHARACTERS\n", stderr);
        return 2;
    }
    const int characters = std::atoi(argv[2]);
    QApplication app(argc, argv);

    std::unique_ptr<QWidget> window;
    std::function<void()> tick;
    if (measured == Measured::Program) {
        auto *form1 = new Zerudazer::Form1;
        tick = [form1] { form1->tick(); };
        window.reset(form1);
    } else {
        auto *baseline = new BaselineWindow;
        tick = [baseline] { baseline->tick(); };
        window.reset(baseline);
    }
    const auto [input, output] = measuredBoxes(window.get());
    window->show();
    window->activateWindow();
    while (!window->windowHandle()->isExposed() || !window->isActiveWindow())
        runFor(10);
    runFor(500);
    stopTimers(window.get());

    double tickSeconds = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        tick();
        tickSeconds += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
    });
    timer.start();

    // As the user pastes: the clipboard's text goes in at the cursor, after the "0" there.
    input->setFocus();
    input->end(false);
    QGuiApplication::clipboard()->setText(QString(characters, u'0'));
    input->paste();
    runFor(1000);

    const auto idle = [&](QLineEdit *focus, const char *name) {
        focus->setFocus();
        runFor(1000);
        const double cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double tick0 = tickSeconds;
        runFor(5000);
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        std::printf("%s_cpu_percent %.3f\n", name, cpu / 5 * 100);
        std::printf("%s_tick_cpu_percent %.3f\n", name, (tickSeconds - tick0) / 5 * 100);
    };
    idle(input, "focused");
    idle(output, "unfocused");

    // Digits typed at the end of the paste, each timed until its result is on screen.
    input->setFocus();
    runFor(500);
    std::vector<double> keys;
    const double keysTick0 = tickSeconds;
    for (int key = 1; key <= 9; ++key) {
        const QString before = output->text();
        QElapsedTimer elapsed;
        elapsed.start();
        const QString digit = QString::number(key);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + key, Qt::NoModifier, digit);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + key, Qt::NoModifier, digit);
        QCoreApplication::sendEvent(input, &press);
        QCoreApplication::sendEvent(input, &release);
        if (output->text() == before) {
            QEventLoop loop;
            QObject::connect(output, &QLineEdit::textChanged, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // And the repaints it asked for.
        QCoreApplication::processEvents();
        keys.push_back(double(elapsed.nsecsElapsed()) / 1e6);
        runFor(100);
    }
    std::printf("key_tick_ms %.2f\n", (tickSeconds - keysTick0) * 1000 / double(keys.size()));
    std::sort(keys.begin(), keys.end());
    std::printf("key_ms %.2f\n", keys[keys.size() / 2]);
    return 0;
}
