/*
 * Asks the number boxes of the main window for their text through Qt's accessibility interface, as
 * a screen reader would. ask() brings the before, at and after queries into one form, a TextPiece,
 * so the tests can loop over them. boundaryQueries() sweeps offsets and boundaries for rules that
 * hold whatever the text, boundaryAnswers() pins down exact answers, and wholeValueRead() follows
 * a value from input to selection and attributes. The window is made in init() and dropped in
 * cleanup(), so each data row gets its own, and a Watchdog guards the boundary queries.
 */
#include "accessibletextbox.h"
#include "fixtures.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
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
    // The thread starts here and keeps the pointer, not a copy, so the text must outlive the
    // object; the callers pass string literals.
    explicit Watchdog(const char *what)
        : m_thread([this, what] {
            std::unique_lock lock(m_mutex);
            // The condition is tested before waiting and after each wake-up, so a notification
            // sent before the thread got here is not lost. False means that ten seconds passed
            // with m_finished still unset.
            if (!m_done.wait_for(lock, 10s, [this] { return m_finished; })) {
                std::fprintf(stderr, "FAIL: %s did not return\n", what);
                // A query stuck in a loop on the main thread cannot be stopped from this one, so
                // the whole process ends.
                std::abort();
            }
        })
    { }
    // Also runs when a failed check returns from the test early, so the thread does not outlast
    // the test function.
    ~Watchdog()
    {
        {
            // The inner block releases the lock before join(): the waiting thread needs the mutex
            // to see m_finished, and holding it here would leave both waiting for each other.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        // Destroying a thread that has not been joined would terminate the program.
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last, because members are made in order and the running thread uses the three above
    // at once.
    std::thread m_thread;
};

// Pairs a boundary with the word that failure messages use for it.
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

// The interface has a separate method for each relation and returns the offsets through pointers;
// this collects text, start and end in one value.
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
    // The first word of "1 2" shows as '1 ' 0-2. boundaryAnswers() also compares pieces in this
    // form.
    return QStringLiteral("'%1' %2-%3").arg(piece.text).arg(piece.start).arg(piece.end);
}

} // namespace

// The number boxes' text as a screen reader reads it: by character, word, sentence or line
// around an offset, the selection, and the runs of its attributes.
class TestAccessibleText : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boundaryQueries_data();
    void boundaryQueries();
    void boundaryAnswers_data();
    void boundaryAnswers();
    void wholeValueRead_data();
    void wholeValueRead();
};

void TestAccessibleText::initTestCase()
{
    // The test texts use the decimal comma, so the locale has to be in place before the first
    // window is made.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    // As under a screen reader: Qt then makes accessible interfaces as widgets are made.
    QAccessible::setActive(true);
}

void TestAccessibleText::init()
{
    QVERIFY(showMainWindow());
}

void TestAccessibleText::cleanup()
{
    // Destroys the window, so text or a caret left by one row cannot reach the next.
    form.reset();
}

// The contents vary what could split a text: a comma, a sign, a blank, a full stop, letters, an
// exponent, and nothing at all.
void TestAccessibleText::boundaryQueries_data()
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
void TestAccessibleText::boundaryQueries()
{
    QFETCH(QString, box);
    QFETCH(QString, content);

    QLineEdit *edit = text(qPrintable(box));
    // Put straight into the box, the result box included, so no conversion takes part.
    edit->setText(content);
    QAccessibleTextInterface *accessible
        = QAccessible::queryAccessibleInterface(edit)->textInterface();
    QVERIFY(accessible);
    const int length = int(content.size());
    QCOMPARE(accessible->characterCount(), length);

    // The ten seconds cover the whole sweep of one row, not a single query.
    Watchdog watchdog("a boundary query");
    for (const Query &query : Boundaries) {
        // -1 is the end of the text and -2 the caret, which setText leaves at the end.
        for (int offset = -2; offset <= length; ++offset) {
            // Both special offsets come out as the end here, so they are held to the same rules as
            // the length itself.
            const int at = offset < 0 ? length : offset;
            const QString where = QStringLiteral("%1 at offset %2").arg(query.name).arg(offset);
            const TextPiece here = ask(accessible, offset, query.boundary, Relation::At);
            const TextPiece before = ask(accessible, offset, query.boundary, Relation::Before);
            const TextPiece after = ask(accessible, offset, query.boundary, Relation::After);
            // Whatever the boundary, a piece must lie within the text, and its offsets must cut
            // out exactly the text returned.
            for (const TextPiece &piece : {here, before, after}) {
                QVERIFY2(0 <= piece.start && piece.start <= piece.end && piece.end <= length,
                         qPrintable(where + ": " + show(piece)));
                QCOMPARE(piece.text, content.mid(piece.start, piece.end - piece.start));
            }
            // For "32" the character at offset 2 is empty, 2-2, as no character stands there,
            // while the word at offset 2 is the whole 0-2. Hence characters take the first branch
            // even at the end.
            if (at < length || query.boundary == QAccessible::CharBoundary) {
                // The piece that holds the character at the offset, nothing at the end.
                QVERIFY2(here.start <= at && (at < here.end || here.text.isEmpty()),
                         qPrintable(where + ": " + show(here)));
            } else {
                // At the end, the word, sentence or line that ends there.
                QVERIFY2(here.end == length && (length == 0 || !here.text.isEmpty()),
                         qPrintable(where + ": " + show(here)));
            }
            // LineBoundary and NoBoundary are the last two values of Qt's enum, and
            // ParagraphBoundary comes before them. A box of one line has one line and one
            // paragraph, so these three give the whole content at every offset.
            if (query.boundary >= QAccessible::LineBoundary
                || query.boundary == QAccessible::ParagraphBoundary) {
                QCOMPARE(here.text, content);
            }
            // The pieces before and after adjoin it.
            QVERIFY2(before.text.isEmpty() || before.end == here.start,
                     qPrintable(where + ": " + show(before) + " before " + show(here)));
            // Checked where the piece at the offset holds text: in "1 2" the word at 0 is 0-2, so
            // a word after it has to start at 2.
            if (!here.text.isEmpty()) {
                QVERIFY2(after.text.isEmpty() || after.start == here.end,
                         qPrintable(where + ": " + show(after) + " after " + show(here)));
            }
        }
    }
}
void TestAccessibleText::boundaryAnswers_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Relation>("relation");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // The boundary goes into its column as an int and is cast back in boundaryAnswers().
    const auto row = [](const char *name, const char *content, QAccessible::TextBoundaryType b,
                        int offset, Relation relation, const char *piece, int start, int end) {
        QTest::newRow(name) << content << int(b) << offset << relation << piece << start << end;
    };
    using enum Relation;
    // What Ctrl+Left and Ctrl+Right have a screen reader ask, the caret at the end.
    row("word at the end", "98,6", QAccessible::WordBoundary, 4, At, "98,6", 0, 4);
    row("word at the caret", "98,6", QAccessible::WordBoundary, -2, At, "98,6", 0, 4);
    // Where nothing lies in the direction asked, the empty piece sits at that end of the text: 0-0
    // before the first word, and 4-4 after the last word of "98,6".
    row("word before the end", "98,6", QAccessible::WordBoundary, 4, Before, "", 0, 0);
    row("word after the end", "98,6", QAccessible::WordBoundary, -1, After, "", 4, 4);
    row("sentence at the end", "98,6", QAccessible::SentenceBoundary, 4, At, "98,6", 0, 4);
    // A word takes the blank that follows it, so the pieces adjoin without a gap.
    row("word with its blank", "1 2", QAccessible::WordBoundary, 0, At, "1 ", 0, 2);
    row("word before the last", "1 2", QAccessible::WordBoundary, 3, Before, "1 ", 0, 2);
    row("word after the first", "1 2", QAccessible::WordBoundary, 0, After, "2", 2, 3);
    // The minus is left out of the word, which therefore starts at 1.
    row("minus and number", "-40", QAccessible::WordBoundary, 3, At, "40", 1, 3);
    row("character at the end", "32", QAccessible::CharBoundary, 2, At, "", 2, 2);
    row("character before the end", "32", QAccessible::CharBoundary, 2, Before, "2", 1, 2);
    row("character after the start", "32", QAccessible::CharBoundary, 0, After, "2", 1, 2);
    row("line at the end", "32", QAccessible::LineBoundary, 2, At, "32", 0, 2);
    row("line before the only one", "32", QAccessible::LineBoundary, 2, Before, "", 0, 0);
    row("line after the only one", "32", QAccessible::LineBoundary, 0, After, "", 2, 2);
    row("empty box", "", QAccessible::WordBoundary, 0, At, "", 0, 0);
    // Offset 2 is still valid in "32", as the place after the last character; 3 is outside, which
    // gives -1 for both ends instead of being moved back to the end.
    row("beyond the end", "32", QAccessible::WordBoundary, 3, At, "", -1, -1);
}
void TestAccessibleText::boundaryAnswers()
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
    // One comparison of the shown forms, so a failure prints the text and both offsets together.
    QCOMPARE(show(answer), show({piece, start, end}));
}
// The results assume the window opens converting °C to °F: 0 gives 32, and 37 gives 37 × 1.8 + 32
// = 98,6.
void TestAccessibleText::wholeValueRead_data()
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
void TestAccessibleText::wholeValueRead()
{
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(QString, value);

    text("Text1")->setText(input);
    // Runs the conversion now, so the result box is filled without waiting for a timer.
    form->tick();
    QLineEdit *edit = text(qPrintable(box));
    // Makes sure the box holds the expected value before asking what is read from it.
    QCOMPARE(edit->text(), value);
    // Tab selects the whole text, the caret at its end.
    edit->setFocus(Qt::TabFocusReason);
    // Selected outright, so the test does not depend on when the box selects its own text after
    // gaining focus.
    edit->selectAll();
    QAccessibleTextInterface *accessible
        = QAccessible::queryAccessibleInterface(edit)->textInterface();
    // No character stands at -1, so offsets that were left unset do not pass for a selection from
    // the start.
    int start = -1;
    int end = -1;
    accessible->selection(0, &start, &end);
    QCOMPARE(accessible->text(start, end), value);
    // With the caret after the last character, the line there must still be the whole value and
    // not an empty piece.
    QCOMPARE(accessible->textAtOffset(accessible->cursorPosition(), QAccessible::LineBoundary,
                                      &start, &end),
             value);
    // A screen reader speaks a line run by run of its text attributes: each offset lies in
    // one run that spans the whole value.
    for (int offset = 0; offset <= value.size(); ++offset) {
        // An empty string means no attributes are reported. The loop includes the offset after the
        // last character, where the caret stands: for "98,6" the offsets 0 to 4 must all give the
        // run 0-4.
        QCOMPARE(accessible->attributes(offset, &start, &end), QString());
        // A QPoint serves as a pair here, so a failure prints start and end together.
        QCOMPARE(QPoint(start, end), QPoint(0, int(value.size())));
    }
}
// The test class is declared in a source file, not a header, so the code moc generates for it is
// included below, after the class.
QTEST_MAIN(TestAccessibleText)
#include "tst_accessibletext.moc"
