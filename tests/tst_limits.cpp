#include "fixtures.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <algorithm>

using namespace Zerudazer;

// Text at the limits of what the input box takes, pasted in as a user would.
class TestLimits : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pasted_data();
    void pasted();
    void beyondTheLimit_data();
    void beyondTheLimit();
    void otherScriptsUnderTheirOwnSettings_data();
    void otherScriptsUnderTheirOwnSettings();

private:
    // False when the main window never came on screen.
    [[nodiscard]] bool createForm(const QLocale &locale);
    // What the input box holds after the paste.
    [[nodiscard]] QString paste(const QString &text);
};

void TestLimits::initTestCase()
{
    // On Windows Qt fades tooltips in, as the system's settings ask: under Wine on a busy
    // machine a row's word, hidden while it faded in, was still on screen seconds later. The
    // rows check the word and not its fading.
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
}

void TestLimits::cleanup()
{
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    form.reset();
    QLocale::setDefault(QLocale::c());
}

bool TestLimits::createForm(const QLocale &locale)
{
    // setDefault() reaches only QLocale objects default-constructed later, so it has to come
    // before the window is shown.
    QLocale::setDefault(locale);
    return showMainWindow();
}

QString TestLimits::paste(const QString &pasted)
{
    QApplication::clipboard()->setText(pasted);
    QLineEdit *text1 = text("Text1");
    // Selecting first makes the paste replace the old text: after 37, pasting 100 must give 100
    // and not something like 37100.
    text1->selectAll();
    QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
    return text1->text();
}

void TestLimits::pasted_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result"); // empty when the read fails and the box keeps 98,6

    // As many characters as the box takes.
    const qsizetype longest = 32'767;
    QTest::newRow("32767 characters: leading zeros") << QString(longest - 3, u'0') + "100" << "212";
    QTest::newRow("32767 characters: blanks around 100")
        << QString(longest / 2, u' ') + "100" + QString(longest - longest / 2 - 3, u' ') << "212";
    QTest::newRow("32767 characters: a long fraction")
        << "0," + QString(longest - 2, u'2') << "32,4";
    QTest::newRow("32765 characters: grouped zeros before 100")
        << "0" + QStringLiteral(" 000").repeated(longest / 4 - 1) + " 100" << "212";
    QTest::newRow("32767 characters: nines beyond the double range")
        << QString(longest, u'9') << "";
    QTest::newRow("32767 characters: letters") << QString(longest, u'a') << "";
    QTest::newRow("32767 characters: a number and then letters")
        << "100" + QString(longest - 3, u'x') << "";
    QTest::newRow("32767 characters: a fraction too small for a double")
        << "0," + QString(longest - 3, u'0') + "1" << "32";

    // Blanks around a number are allowed, whatever kind; any other control is not.
    QTest::newRow("tab before") << "\t100"
                                << "212";
    QTest::newRow("line break after") << "100\n"
                                      << "212";
    QTest::newRow("control character inside") << "1\u00010"
                                              << "";
    QTest::newRow("null character inside") << QString::fromUtf16(u"10\u00000", 4) << "";
    QTest::newRow("escape before") << "\u001b100"
                                   << "";
    QTest::newRow("delete after") << "100\u007f"
                                  << "";

    // Marks of writing direction belong to no number.
    QTest::newRow("right-to-left mark before") << "\u200f100"
                                               << "";
    QTest::newRow("left-to-right mark after") << "100\u200e"
                                              << "";
    QTest::newRow("Arabic letter mark before") << "\u061c100"
                                               << "";
    QTest::newRow("right-to-left embedding around") << "\u202b100\u202c"
                                                    << "";

    // Czech settings write digits 0 to 9 only.
    QTest::newRow("Arabic-Indic digits") << "\u0661\u0660\u0660"
                                         << "";
    QTest::newRow("extended Arabic-Indic digits") << "\u06f1\u06f0\u06f0"
                                                  << "";
    QTest::newRow("Devanagari digits") << "\u0967\u0966\u0966"
                                       << "";
    QTest::newRow("Bengali digits") << "\u09e7\u09e6\u09e6"
                                    << "";
    QTest::newRow("Thai digits") << "\u0e51\u0e50\u0e50"
                                 << "";
    QTest::newRow("fullwidth digits") << "\uff11\uff10\uff10"
                                      << "";
    QTest::newRow("Arabic-Indic digit among Latin ones") << "1\u06600"
                                                         << "";
}

void TestLimits::pasted()
{
    QFETCH(QString, input);
    QFETCH(QString, result);

    QVERIFY(createForm(QLocale(QLocale::Czech, QLocale::Czechia)));
    // A good value first gives the form a known state, 37 °C as 98,6. Without it a failed read
    // could not be told from a form that has computed nothing yet.
    QCOMPARE(paste("37"), "37");
    form->tick();
    QCOMPARE(text("Text2")->text(), "98,6");

    // Comparing the box with the whole input shows that nothing was cut off or altered before the
    // form reads it.
    QCOMPARE(paste(input), input);
    form->tick();
    if (result.isEmpty()) {
        QCOMPARE(text("Text2")->text(), "98,6");
        // A failed read must leave the last good number in place, not just the text shown.
        QCOMPARE(form->Zadano, 37.0);
    } else {
        QCOMPARE(text("Text2")->text(), result);
    }
}

void TestLimits::beyondTheLimit_data()
{
    QTest::addColumn<QString>("how"); // "keys", "menu" or "drop"
    QTest::addColumn<QString>("kept"); // the box's text before, all selected for keys and menu
    QTest::addColumn<qsizetype>("length"); // zeros ending in a one
    QTest::addColumn<QString>("result"); // of the text taken; empty when it is refused
    QTest::addColumn<QString>("word"); // what the user is told when it is refused

    const QString word = QStringLiteral("Text nebyl vložen: má %1 znaků a pole pojme nejvýše "
                                        "32\u00a0767.");
    QTest::newRow("keys: the most, over the selection")
        << "keys" << "37" << qsizetype(32'767) << "33,8" << "";
    QTest::newRow("keys: one more, over the selection")
        << "keys" << "37" << qsizetype(32'768) << "" << word.arg("32\u00a0768");
    QTest::newRow("keys: ten million characters")
        << "keys" << "37" << qsizetype(10'000'000) << "" << word.arg("10\u00a0000\u00a0000");
    QTest::newRow("menu: the most, over the selection")
        << "menu" << "37" << qsizetype(32'767) << "33,8" << "";
    QTest::newRow("menu: one more, over the selection")
        << "menu" << "37" << qsizetype(32'768) << "" << word.arg("32\u00a0768");
    // A drop goes in beside the text.
    QTest::newRow("drop: the most, after the text")
        << "drop" << "0," << qsizetype(32'765) << "32" << "";
    QTest::newRow("drop: one more, after the text")
        << "drop" << "0," << qsizetype(32'766) << "" << word.arg("32\u00a0766");
}

// A text that would make the input longer than the box takes is refused whole, with a word on
// screen and to screen readers, rather than cut to another number; one that fits is taken
// whole and read. Either way the box goes on converting what is typed next.
void TestLimits::beyondTheLimit()
{
    QFETCH(QString, how);
    QFETCH(QString, kept);
    QFETCH(qsizetype, length);
    QFETCH(QString, result);
    QFETCH(QString, word);

    QVERIFY(createForm(QLocale(QLocale::Czech, QLocale::Czechia)));
    QLineEdit *text1 = text("Text1");
    QCOMPARE(paste(kept), kept);
    form->tick();
    const QString before = text("Text2")->text();

    QString incoming(length, u'0');
    incoming.back() = u'1';
    const QString whole = result.isEmpty() ? kept : how == "drop" ? kept + incoming : incoming;
    if (how == "drop") {
        QMimeData dragged;
        dragged.setText(incoming);
        const QPoint at(text1->width() - 3, text1->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text1, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text1, &drop);
    } else if (how == "menu") {
        QApplication::clipboard()->setText(incoming);
        text1->selectAll();
        const QPoint at = text1->rect().center();
        QContextMenuEvent asked(QContextMenuEvent::Mouse, at, text1->mapToGlobal(at));
        QCoreApplication::sendEvent(text1, &asked);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        const auto pasting = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
            return action->text().startsWith("&Paste");
        });
        QVERIFY(pasting != actions.end());
        // As a click on it does: the menu goes, and then the action is taken.
        menu->close();
        (*pasting)->trigger();
    } else {
        QCOMPARE(paste(incoming), whole);
    }

    QCOMPARE(text1->text(), whole);
    auto *refusal = text1->findChild<QObject *>("refusal");
    if (result.isEmpty()) {
        QVERIFY(refusal);
        QAccessibleInterface *announced = QAccessible::queryAccessibleInterface(refusal);
        QVERIFY(announced);
        QCOMPARE(announced->role(), QAccessible::Notification);
        QCOMPARE(announced->text(QAccessible::Name), word);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), word);
        form->tick();
        QCOMPARE(text("Text2")->text(), before);
    } else {
        QCOMPARE(QAccessible::queryAccessibleInterface(text1)->text(QAccessible::Value), whole);
        QVERIFY(!refusal);
        form->tick();
        QCOMPARE(text("Text2")->text(), result);
    }

    text1->selectAll();
    QTest::keyClicks(text1, "1");
    form->tick();
    QCOMPARE(text("Text2")->text(), "33,8");
}

void TestLimits::otherScriptsUnderTheirOwnSettings_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");

    QTest::newRow("Arabic-Indic digits under Arabic settings")
        << QLocale(QLocale::Arabic, QLocale::Egypt) << "\u0661\u0660\u0660"
        << "\u0662\u0661\u0662";
    QTest::newRow("Devanagari digits under Marathi settings")
        << QLocale(QLocale::Marathi, QLocale::India) << "\u0967\u0966\u0966"
        << "\u0968\u0967\u0968";
    // 1e2 is 100 typed in Latin characters; the answer still comes in the locale's digits.
    QTest::newRow("the keyboard's exponent under Arabic settings")
        << QLocale(QLocale::Arabic, QLocale::Egypt) << "1e2"
        << "\u0662\u0661\u0662";
    // These digits lie beyond U+FFFF, so each takes two QChars, and a reader that goes QChar by
    // QChar would miss them.
    QTest::newRow("Chakma digits under Chakma settings")
        << QLocale(QLocale::Chakma, QLocale::Bangladesh) << "\U00011137\U00011136\U00011136"
        << "\U00011138\U00011137\U00011138";
    // Where the locale's minus is U+2212, the keyboard's minus still is one.
    QTest::newRow("the keyboard's minus under Swedish settings")
        << QLocale(QLocale::Swedish, QLocale::Sweden) << "-40"
        << "\u221240";
    // -40 is the same on both scales (-40 × 9 / 5 + 32 = -40), so what changes here is the sign
    // character and the digits.
    QTest::newRow("the keyboard's minus under Persian settings")
        << QLocale(QLocale::Persian, QLocale::Iran) << "-40"
        << "\u2212\u06f4\u06f0";
}

// Digits are those of the user's regional settings: where those write other digits, they
// are read too.
void TestLimits::otherScriptsUnderTheirOwnSettings()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, input);
    QFETCH(QString, result);

    QVERIFY(createForm(locale));
    QCOMPARE(paste(input), input);
    form->tick();
    QCOMPARE(text("Text2")->text(), result);
}

QTEST_MAIN(TestLimits)
#include "tst_limits.moc"
