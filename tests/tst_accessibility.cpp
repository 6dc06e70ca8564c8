#include "fixtures.h"
#include "form2.h"
#include "light.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Zerudazer;

// What a screen reader is told of the windows: names, descriptions and roles, the groups of
// option buttons, the information windows read whole and the reversal announced.
class TestAccessibility : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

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
    void reverseIsAnnounced();
    void focusIsToldFirst_data();
    void focusIsToldFirst();

private:
    QString description(QWidget *widget) const
    {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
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
    closeMainWindow();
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

    Form2 form2(form.get());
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
    Form2 form2(form.get());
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
    Form2 form2(form.get());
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

void TestAccessibility::focusIsToldFirst_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Tab to the input box") << "Command3" << Qt::KeyboardModifiers() << "Text1" << "";
    QTest::newRow("Tab to the result box") << "Text1" << Qt::KeyboardModifiers() << "Text2" << "";
    QTest::newRow("shift+Tab to the input box")
        << "Text2" << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Text1" << "";
    QTest::newRow("typed before the selection came")
        << "Command3" << Qt::KeyboardModifiers() << "Text1" << "37";
}

// A box that the keyboard moves to selects its whole text, but only once a screen reader has
// been told of the focus: one told of the selection first takes the box for focused already and
// says nothing. Qt tells of the focus as the focus change ends, after the box's focus-in.
void TestAccessibility::focusIsToldFirst()
{
    QFETCH(QString, from);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QLineEdit *target = text(qPrintable(box));
    form->findChild<QWidget *>(from)->setFocus();
    // The result is in place before the focus comes, so no later tick rewrites the box.
    form->tick();
    QCoreApplication::processEvents();
    QVERIFY(!target->text().isEmpty());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(!target->hasSelectedText());
    if (typed.isEmpty()) {
        QTRY_VERIFY(target->hasSelectedText());
        QCOMPARE(target->selectedText(), target->text());
    } else {
        // Keys on their way as the focus came still type over the whole text.
        QTest::keyClicks(target, typed);
        QCOMPARE(target->text(), typed);
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
