/*
 * Lays out two boxes and four lights, then leaves all further work to one repeating timer. Each
 * tick moves the lights first, so input that is no number, which ends the tick early, never stops
 * them.
 */
#include "baselinewindow.h"

#include <QLineEdit>

BaselineWindow::BaselineWindow()
    : m_input(new QLineEdit(QStringLiteral("0"), this))
    , m_output(new QLineEdit(QStringLiteral("0"), this))
    , m_timer(this)
{
    setFixedSize(193, 96);
    m_input->setGeometry(15, 16, 73, 19);
    m_output->setGeometry(104, 16, 73, 19);
    // Plain widgets that fill themselves red while lit.
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    for (int i = 0; i < 4; ++i) {
        m_lights[i] = new QWidget(this);
        m_lights[i]->setGeometry(8 + 46 * i, 72, 41, 9);
        m_lights[i]->setPalette(red);
        m_lights[i]->setAutoFillBackground(true);
    }

    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &BaselineWindow::tick);
    m_timer.start();
}

void BaselineWindow::tick()
{
    // The dark spot moves every ten ticks from right to left, then all four are lit for five.
    const auto setLit = [](QWidget *light, bool lit) {
        light->setAutoFillBackground(lit);
        light->update();
    };
    ++m_count;
    // Tested before the remainder, since 45 % 10 is also 5 and would give index -1. Counts 5, 15,
    // 25 and 35 darken lights 3, 2, 1 and 0.
    if (m_count == 45) {
        setLit(m_lights[0], true);
        m_count = 0;
    } else if (m_count % 10 == 5) {
        const int dark = 3 - m_count / 10;
        setLit(m_lights[dark], false);
        if (dark < 3)
            setLit(m_lights[dark + 1], true);
    }

    bool ok = false;
    const double q = m_locale.toDouble(m_input->text(), &ok);
    // The last result stays on show.
    if (!ok)
        return;
    // 100 gives 900 / 5 + 32 = 212.
    const QString result = m_locale.toString(q * 9 / 5 + 32, 'g', 15);
    if (m_output->text() != result)
        m_output->setText(result);
}
