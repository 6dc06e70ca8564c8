#include "fixtures.h"
#include "form2.h"
#include "programstyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

using namespace Zerudazer;

namespace {

// The part of a control's picture, or of a part of it, that holds its dark text, without the
// lighter lines of frames.
QImage ink(QWidget *control, QRect part = {})
{
    const QImage image = control->grab(part.isNull() ? control->rect() : part)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return image.copy(box);
}

// How dark a band of columns of a picture is, from 0 for none.
qint64 darkness(const QImage &image, int from, int to)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < to; ++x)
            sum += 255 - qGray(image.pixel(x, y));
    }
    return sum;
}

// Whether two pictures of a text show the same glyphs in the same order: a text laid out in
// another direction may fall on other fractions of a pixel, so what is compared is how the ink
// spreads from left to right, over three columns at a time.
bool alike(const QImage &a, const QImage &b)
{
    if (std::abs(a.width() - b.width()) > 1)
        return false;
    const int width = std::max(a.width(), b.width());
    qint64 distance = 0;
    qint64 total = 0;
    for (int x = 0; x < width; ++x) {
        const qint64 first = darkness(a, std::max(0, x - 1), std::min(a.width(), x + 2));
        const qint64 second = darkness(b, std::max(0, x - 1), std::min(b.width(), x + 2));
        distance += std::abs(first - second);
        total += first;
    }
    return distance * 4 < total;
}

} // namespace

// Numbers and unit symbols read the same in every locale and layout direction: a number too
// long for its box keeps its start at the left and its end at the right, in Western or in
// Arabic-Indic digits; captions of units keep their order in a right-to-left layout.
class TestDirection : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shortenedNumber_data();
    void shortenedNumber();
    void unitCaptions_data();
    void unitCaptions();

private:
    void directions();
    // The captions of units of the main and settings windows, each as it reads.
    QList<QImage> unitCaptions(Qt::LayoutDirection direction);
};

void TestDirection::initTestCase()
{
    installProgramStyle();
}

void TestDirection::init()
{
    QFETCH(QString, locale);
    QFETCH(Qt::LayoutDirection, direction);
    QLocale::setDefault(QLocale(locale));
    QApplication::setLayoutDirection(direction);
    QVERIFY(showMainWindow());
}

void TestDirection::cleanup()
{
    closeMainWindow();
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestDirection::directions()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    for (const char *locale : {"cs_CZ", "en_US", "ar_EG", "he_IL", "fa_IR"}) {
        QTest::addRow("%s, left to right", locale)
            << QString::fromLatin1(locale) << Qt::LeftToRight;
        QTest::addRow("%s, right to left", locale)
            << QString::fromLatin1(locale) << Qt::RightToLeft;
    }
}

void TestDirection::shortenedNumber_data()
{
    directions();
}

void TestDirection::shortenedNumber()
{
    // Ones, slim in every digit set, before the separator; eights, dark, after it.
    const QLocale locale;
    const QString zero = locale.zeroDigit();
    const auto digits = [&](int digit, int count) {
        QString run;
        for (int i = 0; i < count; ++i)
            run += QChar(zero.front().unicode() + digit);
        return run;
    };
    const QString number
        = locale.negativeSign() + digits(1, 16) + locale.decimalPoint() + digits(8, 16);
    auto *box = form->findChild<QLineEdit *>("Text1");
    box->setText(number);
    form->findChild<QLineEdit *>("Text2")->setFocus();
    QTRY_VERIFY(!box->hasFocus());

    const QImage shown = ink(box);
    const int third = shown.width() / 3;
    QVERIFY2(darkness(shown, 0, third) < darkness(shown, shown.width() - third, shown.width()),
             "the number's end is painted at its start");
    QCOMPARE(box->text(), number);
}

void TestDirection::unitCaptions_data()
{
    directions();
}

QList<QImage> TestDirection::unitCaptions(Qt::LayoutDirection direction)
{
    QApplication::setLayoutDirection(direction);
    QList<QImage> captions;
    for (const char *frame : {"Frame1", "Frame2"}) {
        auto *box = form->findChild<QGroupBox *>(frame);
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        captions.append(ink(box,
                            box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box)));
    }
    auto *settings = openWith<Form2>(form.get(), "Command3");
    if (!settings)
        return {};
    settings->tick();
    for (QRadioButton *option : settings->findChildren<QRadioButton *>()) {
        if (!option->text().contains(u"°"))
            continue;
        // The caption alone: the button's indicator moves to its other side.
        QStyleOptionButton button;
        button.initFrom(option);
        captions.append(
            ink(option,
                option->style()->subElementRect(QStyle::SE_RadioButtonContents, &button, option)));
    }
    settings->close();
    return captions;
}

void TestDirection::unitCaptions()
{
    QFETCH(Qt::LayoutDirection, direction);
    const QList<QImage> shown = unitCaptions(direction);
    QVERIFY(shown.size() >= 5);
    const QList<QImage> leftToRight = unitCaptions(Qt::LeftToRight);
    QCOMPARE(shown.size(), leftToRight.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(alike(shown[i], leftToRight[i]), qPrintable(QString::number(i)));
}

QTEST_MAIN(TestDirection)
#include "tst_direction.moc"
