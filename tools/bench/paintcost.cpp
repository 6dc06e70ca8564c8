// One paint of the input box holding a long text, for callgrind: only zerudazer_measured_paint
// is collected, so the total divided by the number of repaints is the cost of one, in the
// program's main window and in the baseline window, with the focus in the box or in the other
// box. The windows' own timers are stopped, so nothing else paints meanwhile. The baseline's
// boxes take the font and size of the program's, so that only the painting differs.
//
//   zerudazer-paintcost program|baseline focused|unfocused CHARACTERS REPAINTS

#include "baselinewindow.h"
#include "form1.h"
#include "measured.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QLineEdit *measuredBox = nullptr;
QImage *measuredImage = nullptr;

} // namespace

extern "C" __attribute__((noinline)) void zerudazer_measured_paint()
{
    // The box alone, without what lies behind it, which differs between the windows.
    measuredBox->render(measuredImage, QPoint(), QRegion(), QWidget::RenderFlags());
}

int main(int argc, char *argv[])
{
    const std::optional<Measured> measured = argc == 5 ? measuredNamed(argv[1]) : std::nullopt;
    if (!measured
        || (std::strcmp(argv[2], "focused") != 0 && std::strcmp(argv[2], "unfocused") != 0)) {
        std::fputs("usage: zerudazer-paintcost program|baseline focused|unfocused CHARACTERS "
                   "REPAINTS\n",
                   stderr);
        return 2;
    }
    const bool program = measured == Measured::Program;
    const bool focused = std::strcmp(argv[2], "focused") == 0;
    const int characters = std::atoi(argv[3]);
    const int repaints = std::atoi(argv[4]);
    QApplication app(argc, argv);

    std::unique_ptr<QWidget> window = std::make_unique<Zerudazer::Form1>();
    const QLineEdit *programBox = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
    const QFont font = programBox->font();
    const QSize size = programBox->size();
    if (!program)
        window = std::make_unique<BaselineWindow>();
    const auto [input, output] = measuredBoxes(window.get());
    if (!program) {
        for (QLineEdit *box : {input, output}) {
            box->setFont(font);
            box->resize(size);
        }
    }
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    stopTimers(window.get());
    (focused ? input : output)->setFocus();
    input->setText(QString(characters, u'1'));
    QCoreApplication::processEvents();
    if (input->hasFocus() != focused) {
        std::fputs("zerudazer-paintcost: the focus is not where it was put\n", stderr);
        return 1;
    }

    QImage image(input->size(), QImage::Format_ARGB32_Premultiplied);
    measuredBox = input;
    measuredImage = &image;
    for (int repaint = 0; repaint < repaints; ++repaint)
        zerudazer_measured_paint();
    return 0;
}
