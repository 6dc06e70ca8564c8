#include "fixtures.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Zerudazer;

bool MainWindowTest::showMainWindow()
{
    form = std::make_unique<Form1>();
    form->show();
    return QTest::qWaitForWindowExposed(form.get());
}

void MainWindowTest::closeMainWindow()
{
    // Modal windows can be stacked: closing the top one uncovers the next, and the loop ends when
    // none is active.
    while (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    form.reset();
}

QLineEdit *MainWindowTest::text(const char *name) const
{
    return controlOf<QLineEdit>(form.get(), name);
}

QString MainWindowTest::frameTitle(const char *name) const
{
    return controlOf<QGroupBox>(form.get(), name)->title();
}

QWidget *openWith(QWidget *owner, const char *button)
{
    QTest::mouseClick(controlOf<QPushButton>(owner, button), Qt::LeftButton);
    QWidget *window = QApplication::activeModalWidget();
    return window && window->isVisible() && window->parentWidget() == owner ? window : nullptr;
}

void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
             bool atTheRelease)
{
    const quint64 time = 1000;
    // This release and the press after it both carry time 1000; the closing release comes at 1080.
    if (atTheRelease) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), true);
        release.setTimestamp(time);
        QApplication::sendEvent(widget, &release);
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    press.setTimestamp(time);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    release.setTimestamp(time + 80);
    QApplication::sendEvent(widget, &release);
}

WindowTimer *timerOf(const QWidget *window)
{
    return window->findChild<WindowTimer *>("Timer1", Qt::FindDirectChildrenOnly);
}

MessageBoxWatcher::MessageBoxWatcher(Answer answer)
    : m_answer(std::move(answer))
{
    // The timer is the last member, so it is destroyed first and look() cannot run once the answer
    // is gone.
    m_timer.callOnTimeout(&m_timer, [this] { look(); });
    m_timer.start(0);
}

QStringList MessageBoxWatcher::titles() const
{
    QStringList titles;
    for (const MessageBoxSeen &box : seen)
        titles << box.title;
    return titles;
}

void MessageBoxWatcher::look()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    // A box that has gone leaves a null pointer behind, so that the next is told from it even
    // where it takes the same place in memory.
    if (box != m_current) {
        m_current = box;
        // Recorded before the answer runs, since that may close the box.
        seen.append({box->windowTitle(), box->text(), box->icon()});
    }
    m_answer(box);
}
