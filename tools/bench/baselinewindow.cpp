/*
 * Runs a small Celsius to Fahrenheit window on one 10 ms timer. The constructor builds the
 * controls and starts the timer, so ticks come as soon as the event loop runs. Each tick advances
 * the lights first, then converts the input text, and a second window, once shown, has its lights
 * advanced by that same tick.
 */
#include "baselinewindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

BaselineLights::BaselineLights(QWidget *window, int count)
    : m_count(count)
{
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    // All four start lit whatever the count, so a cycle begun at 22 shows no dark spot until count
    // 25.
    for (int i = 0; i < 4; ++i) {
        m_lights[i] = new QWidget(window);
        m_lights[i]->setGeometry(8 + 46 * i, 72, 41, 9);
        m_lights[i]->setPalette(red);
        m_lights[i]->setAutoFillBackground(true);
    }
}

void BaselineLights::advance()
{
    // The dark spot moves every ten ticks from right to left, then all four are lit for five.
    const auto setLit = [](QWidget *light, bool lit) {
        light->setAutoFillBackground(lit);
        light->update();
    };
    ++m_count;
    // 45 has to be caught first: it also ends in 5, and the branch below would get index 3 - 4 =
    // -1. At 15, dark is 3 - 1 = 2, so light 2 goes out and light 3 comes back on.
    if (m_count == 45) {
        setLit(m_lights[0], true);
        m_count = 0;
    } else if (m_count % 10 == 5) {
        const int dark = 3 - m_count / 10;
        setLit(m_lights[dark], false);
        if (dark < 3)
            setLit(m_lights[dark + 1], true);
    }
}

namespace {

QFont ptSans(bool bold = false)
{
    QFont font(QStringLiteral("PT Sans"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

QLineEdit *framedBox(QWidget *window, const QString &title, int left)
{
    auto *frame = new QGroupBox(title, window);
    frame->setGeometry(left, 0, 89, 41);
    auto *box = new QLineEdit(QStringLiteral("0"), frame);
    box->setGeometry(8, 16, 73, 19);
    return box;
}

} // namespace

BaselineWindow::BaselineWindow()
    : m_input(framedBox(this, QStringLiteral("°C"), 7))
    , m_output(framedBox(this, QStringLiteral("°F"), 96))
    , m_lights(this)
    , m_timer(this)
{
    // The main window's controls, in its fonts, doing nothing: what they cost Qt is the
    // program's too.
    setFixedSize(193, 96);
    setFont(ptSans());
    (new QPushButton(QStringLiteral("<=>"), this))->setGeometry(80, 48, 33, 17);
    (new QPushButton(QStringLiteral("Nápověda"), this))->setGeometry(120, 48, 65, 17);
    (new QPushButton(QStringLiteral("Nastavení"), this))->setGeometry(8, 48, 65, 17);
    auto *label = new QLabel(QStringLiteral("QEM"), this);
    label->setGeometry(84, 66, 25, 17);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ptSans(true));

    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &BaselineWindow::tick);
    m_timer.start();
}

BaselineWindow::~BaselineWindow() = default;

void BaselineWindow::showSecondWindow()
{
    // Without a parent this is a window of its own, deleted through m_second; its lights are its
    // children and go with it.
    m_second = std::make_unique<QWidget>();
    m_second->setFixedSize(193, 96);
    // 22 ticks apart: no tick switches lights of both windows.
    m_secondLights.emplace(m_second.get(), 22);
    m_second->show();
}

void BaselineWindow::tick()
{
    // The newest window first, as in the converter.
    if (m_secondLights)
        m_secondLights->advance();
    m_lights.advance();

    bool ok = false;
    const double q = m_locale.toDouble(m_input->text(), &ok);
    // Text that is no number in this locale leaves the last result standing.
    if (!ok)
        return;
    const QString result = m_locale.toString(q * 9 / 5 + 32, 'g', 15);
    if (m_output->text() != result)
        m_output->setText(result);
}
