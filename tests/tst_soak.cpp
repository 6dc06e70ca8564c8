#include "fixtures.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "modes.h"
#include "numbertext.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <functional>
#include <random>
#include <unistd.h>

using namespace Zerudazer;

namespace {

constexpr int Cycles = 500;
constexpr int TicksPerCycle = 2000; // a million ticks in all
constexpr int SettledCycles = 100; // memory is compared with what it was after these
constexpr long MemoryBound = 4 * 1024 * 1024; // bytes

// One input of the sequence and what it means: nothing when the rules refuse it.
struct Input
{
    QString text;
    std::optional<double> meaning;
};

// A fixed pseudo-random sequence of inputs: valid numbers in the Czech forms, numbers beyond
// the double range or so large that the formulas overflow, and text that is not a number.
// Only the engine's raw output is used, so the sequence is the same with every library.
class Inputs
{
public:
    Input next()
    {
        switch (below(10)) {
        case 0:
            return huge();
        case 1:
        case 2:
            return invalid();
        default:
            return valid();
        }
    }

private:
    quint64 below(quint64 n) { return m_engine() % n; }

    QString digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(char16_t(u'0' + below(10)));
        return s;
    }

    // The text the user sees and the same number in the form std::from_chars reads.
    Input number(const QString &sign, const QString &whole, const QString &fraction,
                 const QString &exponent)
    {
        QString shown = whole;
        if (whole.size() > 3 && below(3) == 0) {
            const QChar spaces[] = {u' ', u'\u00A0', u'\u202F'};
            const QChar space = spaces[below(3)];
            for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
                shown.insert(at, space);
        }
        if (!fraction.isEmpty())
            shown += u',' + fraction;
        if (!exponent.isEmpty())
            shown += u'E' + exponent;
        const QString blanks[] = {QString(), QStringLiteral(" "), QStringLiteral("\t")};
        shown = blanks[below(3)] + sign + shown + blanks[below(3)];

        std::string plain = (sign == u"-" ? "-" : "") + whole.toStdString();
        if (!fraction.isEmpty())
            plain += '.' + fraction.toStdString();
        if (!exponent.isEmpty())
            plain += 'e' + exponent.toStdString();
        double value = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        if (error != std::errc() || end != plain.data() + plain.size())
            return {shown, std::nullopt};
        return {shown, value};
    }

    QString sign()
    {
        const QString signs[] = {QString(), QString(), QStringLiteral("-"), QStringLiteral("+")};
        return signs[below(4)];
    }

    Input valid()
    {
        const QString exponent = below(4) == 0
            ? (below(2) ? QStringLiteral("-") : QString()) + QString::number(below(30))
            : QString();
        QString whole = digits(1 + int(below(9)));
        return number(sign(), whole, below(2) ? digits(1 + int(below(6))) : QString(), exponent);
    }

    Input huge()
    {
        // From 1E305, where a formula can overflow, to 1E310, beyond the double range.
        return number(sign(), digits(1), digits(3), QString::number(305 + below(6)));
    }

    Input invalid()
    {
        static const QString texts[] = {
            QString(),
            QStringLiteral("-"),
            QStringLiteral("   "),
            QStringLiteral("inf"),
            QStringLiteral("-Infinity"),
            QStringLiteral("NaN"),
            QStringLiteral("2.5"),
            QStringLiteral("1,2,3"),
            QStringLiteral("0x1F"),
            QStringLiteral("1E"),
            QStringLiteral("\u200F12"),
            QStringLiteral("\u0661\u0662"),
            QStringLiteral("1\u00012"),
        };
        const quint64 pick = below(std::size(texts) + 1);
        if (pick < std::size(texts))
            return {texts[pick], std::nullopt};
        // A valid number with a letter in it; an e would make an exponent of it.
        const QStringView letters = u"abcdfghijklmnopqrstuvwxyzDIN";
        QString text = valid().text;
        text.insert(qsizetype(below(quint64(text.size()) + 1)),
                    letters[qsizetype(below(quint64(letters.size())))]);
        return {text, std::nullopt};
    }

    std::mt19937_64 m_engine {20240611};
};

// A type whose mantissa holds at least 2 × 53 + 2 bits: a sum, difference, product or quotient
// of two doubles taken in it and then rounded to double is the correctly rounded double one,
// as rounding to the wider type first never changes where the second rounding lands.
#if LDBL_MANT_DIG >= 108
using Wide = long double;
#elif defined(__SIZEOF_FLOAT128__)
__extension__ typedef __float128 Wide;
#else
// Where there is none (32-bit ARM), IEEE 754's own double steps are the correctly rounded ones.
using Wide = double;
#endif

// The result of q in a mode, worked out apart from the code under test: the formula's steps in
// their order, each taken in Wide and rounded to double. An infinity when a step leaves the
// double range, as no later step brings it back.
double reference(QStringView code, double q)
{
    const auto add = [](double a, double b) { return double(Wide(a) + Wide(b)); };
    const auto sub = [](double a, double b) { return double(Wide(a) - Wide(b)); };
    const auto mul = [](double a, double b) { return double(Wide(a) * Wide(b)); };
    const auto div = [](double a, double b) { return double(Wide(a) / Wide(b)); };
    double r = 0;
    if (code == u"TeplotaCF")
        r = add(div(mul(q, 9), 5), 32);
    else if (code == u"TeplotaFC")
        r = div(mul(sub(q, 32), 5), 9);
    else if (code == u"TeplotaCK")
        r = add(q, 273.15);
    else if (code == u"TeplotaKC")
        r = sub(q, 273.15);
    else if (code == u"TeplotaFK")
        r = add(div(mul(sub(q, 32), 5), 9), 273.15);
    else if (code == u"TeplotaKF")
        r = add(div(mul(sub(q, 273.15), 9), 5), 32);
    else if (code == u"RychlostKMM")
        r = div(q, 3.6);
    else if (code == u"RychlostMKM")
        r = mul(q, 3.6);
    else if (code == u"RychlostMPKM")
        r = mul(q, 1.60934);
    else if (code == u"RychlostKMMP")
        r = mul(div(1, 1.60934), q); // the power -1, correctly rounded
    else if (code == u"RychlostZVUK")
        r = mul(q, 331.46);
    else
        qFatal("no reference for the mode %s", qPrintable(code.toString()));
    return r;
}

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : -1;
}

qsizetype widgetsAlive()
{
    // Widgets closed with deleteLater are gone only once their deferred deletion has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QApplication::allWidgets().size();
}

} // namespace

class TestSoak : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void millionTicks();

private:
    void ticks(int count);
    void openAndCloseSettings();
    void openAndCloseAboutAndHelp();

    QLineEdit *text1 = nullptr;
    QLineEdit *text2 = nullptr;
    Inputs inputs;
    NumberText numbers {QLocale(QLocale::Czech, QLocale::Czechia)};
    qsizetype widgets = 0;
    long step = 0;
};

void TestSoak::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    QVERIFY(showMainWindow());
    text1 = text("Text1");
    text2 = text("Text2");
}

void TestSoak::cleanupTestCase()
{
    form.reset();
}

// Ticks of the main window, each with the next input and a pseudo-random mode now and then;
// after each, Vysledek holds what the input means in that mode, to the bit, and the result box
// shows it, or what it showed before when the input is not a number or the formula faults.
void TestSoak::ticks(int count)
{
    for (int i = 0; i < count; ++i, ++step) {
        if (step % 97 == 0) {
            const Mode &mode = modes()[qsizetype(step / 97) % modes().size()];
            form->apply({&mode, mode.title});
        }
        const Input input = inputs.next();
        text1->setText(input.text);
        QString expected = text2->text();
        double expectedInput = form->Zadano;
        double expectedResult = form->Vysledek;
        form->tick();

        if (input.meaning) {
            expectedInput = *input.meaning;
            // A faulty result is kept, and the box goes on showing the last good one.
            expectedResult = reference(form->Prevod, *input.meaning);
            if (std::isfinite(expectedResult))
                expected = numbers.write(expectedResult);
        }
        if (Q_UNLIKELY(text2->text() != expected || form->Zadano != expectedInput
                       || std::bit_cast<quint64>(form->Vysledek)
                           != std::bit_cast<quint64>(expectedResult))) {
            QFAIL(qPrintable(QStringLiteral("tick %1 in %2: input \"%3\" gave \"%4\", Zadano %5 "
                                            "and Vysledek %6, not \"%7\", %8 and %9")
                                 .arg(step)
                                 .arg(form->Prevod, input.text, text2->text())
                                 .arg(form->Zadano, 0, 'g', 17)
                                 .arg(form->Vysledek, 0, 'g', 17)
                                 .arg(expected)
                                 .arg(expectedInput, 0, 'g', 17)
                                 .arg(expectedResult, 0, 'g', 17)));
        }
    }
}

void TestSoak::openAndCloseSettings()
{
    auto *settings = openWith<Form2>(form.get(), "Command3");
    QVERIFY(settings);
    // Its first tick puts its default choice in force; the main window goes on converting.
    settings->tick();
    QCOMPARE(form->Prevod, "TeplotaCF");
    ticks(TicksPerCycle / 4);
    if (QTest::currentTestFailed())
        return;
    settings->close();
    QCOMPARE(widgetsAlive(), widgets);
}

void TestSoak::openAndCloseAboutAndHelp()
{
    auto *about = openWith<Form3>(form.get(), "Command2");
    QVERIFY(about);
    about->tick();
    ticks(TicksPerCycle / 8);
    if (QTest::currentTestFailed())
        return;

    auto *help = openWith<Form4>(about, "Command1");
    QVERIFY(help);
    ticks(TicksPerCycle / 8);
    if (QTest::currentTestFailed())
        return;
    help->close();
    QCOMPARE(widgetsAlive(), widgets);
    QCOMPARE(QApplication::activeModalWidget(), about);

    about->close();
    QCOMPARE(widgetsAlive(), widgets);
}

void TestSoak::millionTicks()
{
    // Each window is created on first use and kept; what follows must add nothing to that.
    auto *settings = openWith<Form2>(form.get(), "Command3");
    QVERIFY(settings);
    settings->close();
    auto *about = openWith<Form3>(form.get(), "Command2");
    QVERIFY(about);
    auto *help = openWith<Form4>(about, "Command1");
    QVERIFY(help);
    help->close();
    about->close();
    widgets = widgetsAlive();

    // One cycle: ticks alone, ticks behind each window opened in turn, ticks alone.
    const std::function<void()> cycleSteps[] = {
        [this] { ticks(TicksPerCycle / 4); },
        [this] { openAndCloseSettings(); },
        [this] { ticks(TicksPerCycle / 4); },
        [this] { openAndCloseAboutAndHelp(); },
    };
    long settled = 0;
    for (int cycle = 1; cycle <= Cycles; ++cycle) {
        for (const std::function<void()> &cycleStep : cycleSteps) {
            cycleStep();
            if (QTest::currentTestFailed())
                return;
        }
        // Lets the windows repaint and their timers run, as the event loop would.
        QCoreApplication::processEvents();
        if (cycle == SettledCycles)
            settled = residentBytes();
    }

    const long final = residentBytes();
    qInfo("%ld ticks; resident memory after %d cycles %ld KiB, after %d cycles %ld KiB "
          "(%+ld KiB)",
          step, SettledCycles, settled / 1024, Cycles, final / 1024, (final - settled) / 1024);
    QVERIFY(settled > 0);
    QCOMPARE_LE(final - settled, MemoryBound);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
