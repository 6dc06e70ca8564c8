/*
 * Checks the help window reached through the About window: it takes no focus, its labels hold the
 * expected texts and places, and its worked example agrees with what the main window shows. Before
 * each test and each data row, init() opens Form3 from the main window and then Form4 from Form3,
 * and cleanup() drops the main window again. The last test closes both windows itself, because its
 * steps lead through the settings window instead.
 */
#include "fixtures.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace Zerudazer;

class TestForm4 : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frameTakesNoFocus();
    void texts_data();
    void texts();
    void exampleAgreesWithMainWindow();

private:
    Form3 *about = nullptr;
    Form4 *help = nullptr;
};

void TestForm4::initTestCase()
{
    // The example's result, 373,15, needs the decimal comma of the Czech locale.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

void TestForm4::init()
{
    about = openFromMainWindow<Form3>("Command2");
    // If a check in init() fails, QtTest does not run the test function, so the tests use both
    // pointers without asking.
    QVERIFY(about);
    help = openWith<Form4>(about, "Command1");
    QVERIFY(help);
}

void TestForm4::cleanup()
{
    help = nullptr;
    about = nullptr;
    form.reset();
}

// The help is there to be read: one frame of texts, and nothing in the window takes the focus.
void TestForm4::frameTakesNoFocus()
{
    QCOMPARE(help->findChild<QGroupBox *>("Frame1")->title(), "Nastavení");
    for (const QWidget *child : help->findChildren<QWidget *>())
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
}

void TestForm4::texts_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRect>("geometry"); // in pixels, within the frame
    QTest::addColumn<QString>("text");

    // Lines of one block are 16 pixels apart and blocks 24, as from y 48 to 72.
    QTest::newRow("Label1") << "Label1" << QRect(8, 16, 305, 17)
                            << "V programu lze nastavit 2 typy převodních funkcí:";
    QTest::newRow("Label2") << "Label2" << QRect(16, 32, 89, 17) << "1. Převod teplot";
    QTest::newRow("Label3") << "Label3" << QRect(16, 48, 97, 17) << "2. Převod rychlostí";
    QTest::newRow("Label4")
        << "Label4" << QRect(8, 72, 361, 17)
        << "Při převodu teplot se mezi sebou převádějí °Celsia, °Fahrenheita a Kelviny.";
    QTest::newRow("Label16") << "Label16" << QRect(8, 88, 449, 17)
                             << "Při převodu rychlostí se převádějí míle za hodinu, kilometry "
                                "za hodinu a metry za sekundu.";
    QTest::newRow("Label5") << "Label5" << QRect(8, 112, 169, 17) << "Příklad převodu 100°C na K:";
    // The space at the end counts, since texts() compares the whole string.
    QTest::newRow("Label6") << "Label6" << QRect(24, 128, 249, 17)
                            << "1) V nastavení označíme převod teplot, °C <> K ";
    QTest::newRow("Label7") << "Label7" << QRect(24, 144, 233, 17)
                            << "2) Do levého textového pole napíšeme 100";
    QTest::newRow("Label8") << "Label8" << QRect(24, 160, 217, 17)
                            << "3) Výsledek vidíme v pravém poli : 373,15K";
    QTest::newRow("Label9") << "Label9" << QRect(8, 184, 449, 17)
                            << "Dvojkliknutím do zadávacího pole můžeme zobrazit celou hodnotu "
                               "(pokud se nevejde do pole).";
    QTest::newRow("Label10") << "Label10" << QRect(8, 200, 161, 17)
                             << "Tlačítkem <=> lze převod obrátit.";
}

void TestForm4::texts()
{
    QFETCH(QString, label);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto *frame1 = help->findChild<QGroupBox *>("Frame1");
    // Searched from the frame, so a label placed elsewhere in the window is not found.
    auto *found = frame1->findChild<QLabel *>(label);
    QVERIFY(found);
    QCOMPARE(found->text(), text);
    QCOMPARE(found->geometry(), geometry);
    // Shown as it stands: "<=>" is no markup.
    QCOMPARE(found->textFormat(), Qt::PlainText);
}

// Carries out the three steps the help describes, so that a change to the texts, the settings or
// the conversion that breaks their agreement fails here.
void TestForm4::exampleAgreesWithMainWindow()
{
    auto *frame1 = help->findChild<QGroupBox *>("Frame1");
    auto helpText = [&](const char *name) { return frame1->findChild<QLabel *>(name)->text(); };
    QVERIFY(helpText("Label6").endsWith(", °C <> K "));
    QVERIFY(helpText("Label7").endsWith(" 100"));

    // Step 1: the settings choice of that name.
    help->close();
    // The windows close in the reverse order of their opening before the main window is used
    // again.
    about->close();
    auto *settings = openWith<Form2>(form.get(), "Command3");
    QVERIFY(settings);
    QRadioButton *choice = nullptr;
    // Found by its text, as a reader of the help would find it; without a match choice stays null
    // and the check below fails.
    for (QRadioButton *button : settings->findChildren<QRadioButton *>()) {
        if (button->text() == u"°C <> K")
            choice = button;
    }
    QVERIFY(choice);
    settings->tick(); // enables the temperature frame
    QTest::mouseClick(choice, Qt::LeftButton);
    // A click alone is not enough: the choice takes force on the next tick, so this comes before
    // closing.
    settings->tick();
    settings->close();

    // Step 2: 100 into the left box. Step 3: the right box with its unit.
    text("Text1")->setText("100");
    form->tick();
    // Value and unit are joined as the help writes them: 100 + 273,15 gives "373,15", and the
    // frame's title adds "K".
    const QString shown = text("Text2")->text() + frameTitle("Frame2");
    QCOMPARE(shown, "373,15K");
    QVERIFY(helpText("Label8").endsWith(" : " + shown));
}

QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
