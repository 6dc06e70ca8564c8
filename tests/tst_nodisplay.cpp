#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The built program, started where no display can be reached: one line on stderr that names
// what was tried, and exit status 1, never an abort.
class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void oneLineAndExitStatus1_data();
    void oneLineAndExitStatus1();
};

void TestNoDisplay::oneLineAndExitStatus1_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("dead X display :199")
        << QStringList {"DISPLAY=:199"} << QStringList {"X11 display \":199\""};
    QTest::newRow("dead X display 127.0.0.1:99")
        << QStringList {"DISPLAY=127.0.0.1:99"} << QStringList {"X11 display \"127.0.0.1:99\""};
    QTest::newRow("stale WAYLAND_DISPLAY")
        << QStringList {"WAYLAND_DISPLAY=zerudazer-stale"}
        << QStringList {"Wayland display \"zerudazer-stale\"", "X11 with DISPLAY not set"};
    QTest::newRow("QT_QPA_PLATFORM=xcb without DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=xcb"} << QStringList {"X11 with DISPLAY not set"};
    QTest::newRow("QT_QPA_PLATFORM=wayland, stale WAYLAND_DISPLAY")
        << QStringList {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=zerudazer-stale"}
        << QStringList {"Wayland display \"zerudazer-stale\""};
    QTest::newRow("both dead") << QStringList {"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:199",
                                               "WAYLAND_DISPLAY=zerudazer-stale"}
                               << QStringList {"Wayland display \"zerudazer-stale\", then X11 "
                                               "display \":199\""};
    QTest::newRow("no display variable") << QStringList {} << QStringList {"DISPLAY not set"};
    QTest::newRow("no such platform") << QStringList {"QT_QPA_PLATFORM=nonesuch"}
                                      << QStringList {"\"nonesuch\", which is not installed"};
    // Logging rules can silence the messages that name the platforms Qt tries.
    QTest::newRow("Qt's messages silenced")
        << QStringList {"DISPLAY=:199", "QT_LOGGING_RULES=*=false"}
        << QStringList {"X11 display \":199\""};
}

void TestNoDisplay::oneLineAndExitStatus1()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, mentions);

    if (QFile::exists("/tmp/.X11-unix/X199"))
        QSKIP("an X server runs on display :199");
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys()) {
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name.startsWith("QT_")
            || name.startsWith("XDG_"))
            env.remove(name);
    }
    // A stale Wayland display is looked for here, and nowhere in the user's session.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    for (const QString &variable : environment)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZERUDAZER_PROGRAM, QStringList());
    QVERIFY2(program.waitForFinished(60000), "the program went on without a display");
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(out, QString());
    QVERIFY2(err.endsWith('\n') && err.count('\n') == 1, qPrintable(err));
    QVERIFY2(err.startsWith("qem-zerudazer: no display could be reached; tried "), qPrintable(err));
    for (const QString &mention : mentions)
        QVERIFY2(err.contains(mention), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
