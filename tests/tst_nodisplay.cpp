/*
 * Runs the built program as a child process in an environment where no platform can start, then
 * checks its output streams and exit status. initTestCase() starts an Xvfb server where one is
 * found and keeps its display name; data rows mention it by a placeholder, which the test replaces
 * just before the start. Each row supplies environment variables, arguments and the exact text of
 * the causes. Inherited display settings are stripped first, so the outcome depends on the row and
 * not on the desktop the tests run on.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The built program, started where it cannot start: one line on stderr that names what failed
// for each platform tried, and exit status 1, never an abort. Some starts have a working X
// display beside them, which the line must not blame.
class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneLineAndExitStatus1_data();
    void oneLineAndExitStatus1();

private:
    // Runs from initTestCase() to cleanupTestCase(), shared by the rows that need a live display.
    QProcess m_server;
    // Display name with its colon, such as ":5". Empty when there is no Xvfb, which makes the rows
    // with a live display skip.
    QString m_display;
};

namespace {

// Stands for the working X display in the table.
const QString Live = QStringLiteral("live");

} // namespace

void TestNoDisplay::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return;
    // Xvfb picks a free display and writes its number on the descriptor given.
    m_server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
    QVERIFY(m_server.waitForStarted());
    // Descriptor 1 is the server's standard output, so the number arrives through QProcess. Xvfb
    // writes it once it is ready for clients, so waiting for the line also keeps the rows from
    // starting too early.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 30000);
    m_display = ':' + QString::fromLatin1(m_server.readLine()).trimmed();
}

void TestNoDisplay::cleanupTestCase()
{
    // Nothing is running here when Xvfb was not found.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished();
    }
}

void TestNoDisplay::oneLineAndExitStatus1_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    // The line after "qem-zerudazer: cannot start: ", without the platforms installed, which it
    // lists when a platform was not found.
    QTest::addColumn<QString>("causes");
    QTest::addColumn<bool>("listsInstalled");

    const QString noDisplay = "no X11 display could be reached (DISPLAY is not set)";
    const QString stale = "no Wayland compositor could be reached at \"zerudazer-stale\"";

    QTest::newRow("dead X display :199") << QStringList {"DISPLAY=:199"} << QStringList {}
                                         << "no X11 display could be reached at \":199\"" << false;
    QTest::newRow("dead X display 127.0.0.1:99")
        << QStringList {"DISPLAY=127.0.0.1:99"} << QStringList {}
        << "no X11 display could be reached at \"127.0.0.1:99\"" << false;
    // The option beats the variable, so the message has to name :199 even though DISPLAY works.
    QTest::newRow("-display of a dead one beside a live DISPLAY")
        << QStringList {"DISPLAY=" + Live} << QStringList {"-display", ":199"}
        << "no X11 display could be reached at \":199\"" << false;
    QTest::newRow("no display variable") << QStringList {} << QStringList {} << noDisplay << false;
    QTest::newRow("QT_QPA_PLATFORM=xcb without DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=xcb"} << QStringList {} << noDisplay << false;
    QTest::newRow("stale WAYLAND_DISPLAY")
        << QStringList {"WAYLAND_DISPLAY=zerudazer-stale"} << QStringList {}
        << stale + ", then " + noDisplay << false;
    QTest::newRow("Wayland session without WAYLAND_DISPLAY")
        << QStringList {"XDG_SESSION_TYPE=wayland"} << QStringList {}
        << "no Wayland compositor could be reached (WAYLAND_DISPLAY is not set), then " + noDisplay
        << false;
    // The live display would let xcb start, but the row asks for wayland alone, so neither a start
    // nor a word about X11 is expected.
    QTest::newRow("QT_QPA_PLATFORM=wayland, stale WAYLAND_DISPLAY, live DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=zerudazer-stale",
                        "DISPLAY=" + Live}
        << QStringList {} << stale << false;
    // Two platform names, one compositor: the cause is given once, not once per name.
    QTest::newRow("wayland-egl and wayland reach one compositor")
        << QStringList {"QT_QPA_PLATFORM=wayland-egl;wayland", "WAYLAND_DISPLAY=zerudazer-stale"}
        << QStringList {} << stale << false;
    QTest::newRow("both dead") << QStringList {"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:199",
                                               "WAYLAND_DISPLAY=zerudazer-stale"}
                               << QStringList {}
                               << stale + ", then no X11 display could be reached at \":199\""
                               << false;
    QTest::newRow("no such platform, live DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=nonesuch", "DISPLAY=" + Live} << QStringList {}
        << "the platform \"nonesuch\" is not installed" << true;
    // The platform is reported in lower case and without its arguments: NoneSuch:arg=1 becomes
    // nonesuch.
    QTest::newRow("no such platform, then a dead display")
        << QStringList {"QT_QPA_PLATFORM=NoneSuch:arg=1;xcb", "DISPLAY=:199"} << QStringList {}
        << "the platform \"nonesuch\" is not installed, then no X11 display could be reached at "
           "\":199\""
        << true;
    QTest::newRow("a platform list naming none, live DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=;;;", "DISPLAY=" + Live} << QStringList {}
        << "QT_QPA_PLATFORM=\";;;\" names no platform" << true;
    // The option wins over the variable; had xcb been used, the live display would have let the
    // program start.
    QTest::newRow("-platform naming none over QT_QPA_PLATFORM=xcb, live DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + Live} << QStringList {"-platform", ";"}
        << "the option -platform \";\" names no platform" << true;
    // Logging rules can silence the messages that name the platforms Qt tries.
    QTest::newRow("Qt's messages silenced, dead display")
        << QStringList {"DISPLAY=:199", "QT_LOGGING_RULES=*=false"} << QStringList {}
        << "no X11 display could be reached at \":199\"" << false;
    QTest::newRow("Qt's messages silenced, no such platform")
        << QStringList {"QT_QPA_PLATFORM=nonesuch;xcb", "DISPLAY=:199", "QT_LOGGING_RULES=*=false"}
        << QStringList {}
        << "the platform \"nonesuch\" is not installed, then no X11 display could be reached at "
           "\":199\""
        << true;
}

void TestNoDisplay::oneLineAndExitStatus1()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, causes);
    QFETCH(bool, listsInstalled);

    // An X server on display N listens at the socket XN, so this file means that the display the
    // rows take as dead may be alive.
    if (QFile::exists("/tmp/.X11-unix/X199"))
        QSKIP("an X server runs on display :199");
    if (environment.contains("DISPLAY=" + Live)) {
        if (m_display.isEmpty())
            QSKIP("no Xvfb for a working display");
        environment.replaceInStrings("DISPLAY=" + Live, "DISPLAY=" + m_display);
    }
    // Declared before the process, so the directory outlives it. Being new and empty, it holds no
    // Wayland socket.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so entries can be removed inside the loop.
    for (const QString &name : env.keys()) {
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name.startsWith("QT_")
            || name.startsWith("XDG_"))
            env.remove(name);
    }
    // A stale Wayland display is looked for here, and nowhere in the user's session.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    // The first = alone splits: QT_LOGGING_RULES=*=false gives the name QT_LOGGING_RULES and the
    // value *=false. This has to follow the removal above, which would otherwise take out the
    // row's own variables.
    for (const QString &variable : std::as_const(environment))
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZERUDAZER_PROGRAM, arguments);
    if (!program.waitForFinished(60000)) {
        // Killed and waited for, so that no program is left running after the failure.
        program.kill();
        program.waitForFinished();
        QFAIL("the program went on without a display");
    }
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // A crash or an abort ends as CrashExit. The exit code means something only after a normal
    // exit, hence the order of the two checks.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(out, QString());
    // Exactly one newline, at the very end: an extra line from Qt or from the program fails the
    // row.
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
    const QString prefix = "qem-zerudazer: cannot start: ";
    QVERIFY2(err.startsWith(prefix), qPrintable(err));
    const QString installed = "; installed: ";
    const qsizetype list = err.indexOf(installed);
    // The causes run from the prefix to "; installed: ", or to the final newline when there is no
    // such list; size() - 1 leaves that newline out.
    QCOMPARE(err.mid(prefix.size(), (list < 0 ? err.size() - 1 : list) - prefix.size()), causes);
    QCOMPARE(list >= 0, listsInstalled);
    // trimmed() takes nothing from the front, as the line starts with the prefix, so the position
    // found in err still holds. The list may vary from one installation to another; xcb is the one
    // name required.
    if (listsInstalled)
        QVERIFY2(err.trimmed().sliced(list + installed.size()).split(", ").contains("xcb"),
                 qPrintable(err));
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
