// A huge paste into the input box, in the program and in the baseline window, each with its
// own timers running as they do for a user: the time the paste takes, then the time from a "1"
// typed over the box's text until its result is on screen and the lights move again, and the
// resident memory before the paste, once the "1" is converted, and at its peak.
//
//   zerudazer-answer program|baseline CHARACTERS SECONDS
//
// The paste is that many characters, zeros ending in a one, offered on the clipboard by a
// second process, as another program of the user's would, and pasted with the keyboard over
// the box's text. A step that takes longer than SECONDS is given up, and printed as -.
//
//   zerudazer-answer offer CHARACTERS
//
// is that second process: it offers the text, says "ready" and waits to be ended.

#include "baselinewindow.h"
#include "form1.h"
#include "measured.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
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

// A figure of /proc/self/status in kB, VmRSS or VmHWM.
long statusKilobytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLong();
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

void sendKey(QWidget *to, int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::sendEvent(to, &release);
}

int offer(int argc, char *argv[], qsizetype characters)
{
    QApplication app(argc, argv);
    QString text(characters, u'0');
    text.back() = u'1';
    QGuiApplication::clipboard()->setText(text);
    text.clear();
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "offer") == 0)
        return offer(argc, argv, std::atoll(argv[2]));
    const std::optional<Measured> measured = argc == 4 ? measuredNamed(argv[1]) : std::nullopt;
    if (!measured) {
        std::fputs("usage: zerudazer-answer program|baseline CHARACTERS SECONDS\n"
                   "       zerudazer-answer offer CHARACTERS\n",
                   stderr);
        return 2;
    }
    const double limitMs = std::atof(argv[3]) * 1000;
    QApplication app(argc, argv);

    QProcess offering;
    offering.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    offering.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("offer"), QString::fromLocal8Bit(argv[2])});
    if (!offering.waitForReadyRead(int(limitMs))) {
        std::fputs("zerudazer-answer: the clipboard's text was never offered\n", stderr);
        return 1;
    }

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
    runUntil([] { return false; }, 1000);
    const long residentBefore = statusKilobytes("VmRSS");

    // As the user pastes over the box's text, and then types a one over what is there.
    QElapsedTimer elapsed;
    elapsed.start();
    input->selectAll();
    sendKey(input, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    print("paste_ms", double(elapsed.nsecsElapsed()) / 1e6);

    elapsed.start();
    input->selectAll();
    sendKey(input, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    double answered = runUntil([&] { return output->text() != before; }, limitMs);
    if (answered >= 0) {
        const QString shown = lightStates(window.get());
        if (runUntil([&] { return lightStates(window.get()) != shown; }, limitMs) >= 0)
            answered = double(elapsed.nsecsElapsed()) / 1e6;
        else
            answered = -1;
    }
    print("answer_ms", answered);
    runUntil([] { return false; }, 1000);
    std::printf("rss_before_kb %ld\n", residentBefore);
    std::printf("rss_after_kb %ld\n", statusKilobytes("VmRSS"));
    std::printf("peak_kb %ld\n", statusKilobytes("VmHWM"));
    offering.kill();
    offering.waitForFinished();
    return 0;
}
