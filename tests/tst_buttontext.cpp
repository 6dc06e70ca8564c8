#include "contrast.h"
#include "programstyle.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace Zerudazer;

// A push button's caption reads on what the style paints under it, whatever the palette: at
// 4.5 : 1 at least, in the palette's own colour where that reads already.
class TestButtonText : public QObject
{
    Q_OBJECT

private slots:
    void captionReads_data();
    void captionReads();
};

void TestButtonText::captionReads_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("button");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("asItIs");

    for (const char *style : {"fusion", "windows"}) {
        QTest::addRow("%s, black on light grey", style)
            << QString::fromLatin1(style) << QColor(0xf0, 0xf0, 0xf0) << QColor(Qt::black) << true;
        QTest::addRow("%s, white on dark grey", style)
            << QString::fromLatin1(style) << QColor(0x3c, 0x3c, 0x3c) << QColor(Qt::white) << true;
        // A caption the palette leaves at about 1.2 : 1 on the button.
        QTest::addRow("%s, grey on grey", style)
            << QString::fromLatin1(style) << QColor(0x80, 0x80, 0x80) << QColor(0x70, 0x70, 0x70)
            << false;
        QTest::addRow("%s, white on a half-white fill", style)
            << QString::fromLatin1(style) << QColor(0x8c, 0x8c, 0x8c) << QColor(Qt::white) << false;
    }
}

void TestButtonText::captionReads()
{
    QFETCH(QString, style);
    QFETCH(QColor, button);
    QFETCH(QColor, text);
    QFETCH(bool, asItIs);

    QApplication::setStyle(QStyleFactory::create(style));
    installProgramStyle();
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Window, button);
    palette.setColor(QPalette::ButtonText, text);
    window.setPalette(palette);
    auto *pushButton = new QPushButton(QStringLiteral("Nápověda"), &window);
    pushButton->setGeometry(10, 10, 73, 21);
    // The focus ring aside: the caption alone is compared.
    pushButton->setFocusPolicy(Qt::NoFocus);
    window.resize(100, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage image = pushButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The fill beside the caption, on its middle row.
    const QColor fill = image.pixelColor(4, image.height() / 2);
    QColor ink = fill;
    // The caption's pixels, inside the frame the style draws.
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (contrast(pixel, fill) > contrast(ink, fill))
                ink = pixel;
        }
    }
    QVERIFY2(contrast(ink, fill) >= ReadableContrast,
             qPrintable(QStringLiteral("%1 on %2").arg(ink.name(), fill.name())));

    // Where the palette's caption reads, the button looks as the plain style draws it.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style));
    pushButton->setStyle(plain.get());
    const QImage plainLook = pushButton->grab().toImage().convertToFormat(QImage::Format_RGB32);
    pushButton->setStyle(nullptr);
    QCOMPARE(plainLook == image, asItIs);
}

QTEST_MAIN(TestButtonText)
#include "tst_buttontext.moc"
