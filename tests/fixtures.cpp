#include "fixtures.h"

#include <QApplication>
#include <QGroupBox>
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

QLineEdit *MainWindowTest::text(const char *name) const
{
    return form->findChild<QLineEdit *>(name);
}

QString MainWindowTest::frameTitle(const char *name) const
{
    return form->findChild<QGroupBox *>(name)->title();
}

QWidget *openWith(QWidget *owner, const char *button)
{
    QTest::mouseClick(owner->findChild<QPushButton *>(button), Qt::LeftButton);
    QWidget *window = QApplication::activeModalWidget();
    return window && window->isVisible() && window->parentWidget() == owner ? window : nullptr;
}

WindowTimer *timerOf(const QWidget *window)
{
    return window->findChild<WindowTimer *>("Timer1", Qt::FindDirectChildrenOnly);
}
