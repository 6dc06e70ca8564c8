#include "contrast.h"
#include "fixtures.h"
#include "form2.h"
#include "programstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Zerudazer;

namespace {

QPalette palette(QColor window, QColor text, QColor base, QColor button, QColor highlight)
{
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, base);
    return palette;
}

} // namespace

// Where the focus is can be seen, in every window, from the moment it opens and under any
// palette: the pixels that change when a control takes the focus stand out from what they
// covered by 3 : 1 or more, over at least half the outline of what the control shows; without
// the focus, a control looks as the plain style draws it.
class TestFocus : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void focusIsSeen_data();
    void focusIsSeen();

private:
    QString m_styleName;
};

void TestFocus::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    m_styleName = QApplication::style()->name();
    installProgramStyle();
}

void TestFocus::init()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    QVERIFY(showMainWindow());
}

void TestFocus::cleanup()
{
    closeMainWindow();
}

void TestFocus::focusIsSeen_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("window");
    const std::pair<const char *, QPalette> palettes[] = {
        {"default", QApplication::style()->standardPalette()},
        {"dark", palette(0x222020, 0xe8e6e3, 0x181616, 0x2e2b2b, 0x0e4d6e)},
        {"high contrast", palette(Qt::black, Qt::white, Qt::black, Qt::black, 0x1aebff)},
    };
    for (const auto &[name, colours] : palettes) {
        for (const char *window : {"main", "settings", "About"})
            QTest::addRow("%s, %s window", name, window) << colours << QString::fromLatin1(window);
    }
}

void TestFocus::focusIsSeen()
{
    QFETCH(QString, window);
    QWidget *shown = form.get();
    if (window == u"settings") {
        auto *settings = openWith<Form2>(form.get(), "Command3");
        QVERIFY(settings);
        // Its first tick enables the chosen kind's frame.
        settings->tick();
        shown = settings;
    } else if (window == u"About")
        shown = openWith(form.get(), "Command2");
    QVERIFY(shown);
    shown->activateWindow();
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == shown);

    // The control that has the focus as the window opens shows it already.
    QWidget *first = QApplication::focusWidget();
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(m_styleName));

    QList<QWidget *> controls;
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(shown)
            && control->isEnabled())
            controls.append(control);
    }
    QVERIFY(controls.size() >= 2);
    // Measured first, before any focus change.
    QVERIFY(controls.removeOne(first));
    controls.prepend(first);
    const auto look = [shown](QWidget *control) {
        return shown->grab(QRect(control->mapTo(shown, QPoint()), control->size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    for (QWidget *control : controls) {
        if (control != first) {
            control->setFocus(Qt::OtherFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), control);
        }
        const QImage with = look(control);
        // The focus goes to a control clear of this one, whose own focus would show in it.
        const QRect place(control->mapTo(shown, QPoint()), control->size());
        const auto clear = std::ranges::find_if(controls, [&](const QWidget *other) {
            return !place.intersects(QRect(other->mapTo(shown, QPoint()), other->size()));
        });
        QVERIFY(clear != controls.end());
        (*clear)->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(!control->hasFocus());
        const QImage without = look(control);

        std::vector<qreal> ratios;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    ratios.push_back(contrast(with.pixel(x, y), without.pixel(x, y)));
            }
        }
        // Half the outline of what the control shows, unfocused, of itself on its background.
        QRect ink;
        for (int y = 0; y < without.height(); ++y) {
            for (int x = 0; x < without.width(); ++x) {
                if (without.pixel(x, y) != without.pixel(0, 0))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const auto half = std::size_t(ink.width() + ink.height());
        std::ranges::sort(ratios, std::greater());
        const qreal ratio = ratios.size() >= half ? ratios[half - 1] : 1.0;
        const QString what
            = QStringLiteral("%1: %2 : 1 over half its outline, %3 pixels (%4 change)")
                  .arg(control->objectName())
                  .arg(ratio, 0, 'f', 2)
                  .arg(half)
                  .arg(ratios.size());
        qInfo("%s", qPrintable(what));
        QVERIFY2(ratio >= 3, qPrintable(what));

        // Without the focus, as the plain style draws it.
        control->setStyle(plain.get());
        const QImage plainLook
            = shown->grab(QRect(control->mapTo(shown, QPoint()), control->size()))
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32);
        control->setStyle(nullptr);
        QVERIFY2(plainLook == without, qPrintable(control->objectName()));
    }
}

QTEST_MAIN(TestFocus)
#include "tst_focus.moc"
