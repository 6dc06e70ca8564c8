#include "fixtures.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "light.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace Zerudazer;

namespace {

// One of the program's windows, whichever it is, as these tests drive it.
struct Window
{
    QWidget *widget = nullptr;
    // The button that opens it, on the window it belongs to.
    QWidget *owner = nullptr;
    const char *button = nullptr;
    // Its light sequencer: the count, a tick, the lights in the order of the step table, and
    // the lights after the table's first step when all were lit.
    float *citac = nullptr;
    std::function<void()> tick {};
    QStringList lights {};
    QString firstStep {};

    bool reopen() const { return openWith(owner, button) == widget; }

    // "1111" when all are lit, "0111" when the first is dark.
    QString lightStates() const
    {
        QString states;
        for (const QString &name : lights)
            states += widget->findChild<Light *>(name)->isLit() ? u'1' : u'0';
        return states;
    }
};

template<typename Form>
Window windowOf(Form *form, QWidget *owner, const char *button, QStringList lights,
                QString firstStep)
{
    return {form,
            owner,
            button,
            &form->Citac,
            [form] { form->tick(); },
            std::move(lights),
            std::move(firstStep)};
}

} // namespace

// The main window and the windows it opens, alike where they behave alike.
class TestWindows : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromItsButton_data();
    void opensFromItsButton();
    void carriesTheIcon_data();
    void carriesTheIcon();
    void oneInstanceConvertsBehind_data();
    void oneInstanceConvertsBehind();
    void lightsRelitOnReopening_data();
    void lightsRelitOnReopening();
    void minimizedWindowsStopTicking_data();
    void minimizedWindowsStopTicking();

private:
    // Opens a window as the user does; the main window is open already.
    Window open(const QString &name);
};

void TestWindows::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

void TestWindows::init()
{
    QVERIFY(showMainWindow());
}

void TestWindows::cleanup()
{
    form.reset();
}

Window TestWindows::open(const QString &name)
{
    // The settings and About windows name their lights alike.
    const QStringList shapes = {"Shape1", "Shape2", "Shape3", "Shape4"};
    if (name == u"main window")
        return windowOf(form.get(), nullptr, nullptr, {"Shape5", "Shape6", "Shape7", "Shape8"},
                        "1110");
    if (name == u"settings") {
        if (auto *settings = openWith<Form2>(form.get(), "Command3"))
            return windowOf(settings, form.get(), "Command3", shapes, "0111");
    } else if (auto *about = openWith<Form3>(form.get(), "Command2")) {
        if (name == u"About")
            return windowOf(about, form.get(), "Command2", shapes, "0011");
        if (auto *help = openWith<Form4>(about, "Command1"))
            return {help, about, "Command1"};
    }
    return {};
}

void TestWindows::opensFromItsButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");

    QTest::newRow("settings") << "settings" << "QEM zerudazer - nastavení" << QSize(212, 151);
    QTest::newRow("About") << "About" << "About" << QSize(312, 208);
    QTest::newRow("help") << "help" << "Nápověda" << QSize(489, 263);
}

// Modal, over the window whose button opened it.
void TestWindows::opensFromItsButton()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, size);

    const Window window = open(name);
    QVERIFY(window.widget);
    QCOMPARE(window.widget->windowTitle(), title);
    QCOMPARE(window.widget->size(), size);
    QVERIFY(window.widget->isModal());
    QCOMPARE(QApplication::activeModalWidget(), window.widget);
}

void TestWindows::carriesTheIcon_data()
{
    QTest::addColumn<QString>("name");

    for (const char *name : {"main window", "settings", "About", "help"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWindows::carriesTheIcon()
{
    QFETCH(QString, name);

    const QImage icon = QImage(":/icon-32.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    const Window window = open(name);
    QVERIFY(window.widget);
    QVERIFY(!window.widget->windowIcon().isNull());
    QCOMPARE(
        window.widget->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
        icon);
}

void TestWindows::oneInstanceConvertsBehind_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("settings") << "settings";
    QTest::newRow("About") << "About";
    QTest::newRow("help") << "help";
}

void TestWindows::oneInstanceConvertsBehind()
{
    QFETCH(QString, name);

    const Window window = open(name);
    QVERIFY(window.widget);

    // One instance, kept after closing.
    window.widget->close();
    QVERIFY(window.reopen());
    qsizetype instances = 0;
    for (const QWidget *child : form->findChildren<QWidget *>())
        instances += child->metaObject() == window.widget->metaObject();
    QCOMPARE(instances, 1);

    // The main window goes on converting behind it.
    text("Text1")->setText("100");
    QTRY_COMPARE(text("Text2")->text(), "212");
}

void TestWindows::lightsRelitOnReopening_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("closedAt"); // the count the window is closed at
    QTest::addColumn<QString>("closedLights");
    QTest::addColumn<int>("nextStep"); // the step of its table that follows
    QTest::addColumn<QString>("nextLights");

    QTest::newRow("settings") << "settings" << 20 << "1011" << 25 << "1101";
    QTest::newRow("About") << "About" << 10 << "0011" << 20 << "1100";
}

// A window closed with lights dark opens again all lit, and its pattern goes on mid-cycle from
// the count it was closed at.
void TestWindows::lightsRelitOnReopening()
{
    QFETCH(QString, name);
    QFETCH(int, closedAt);
    QFETCH(QString, closedLights);
    QFETCH(int, nextStep);
    QFETCH(QString, nextLights);

    const Window window = open(name);
    QVERIFY(window.widget);
    // Closed while the test drives it, so that no timer runs the count on; all lit at 0.
    window.widget->close();
    *window.citac = 0;
    QVERIFY(window.reopen());
    window.widget->close();
    for (int i = 0; i < closedAt; ++i)
        window.tick();
    QCOMPARE(window.lightStates(), closedLights);

    QVERIFY(window.reopen());
    window.widget->close();
    QCOMPARE(*window.citac, float(closedAt));
    QCOMPARE(window.lightStates(), "1111");
    for (int count = closedAt + 1; count < nextStep; ++count) {
        window.tick();
        QCOMPARE(window.lightStates(), "1111");
    }
    window.tick();
    QCOMPARE(*window.citac, float(nextStep));
    QCOMPARE(window.lightStates(), nextLights);
}

void TestWindows::minimizedWindowsStopTicking_data()
{
    QTest::addColumn<QString>("dialog"); // open over the main window, if any
    QTest::addColumn<QStringList>("minimized"); // in the order they go
    QTest::addColumn<QStringList>("restored"); // in the order they come back
    QTest::addColumn<QString>("result"); // of 100, in the mode in force as the main window returns

    // Window managers minimize a modal window together with the window it belongs to; some
    // leave it on screen.
    const QStringList main = {"main window"};
    QTest::newRow("main window") << "" << main << main << "212";
    QTest::newRow("settings and main window")
        << "settings" << QStringList {"main window", "settings"}
        << QStringList {"settings", "main window"} << "27,7777777777778";
    QTest::newRow("main window under the settings") << "settings" << main << main << "212";
    QTest::newRow("About and main window") << "About" << QStringList {"About", "main window"}
                                           << QStringList {"About", "main window"} << "212";
    QTest::newRow("main window under About") << "About" << main << main << "212";
}

void TestWindows::minimizedWindowsStopTicking()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, minimized);
    QFETCH(QStringList, restored);
    QFETCH(QString, result);

    QMap<QString, Window> windows = {{"main window", open("main window")}};
    if (!dialog.isEmpty())
        windows.insert(dialog, open(dialog));
    for (const Window &window : std::as_const(windows)) {
        QVERIFY(window.widget);
        QVERIFY(timerOf(window.widget));
        QVERIFY(timerOf(window.widget)->isActive());
        // To the start of a cycle, all lights lit; the main window shows its first result.
        do
            window.tick();
        while (*window.citac != 0);
    }
    QCOMPARE(text("Text2")->text(), "32");

    for (const QString &name : minimized)
        windows[name].widget->setWindowState(Qt::WindowMinimized);
    // The main window's timer stops as the window goes, and by then a dialog's has stopped
    // with it or runs on.
    QTRY_VERIFY(!timerOf(windows["main window"].widget)->isActive());
    for (const QString &name : windows.keys())
        QCOMPARE(timerOf(windows[name].widget)->isActive(), !minimized.contains(name));
    // The last input, typed or chosen as the windows went away.
    text("Text1")->setText("100");
    if (minimized.contains("settings"))
        windows["settings"].widget->findChild<QRadioButton *>("Option5")->setChecked(true);
    QCOMPARE(text("Text2")->text(), "32");
    for (const QString &name : minimized)
        *windows[name].citac = 4;

    // Each window ticks at once as it comes back, before its timer would.
    for (const QString &name : restored) {
        const Window &window = windows[name];
        window.widget->setWindowState(Qt::WindowNoState);
        QCOMPARE(*window.citac, 5.0f);
        QCOMPARE(window.lightStates(), window.firstStep);
        QVERIFY(timerOf(window.widget)->isActive());
        if (name == u"settings")
            QCOMPARE(form->Prevod, "RychlostKMM");
        if (name == u"main window")
            QCOMPARE(text("Text2")->text(), result);
    }
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
