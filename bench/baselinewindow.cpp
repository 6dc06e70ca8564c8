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

    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &BaselineWindow::tick);
    m_timer.start();
}

void BaselineWindow::tick()
{
    bool ok = false;
    const double q = m_locale.toDouble(m_input->text(), &ok);
    if (!ok)
        return;
    const QString result = m_locale.toString(q * 9 / 5 + 32, 'g', 15);
    if (m_output->text() != result)
        m_output->setText(result);
}
