#include "accessibletextbox.h"
#include "fixtures.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "light.h"
#include "lights.h"
#include "unitnames.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace Zerudazer;
using namespace std::chrono_literals;

namespace {

// Ends the test run if what it guards does not finish in time: a query that loops for ever
// then fails at once, saying so, instead of holding the suite until its timeout.
class Watchdog
{
public:
    explicit Watchdog(const char *what)
        : m_thread([this, what] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, 10s, [this] { return m_finished; })) {
                std::fprintf(stderr, "FAIL: %s did not return\n", what);
                std::abort();
            }
        })
    { }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

struct Query
{
    QAccessible::TextBoundaryType boundary;
    const char *name;
};

constexpr Query Boundaries[] = {
    {QAccessible::CharBoundary, "character"},    {QAccessible::WordBoundary, "word"},
    {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::ParagraphBoundary, "paragraph"},
    {QAccessible::LineBoundary, "line"},         {QAccessible::NoBoundary, "whole text"},
};

TextPiece ask(QAccessibleTextInterface *text, int offset, QAccessible::TextBoundaryType boundary,
              Relation relation)
{
    TextPiece piece;
    switch (relation) {
    case Relation::Before:
        piece.text = text->textBeforeOffset(offset, boundary, &piece.start, &piece.end);
        break;
    case Relation::At:
        piece.text = text->textAtOffset(offset, boundary, &piece.start, &piece.end);
        break;
    case Relation::After:
        piece.text = text->textAfterOffset(offset, boundary, &piece.start, &piece.end);
        break;
    }
    return piece;
}

// For the messages of failed comparisons.
QString show(const TextPiece &piece)
{
    return QStringLiteral("'%1' %2-%3").arg(piece.text).arg(piece.start).arg(piece.end);
}

} // namespace

class TestAccessibility : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyUnitLabelHasWords();
    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void mainWindowIsAWindow();
    void descriptionsFollowTheMode_data();
    void descriptionsFollowTheMode();
    void optionGroups_data();
    void optionGroups();
    void lightsAreDecorative();
    void infoWindowsReadWhole_data();
    void infoWindowsReadWhole();
    void settingsByKeyboardAlone();
    void escapeLeavesTheMainWindowOpen();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterClosingAMessageBoxPressesNothingElse();
    void keypadDecimalKey_data();
    void keypadDecimalKey();
    void boundaryQueries_data();
    void boundaryQueries();
    void boundaryAnswers_data();
    void boundaryAnswers();
    void wholeValueRead_data();
    void wholeValueRead();
    void reverseIsAnnounced();
    void enterShowsTheValue_data();
    void enterShowsTheValue();

private:
    QString description(QWidget *widget) const
    {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    }
    QString focused() const
    {
        const QWidget *widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    }
};

void TestAccessibility::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // As under a screen reader: Qt then makes accessible interfaces as widgets are made.
    QAccessible::setActive(true);
}

void TestAccessibility::init()
{
    QVERIFY(showMainWindow());
}

void TestAccessibility::cleanup()
{
    // Whatever a test left open, message boxes included, closes with the main window.
    while (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    form.reset();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

void TestAccessibility::everyUnitLabelHasWords()
{
    for (const Mode &mode : modes()) {
        for (QStringView label : {mode.inputLabel, mode.outputLabel})
            QVERIFY2(unitInWords(label) != label, qPrintable(label.toString()));
    }
}

void TestAccessibility::namesAndDescriptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const auto row
        = [](const char *window, const char *control, const char *name, const char *description) {
              QTest::addRow("%s %s", window, control) << window << control << name << description;
          };
    row("Form1", "Text1", "Zadaná hodnota", "Číslo k převodu ve stupních Celsia");
    row("Form1", "Text2", "Výsledek", "Převedená hodnota ve stupních Fahrenheita");
    row("Form1", "Command1", "Obrátit převod", "Převádí dál opačným směrem, zadané číslo zůstává");
    row("Form1", "Command2", "Nápověda", "Otevře okno o programu, odkud vede cesta k nápovědě");
    row("Form1", "Command3", "Nastavení", "Otevře okno pro volbu převodu");
    row("Form2", "Option4", "Teplota", "Převody teploty");
    row("Form2", "Option5", "Rychlost", "Převody rychlosti");
    row("Form2", "Option1", "Stupně Celsia a stupně Fahrenheita",
        "Převod ze stupňů Celsia na stupně Fahrenheita a zpět");
    row("Form2", "Option2", "Stupně Celsia a kelviny", "Převod ze stupňů Celsia na kelviny a zpět");
    row("Form2", "Option3", "Stupně Fahrenheita a kelviny",
        "Převod ze stupňů Fahrenheita na kelviny a zpět");
    row("Form2", "Command1", "Nápověda k teplotám", "Vysvětlí zkratky jednotek teploty");
    row("Form2", "Option6", "Kilometry za hodinu a metry za sekundu",
        "Převod z kilometrů za hodinu na metry za sekundu a zpět");
    row("Form2", "Option7", "Míle za hodinu a kilometry za hodinu",
        "Převod z mil za hodinu na kilometry za hodinu a zpět");
    row("Form2", "Option8", "Rychlost zvuku", "Převod násobků rychlosti zvuku na metry za sekundu");
    row("Form2", "Command2", "Nápověda k rychlostem", "Vysvětlí zkratky jednotek rychlosti");
}

void TestAccessibility::namesAndDescriptions()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Form2 form2(form.get(), advanceSettingsWindow);
    QWidget *owner = window == u"Form1" ? static_cast<QWidget *>(form.get()) : &form2;
    auto *widget = owner->findChild<QWidget *>(control);
    QVERIFY(widget);
    // Read through the accessibility layer, as a screen reader gets them.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

void TestAccessibility::mainWindowIsAWindow()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), "QEM - Teplota °C=>°F");
    form->apply(*select({Category::Rychlost, 2}));
    QCOMPARE(window->text(QAccessible::Name), "QEM - Rychlost zvuku");
}

void TestAccessibility::descriptionsFollowTheMode_data()
{
    QTest::addColumn<int>("reverses");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    QTest::newRow("°C <> K") << 0 << "Číslo k převodu ve stupních Celsia"
                             << "Převedená hodnota v kelvinech";
    QTest::newRow("°C <> K reversed") << 1 << "Číslo k převodu v kelvinech"
                                      << "Převedená hodnota ve stupních Celsia";
    QTest::newRow("°C <> K reversed twice") << 2 << "Číslo k převodu ve stupních Celsia"
                                            << "Převedená hodnota v kelvinech";
}

void TestAccessibility::descriptionsFollowTheMode()
{
    QFETCH(int, reverses);
    QFETCH(QString, input);
    QFETCH(QString, result);

    form->apply(*select({Category::Teplota, 1}));
    for (int i = 0; i < reverses; ++i)
        QTest::mouseClick(form->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QCOMPARE(description(text("Text1")), input);
    QCOMPARE(description(text("Text2")), result);
    auto *reverse = form->findChild<QPushButton *>("Command1");
    const QString reversing = "Převádí dál opačným směrem, zadané číslo zůstává";
    QCOMPARE(description(reverse), reversing);

    // The speed of sound has no way back: the reverse button does nothing there, and says so.
    form->apply(*select({Category::Rychlost, 2}));
    QCOMPARE(description(text("Text1")), "Číslo k převodu v násobcích rychlosti zvuku");
    QCOMPARE(description(text("Text2")), "Převedená hodnota v metrech za sekundu");
    QCOMPARE(description(reverse), "Tento převod obrátit nelze, tlačítko nic nedělá");
    form->apply(*select({Category::Rychlost, 0}));
    QCOMPARE(description(reverse), reversing);
}

void TestAccessibility::optionGroups_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("buttons");

    QTest::newRow("categories") << "Druh převodu" << QStringList {"Option4", "Option5"};
    QTest::newRow("temperature pairs")
        << "Převod teploty" << QStringList {"Option1", "Option2", "Option3"};
    QTest::newRow("speed pairs") << "Převod rychlosti"
                                 << QStringList {"Option6", "Option7", "Option8"};
}

void TestAccessibility::optionGroups()
{
    QFETCH(QString, group);
    QFETCH(QStringList, buttons);

    // Each option button's container is its group, named, holding its group's buttons and no
    // others, so that a reader can say "1 of 3".
    Form2 form2(form.get(), advanceSettingsWindow);
    for (const QString &name : buttons) {
        QAccessibleInterface *button
            = QAccessible::queryAccessibleInterface(form2.findChild<QRadioButton *>(name));
        QCOMPARE(button->role(), QAccessible::RadioButton);
        QAccessibleInterface *container = button->parent();
        QCOMPARE(container->role(), QAccessible::Grouping);
        QCOMPARE(container->text(QAccessible::Name), group);
        QStringList members;
        for (int i = 0; i < container->childCount(); ++i) {
            if (container->child(i)->role() == QAccessible::RadioButton)
                members << container->child(i)->object()->objectName();
        }
        QCOMPARE(members, buttons);
    }
}

void TestAccessibility::lightsAreDecorative()
{
    Form2 form2(form.get(), advanceSettingsWindow);
    const QList<Light *> lights
        = form->findChildren<Light *>(Qt::FindDirectChildrenOnly) + form2.findChildren<Light *>();
    QCOMPARE(lights.size(), 8);
    for (Light *light : lights) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(light);
        QCOMPARE(accessible->role(), QAccessible::Whitespace);
        QVERIFY(accessible->text(QAccessible::Name).isEmpty());
        QCOMPARE(light->focusPolicy(), Qt::NoFocus);
    }
}

void TestAccessibility::infoWindowsReadWhole_data()
{
    QTest::addColumn<bool>("help");
    QTest::newRow("About") << false;
    QTest::newRow("help") << true;
}

// Orca reads such a window as it opens by the labels that nothing else names: its one such
// label holds each text once, in the order the window shows them, and no control of the window
// presents itself as one.
void TestAccessibility::infoWindowsReadWhole()
{
    QFETCH(bool, help);
    QWidget *window = openWith(form.get(), "Command2");
    QVERIFY(window);
    if (help) {
        window = openWith(window, "Command1");
        QVERIFY(window);
    }
    struct Text
    {
        QPoint at;
        QString text;
    };
    std::vector<Text> texts;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const QPoint at = control->mapTo(window, QPoint());
        if (auto *frame = qobject_cast<QGroupBox *>(control)) {
            texts.push_back({at, frame->title()});
        } else if (auto *label = qobject_cast<QLabel *>(control);
                   label && label->pixmap().isNull()) {
            texts.push_back({at, label->text().simplified()});
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
            QVERIFY2(accessible->role() != QAccessible::StaticText, qPrintable(label->text()));
            QCOMPARE(accessible->text(QAccessible::Name), label->text());
        }
    }
    std::ranges::stable_sort(texts, [](const Text &a, const Text &b) {
        return std::pair(a.at.y(), a.at.x()) < std::pair(b.at.y(), b.at.x());
    });
    QVERIFY(texts.size() >= 6);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window);
    QAccessibleInterface *reading = accessible->child(accessible->childCount() - 1);
    QCOMPARE(reading->role(), QAccessible::StaticText);
    QVERIFY(reading->relations().isEmpty());
    QCOMPARE(reading->parent(), accessible);
    const QString read = reading->text(QAccessible::Name);
    qsizetype from = 0;
    for (const Text &text : texts) {
        const qsizetype at = read.indexOf(text.text, from);
        QVERIFY2(at >= 0,
                 qPrintable(QStringLiteral("%1 not after %2").arg(text.text, read.left(from))));
        QCOMPARE(read.count(text.text), 1);
        from = at + text.text.size();
    }
}

void TestAccessibility::settingsByKeyboardAlone()
{
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto open = [&] {
        press(Qt::Key_Space);
        auto *form2 = form->findChild<Form2 *>();
        QVERIFY(form2);
        QTRY_VERIFY(form2->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), form2->findChild<QRadioButton *>("Option4"));
        form2->tick();
    };

    // From the reverse button to "Nastavení", which opens the settings window.
    QCOMPARE(focused(), "Command1");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "Command3");
    open();
    auto *form2 = form->findChild<Form2 *>();

    // One tab stop for each group, at its chosen button; the speed frame is disabled.
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        order << focused();
    }
    QCOMPARE(order, QStringList({"Option1", "Command1", "Option4"}));

    // The arrows choose within a group; the next tick puts the choice in force.
    press(Qt::Key_Tab);
    press(Qt::Key_Down);
    QCOMPARE(focused(), "Option2");
    form2->tick();
    QCOMPARE(form->Prevod, "TeplotaCK");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    QCOMPARE(focused(), "Option5");
    form2->tick();
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "Option6");
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(focused(), "Option8");
    form2->tick();
    QCOMPARE(form->Prevod, "RychlostZVUK");
    order.clear();
    for (int i = 0; i < 2; ++i) {
        press(Qt::Key_Tab);
        order << focused();
    }
    QCOMPARE(order, QStringList({"Command2", "Option5"}));

    press(Qt::Key_Escape);
    QTRY_VERIFY(!form2->isVisible());
    QCOMPARE(form->Prevod, "RychlostZVUK");
    QVERIFY(form->isVisible());

    // Opened again, the window starts from its layout, tab stops included. The offscreen
    // platform has no window manager to hand the activation back.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(focused(), "Command3");
    open();
    QCOMPARE(form->Prevod, "TeplotaCF");
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "Option1");
    press(Qt::Key_Escape);
    QTRY_VERIFY(!form2->isVisible());
}

void TestAccessibility::escapeLeavesTheMainWindowOpen()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(text("Text1"), Qt::Key_Escape);
    QVERIFY(form->isVisible());
}

void TestAccessibility::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("opens");

    // The title of the window the button opens, or the main window's when that is retitled.
    const auto row = [](const char *tag, const char *window, const char *button, bool keypad,
                        const char *opens) {
        QTest::newRow(tag) << window << button << int(keypad ? Qt::Key_Enter : Qt::Key_Return)
                           << Qt::KeyboardModifiers(keypad ? Qt::KeypadModifier : Qt::NoModifier)
                           << opens;
    };
    row("Return on Nastavení", "Form1", "Command3", false, "QEM zerudazer - nastavení");
    row("keypad Enter on Nastavení", "Form1", "Command3", true, "QEM zerudazer - nastavení");
    row("Return on Nápověda", "Form1", "Command2", false, "About");
    row("keypad Enter on <=>", "Form1", "Command1", true, "QEM - Teplota °F=>°C");
    row("Return on the temperature help", "Form2", "Command1", false, "Nápověda - Teplota");
    row("keypad Enter on the About window's Nápověda", "Form3", "Command1", true, "Nápověda");
}

void TestAccessibility::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, opens);

    QWidget *owner = form.get();
    if (window != u"Form1") {
        owner = openWith(form.get(), window == u"Form2" ? "Command3" : "Command2");
        QVERIFY(owner);
        QCOMPARE(owner->objectName(), window);
        if (auto *form2 = qobject_cast<Form2 *>(owner))
            form2->tick(); // enables the frame of the help button
    }
    auto *target = owner->findChild<QPushButton *>(button);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QSignalSpy clicked(target, &QPushButton::clicked);

    // A message box waits in an event loop of its own, so it is seen and closed from there.
    QString shown;
    QTimer watcher;
    watcher.setSingleShot(true);
    connect(&watcher, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        shown = modal && modal != owner ? modal->windowTitle() : form->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->done(QMessageBox::Ok);
    });
    watcher.start(0);

    // Down while held, however long the key repeats; pressed on release.
    QTest::keyPress(target, Qt::Key(key), modifiers);
    QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
    QApplication::sendEvent(target, &repeat);
    QVERIFY(target->isDown());
    QCOMPARE(clicked.count(), 0);
    QTest::keyRelease(target, Qt::Key(key), modifiers);
    QTRY_COMPARE(shown, opens);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!target->isDown());
}

void TestAccessibility::enterClosingAMessageBoxPressesNothingElse()
{
    auto *form2 = openWith<Form2>(form.get(), "Command3");
    QVERIFY(form2);
    form2->tick();
    auto *help = form2->findChild<QPushButton *>("Command1");
    help->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), help);

    // Return opens the help; in the message box it presses OK as Qt has it, on the press. The
    // key's release then comes to the help button again, which must not open it once more.
    QStringList boxes;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle();
            QTest::keyPress(box, Qt::Key_Return);
        }
    });
    closer.start(0);
    QTest::keyClick(help, Qt::Key_Return);
    QCOMPARE(boxes, QStringList {"Nápověda - Teplota"});
    QCOMPARE(QApplication::activeModalWidget(), form2);
    QTest::keyRelease(help, Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(boxes.size(), 1);
}

void TestAccessibility::keypadDecimalKey_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");

    const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("Czech, keypad full stop") << czech << int(Qt::Key_Period) << true << "2,5"
                                             << "36,5";
    QTest::newRow("Czech, keypad comma") << czech << int(Qt::Key_Comma) << true << "2,5"
                                         << "36,5";
    // The main keyboard's keys type what they show.
    // ... and 2.5 is no number under Czech settings, so the result box keeps its 0.
    QTest::newRow("Czech, full stop") << czech << int(Qt::Key_Period) << false << "2.5"
                                      << "0";
    QTest::newRow("English, keypad full stop") << english << int(Qt::Key_Period) << true << "2.5"
                                               << "36.5";
}

void TestAccessibility::keypadDecimalKey()
{
    QFETCH(QLocale, locale);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, typed);
    QFETCH(QString, result);

    QLocale::setDefault(locale);
    form = std::make_unique<Form1>();
    QLineEdit *text1 = text("Text1");
    text1->clear();
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(text1, Qt::Key_2, modifiers);
    QTest::keyClick(text1, Qt::Key(key), modifiers);
    QTest::keyClick(text1, Qt::Key_5, modifiers);
    QCOMPARE(text1->text(), typed);
    form->tick();
    QCOMPARE(text("Text2")->text(), result);
}

void TestAccessibility::boundaryQueries_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("content");

    QTest::newRow("a whole number") << "Text1"
                                    << "32";
    QTest::newRow("a decimal comma") << "Text1"
                                     << "98,6";
    QTest::newRow("a minus sign") << "Text1"
                                  << "-40";
    QTest::newRow("digit groups") << "Text1"
                                  << "1 234,5";
    QTest::newRow("a sentence's end") << "Text1"
                                      << "1. 2";
    QTest::newRow("not a number") << "Text1"
                                  << "12abc";
    QTest::newRow("empty") << "Text1"
                           << "";
    QTest::newRow("the result box") << "Text2"
                                    << "1,23456789012346E+16";
}

void TestAccessibility::boundaryQueries()
{
    QFETCH(QString, box);
    QFETCH(QString, content);

    QLineEdit *edit = text(qPrintable(box));
    edit->setText(content);
    QAccessibleTextInterface *accessible
        = QAccessible::queryAccessibleInterface(edit)->textInterface();
    QVERIFY(accessible);
    const int length = int(content.size());
    QCOMPARE(accessible->characterCount(), length);

    Watchdog watchdog("a boundary query");
    for (const Query &query : Boundaries) {
        // -1 is the end of the text and -2 the caret, which setText leaves at the end.
        for (int offset = -2; offset <= length; ++offset) {
            const int at = offset < 0 ? length : offset;
            const QString where = QStringLiteral("%1 at offset %2").arg(query.name).arg(offset);
            const TextPiece here = ask(accessible, offset, query.boundary, Relation::At);
            const TextPiece before = ask(accessible, offset, query.boundary, Relation::Before);
            const TextPiece after = ask(accessible, offset, query.boundary, Relation::After);
            for (const TextPiece &piece : {here, before, after}) {
                QVERIFY2(0 <= piece.start && piece.start <= piece.end && piece.end <= length,
                         qPrintable(where + ": " + show(piece)));
                QCOMPARE(piece.text, content.mid(piece.start, piece.end - piece.start));
            }
            if (at < length || query.boundary == QAccessible::CharBoundary) {
                // The piece that holds the character at the offset, nothing at the end.
                QVERIFY2(here.start <= at && (at < here.end || here.text.isEmpty()),
                         qPrintable(where + ": " + show(here)));
            } else {
                // At the end, the word, sentence or line that ends there.
                QVERIFY2(here.end == length && (length == 0 || !here.text.isEmpty()),
                         qPrintable(where + ": " + show(here)));
            }
            if (query.boundary >= QAccessible::LineBoundary
                || query.boundary == QAccessible::ParagraphBoundary) {
                QCOMPARE(here.text, content);
            }
            // The pieces before and after adjoin it.
            QVERIFY2(before.text.isEmpty() || before.end == here.start,
                     qPrintable(where + ": " + show(before) + " before " + show(here)));
            if (!here.text.isEmpty()) {
                QVERIFY2(after.text.isEmpty() || after.start == here.end,
                         qPrintable(where + ": " + show(after) + " after " + show(here)));
            }
        }
    }
}

void TestAccessibility::boundaryAnswers_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Relation>("relation");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    const auto row = [](const char *name, const char *content, QAccessible::TextBoundaryType b,
                        int offset, Relation relation, const char *piece, int start, int end) {
        QTest::newRow(name) << content << int(b) << offset << relation << piece << start << end;
    };
    using enum Relation;
    // What Ctrl+Left and Ctrl+Right have a screen reader ask, the caret at the end.
    row("word at the end", "98,6", QAccessible::WordBoundary, 4, At, "98,6", 0, 4);
    row("word at the caret", "98,6", QAccessible::WordBoundary, -2, At, "98,6", 0, 4);
    row("word before the end", "98,6", QAccessible::WordBoundary, 4, Before, "", 0, 0);
    row("word after the end", "98,6", QAccessible::WordBoundary, -1, After, "", 4, 4);
    row("sentence at the end", "98,6", QAccessible::SentenceBoundary, 4, At, "98,6", 0, 4);
    row("word with its blank", "1 2", QAccessible::WordBoundary, 0, At, "1 ", 0, 2);
    row("word before the last", "1 2", QAccessible::WordBoundary, 3, Before, "1 ", 0, 2);
    row("word after the first", "1 2", QAccessible::WordBoundary, 0, After, "2", 2, 3);
    row("minus and number", "-40", QAccessible::WordBoundary, 3, At, "40", 1, 3);
    row("character at the end", "32", QAccessible::CharBoundary, 2, At, "", 2, 2);
    row("character before the end", "32", QAccessible::CharBoundary, 2, Before, "2", 1, 2);
    row("character after the start", "32", QAccessible::CharBoundary, 0, After, "2", 1, 2);
    row("line at the end", "32", QAccessible::LineBoundary, 2, At, "32", 0, 2);
    row("line before the only one", "32", QAccessible::LineBoundary, 2, Before, "", 0, 0);
    row("line after the only one", "32", QAccessible::LineBoundary, 0, After, "", 2, 2);
    row("empty box", "", QAccessible::WordBoundary, 0, At, "", 0, 0);
    row("beyond the end", "32", QAccessible::WordBoundary, 3, At, "", -1, -1);
}

void TestAccessibility::boundaryAnswers()
{
    QFETCH(QString, content);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(Relation, relation);
    QFETCH(QString, piece);
    QFETCH(int, start);
    QFETCH(int, end);

    QLineEdit *text1 = text("Text1");
    text1->setText(content);
    Watchdog watchdog("a boundary query");
    const TextPiece answer = ask(QAccessible::queryAccessibleInterface(text1)->textInterface(),
                                 offset, QAccessible::TextBoundaryType(boundary), relation);
    QCOMPARE(show(answer), show({piece, start, end}));
}

void TestAccessibility::wholeValueRead_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");

    QTest::newRow("the result 32") << "Text2"
                                   << "0"
                                   << "32";
    QTest::newRow("the result 98,6") << "Text2"
                                     << "37"
                                     << "98,6";
    QTest::newRow("the input 98,6") << "Text1"
                                    << "98,6"
                                    << "98,6";
}

void TestAccessibility::wholeValueRead()
{
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(QString, value);

    text("Text1")->setText(input);
    form->tick();
    QLineEdit *edit = text(qPrintable(box));
    QCOMPARE(edit->text(), value);
    // Tab selects the whole text, the caret at its end.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QAccessibleTextInterface *accessible
        = QAccessible::queryAccessibleInterface(edit)->textInterface();
    int start = -1;
    int end = -1;
    accessible->selection(0, &start, &end);
    QCOMPARE(accessible->text(start, end), value);
    QCOMPARE(accessible->textAtOffset(accessible->cursorPosition(), QAccessible::LineBoundary,
                                      &start, &end),
             value);
    // A screen reader speaks a line run by run of its text attributes: each offset lies in
    // one run that spans the whole value.
    for (int offset = 0; offset <= value.size(); ++offset) {
        QCOMPARE(accessible->attributes(offset, &start, &end), QString());
        QCOMPARE(QPoint(start, end), QPoint(0, int(value.size())));
    }
}

void TestAccessibility::reverseIsAnnounced()
{
    // The focus stays on the button: what a screen reader is told is the new direction, as a
    // notification of the main window.
    QObject *direction = form->findChild<QObject *>("direction");
    QVERIFY(direction);
    QAccessibleInterface *announced = QAccessible::queryAccessibleInterface(direction);
    QVERIFY(announced);
    QCOMPARE(announced->role(), QAccessible::Notification);
    QCOMPARE(announced->parent(), QAccessible::queryAccessibleInterface(form.get()));
    auto *reverse = form->findChild<QPushButton *>("Command1");
    QTest::keyClick(reverse, Qt::Key_Space);
    QCOMPARE(announced->text(QAccessible::Name), "QEM - Teplota °F=>°C");
    QTest::keyClick(reverse, Qt::Key_Space);
    QCOMPARE(announced->text(QAccessible::Name), "QEM - Teplota °C=>°F");
    form->apply(*select({Category::Teplota, 2}));
    QTest::mouseClick(reverse, Qt::LeftButton);
    QCOMPARE(announced->text(QAccessible::Name), "QEM - Teplota K=>°F");
    // A mode chosen in the settings window is told there, by the option chosen.
    form->apply(*select({Category::Rychlost, 0}));
    QCOMPARE(announced->text(QAccessible::Name), "QEM - Teplota K=>°F");
    // Nor is anything told where the button does nothing.
    form->apply(*select({Category::Rychlost, 2}));
    QTest::mouseClick(reverse, Qt::LeftButton);
    QCOMPARE(announced->text(QAccessible::Name), "QEM - Teplota K=>°F");
}

void TestAccessibility::enterShowsTheValue_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("atTheRelease"); // pressed at the very time of the release before
    QTest::addColumn<QString>("shown"); // the pop-up's title and message, or nothing

    const Qt::KeyboardModifiers none;
    QTest::newRow("Enter, input") << "Text1" << int(Qt::Key_Return) << none << false << false
                                  << "Zadáno : 100";
    QTest::newRow("Enter, result")
        << "Text2" << int(Qt::Key_Return) << none << false << false << "Výsledek : 212";
    QTest::newRow("keypad Enter") << "Text2" << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << false
                                  << "Výsledek : 212";
    QTest::newRow("Enter held") << "Text1" << int(Qt::Key_Return) << none << true << false << "";
    QTest::newRow("Enter held, told as a new press")
        << "Text1" << int(Qt::Key_Return) << none << false << true << "";
    QTest::newRow("Shift+Enter") << "Text1" << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << false
                                 << "";
}

void TestAccessibility::enterShowsTheValue()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, atTheRelease);
    QFETCH(QString, shown);

    text("Text1")->setText("100");
    form->tick();
    QLineEdit *edit = text(qPrintable(box));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    QStringList boxes;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << message->windowTitle() + " " + message->text();
            message->accept();
        }
    });
    closer.start(0);
    quint64 time = 1000;
    if (atTheRelease) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), true);
        release.setTimestamp(time);
        QApplication::sendEvent(edit, &release);
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    press.setTimestamp(time);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    release.setTimestamp(time + 80);
    QApplication::sendEvent(edit, &release);
    if (shown.isEmpty()) {
        QTest::qWait(0);
        QCOMPARE(boxes, QStringList());
    } else {
        QTRY_COMPARE(boxes, QStringList {shown});
    }
    // The box's text is as it was, and a new Enter opens the pop-up again.
    QCOMPARE(text("Text1")->text(), "100");
    if (!shown.isEmpty()) {
        QTest::keyClick(edit, Qt::Key(key), modifiers);
        QTRY_COMPARE(boxes.size(), 2);
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
