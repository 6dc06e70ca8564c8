#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "modes.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

using namespace Zerudazer;

namespace {

// Room a caption needs and the room its control gives it, in pixels, in one direction.
struct Fit
{
    int needed;
    int available;
    const char *direction = "wide";
};

QString captionOf(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

// Measured in the font the control really gets, so a substitute face counts as it draws.
QList<Fit> measure(QWidget *control)
{
    const QFontMetrics metrics(control->font());
    const QStyle *style = control->style();
    const auto metric
        = [&](QStyle::PixelMetric m) { return style->pixelMetric(m, nullptr, control); };

    if (const auto *button = qobject_cast<QRadioButton *>(control)) {
        // The indicator and its spacing come first; the caption runs to the control's edge.
        const int indicator = metric(QStyle::PM_ExclusiveIndicatorWidth)
            + metric(QStyle::PM_RadioButtonLabelSpacing);
        return {{metrics.horizontalAdvance(button->text()), button->width() - indicator}};
    }
    if (const auto *button = qobject_cast<QPushButton *>(control)) {
        // The margins the style's size hint puts around a caption: bevel and label margin on
        // both sides. The hint's own minimum width (80 px in Fusion) is no matter of fit.
        int side = metric(QStyle::PM_DefaultFrameWidth) + metric(QStyle::PM_ButtonMargin);
        if (button->autoDefault() || button->isDefault())
            side += metric(QStyle::PM_ButtonDefaultIndicator);
        return {{metrics.horizontalAdvance(button->text()), button->width() - 2 * side}};
    }
    if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        // The style places the caption; from there it must end inside the frame.
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label
            = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        return {{label.left() + metrics.horizontalAdvance(frame->title()), frame->width()}};
    }
    const auto *label = qobject_cast<QLabel *>(control);
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    if (label->wordWrap()) {
        const QRect wrapped
            = metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), label->text());
        return {{wrapped.height(), room.height(), "high"}};
    }
    return {{metrics.horizontalAdvance(label->text()), room.width()},
            {metrics.height(), room.height(), "high"}};
}

} // namespace

// Every caption of every window shows whole at the fixed layouts.
class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scale();
    void captionFits_data();
    void captionFits();

private:
    void addRow(QWidget *control, const QString &caption);

    std::unique_ptr<Form1> form1;
    QList<QWidget *> windows;
    QSet<QString> tags;
};

void TestCaptions::initTestCase()
{
    form1 = std::make_unique<Form1>();
    auto *form3 = new Form3(form1.get());
    windows = {form1.get(), new Form2(form1.get()), form3, new Form4(form3)};
    for (QWidget *window : std::as_const(windows))
        window->ensurePolished();
}

// The windows are at the DPI the suite was started at (ZERUDAZER_TEST_DPI, 96 unless told),
// whether Qt lays them out at that DPI or scales them up from 96 as it does on Windows: a
// setting that did not take would measure the captions at 96 DPI again.
void TestCaptions::scale()
{
    const int told = qEnvironmentVariableIntValue("ZERUDAZER_TEST_DPI");
    QCOMPARE(qRound(form1->logicalDpiY() * form1->devicePixelRatioF()), told ? told : 96);
}

void TestCaptions::addRow(QWidget *control, const QString &caption)
{
    const QString tag = QStringLiteral("%1 %2 \"%3\"")
                            .arg(control->window()->objectName(), control->objectName(), caption);
    if (tags.contains(tag))
        return;
    tags.insert(tag);
    QTest::newRow(qPrintable(tag)) << control << caption;
}

void TestCaptions::captionFits_data()
{
    QTest::addColumn<QWidget *>("control");
    QTest::addColumn<QString>("caption");

    for (QWidget *window : std::as_const(windows)) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            const QString caption = captionOf(control);
            if (!caption.isEmpty())
                addRow(control, caption);
        }
    }
    // The main window's frames show the unit labels of every mode in turn.
    auto *frame1 = form1->findChild<QGroupBox *>("Frame1");
    auto *frame2 = form1->findChild<QGroupBox *>("Frame2");
    for (const Mode &mode : modes()) {
        addRow(frame1, mode.input.label.toString());
        addRow(frame2, mode.output.label.toString());
    }
}

void TestCaptions::captionFits()
{
    QFETCH(QWidget *, control);
    QFETCH(QString, caption);

    if (auto *frame = qobject_cast<QGroupBox *>(control))
        frame->setTitle(caption);
    QCOMPARE(captionOf(control), caption);

    const QFontInfo font(control->font());
    for (const Fit &fit : measure(control)) {
        QVERIFY2(fit.needed <= fit.available,
                 qPrintable(QStringLiteral("needs %1 px, has %2 px %3 in %4 at %5 px")
                                .arg(fit.needed)
                                .arg(fit.available)
                                .arg(QLatin1StringView(fit.direction), font.family())
                                .arg(font.pixelSize())));
    }
    // The face the layouts were made for, found on this system.
    QCOMPARE(font.family(), "PT Sans");
    // A control reaching past its window or frame would be cut off there instead.
    QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
