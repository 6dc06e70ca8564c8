#pragma once

#include "form1.h"
#include "windowtimer.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

class QLineEdit;

// What the widget tests share: the main window on screen, the windows its buttons open, counts
// of what reaches a widget and the message boxes that come up.

// Counts the events of one type that reach the objects it is installed on. Those for Qt's own
// event dispatcher are left out: on Windows it hands each short timer's expiry to itself as a
// timer event first, and only then to the timer's object (Qt 6.4.2).
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type)
        : m_type(type)
    { }

    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        count += event->type() == m_type && watched != QAbstractEventDispatcher::instance();
        return false;
    }

private:
    QEvent::Type m_type;
};

// A message box as it came up.
struct MessageBoxSeen
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Sees to the message boxes that come up while it lives. A box waits in an event loop of its
// own, so it is looked at from there, on every turn of that loop: recorded the first time, then
// handed to answer, which closes it (by default with accept()) or leaves it for a later turn.
class MessageBoxWatcher
{
public:
    using Answer = std::function<void(QMessageBox *)>;

    explicit MessageBoxWatcher(Answer answer = &QMessageBox::accept);

    // In the order they came up.
    QList<MessageBoxSeen> seen;
    QStringList titles() const;

private:
    void look();

    Answer m_answer;
    QPointer<QMessageBox> m_current;
    QTimer m_timer;
};

// A test class that drives the main window as the program shows it at start. Its init()
// calls showMainWindow() or openFromMainWindow(); the window goes with the test object, when
// form is reset or with closeMainWindow().
class MainWindowTest : public QObject
{
    Q_OBJECT

protected:
    // False when the window never came on screen.
    [[nodiscard]] bool showMainWindow();
    // Shows the main window and opens with one of its buttons the window a test drives; null
    // when either did not come up.
    template<typename Window> [[nodiscard]] Window *openFromMainWindow(const char *button);
    // Closes whatever a test left open, message boxes included, and then the main window.
    void closeMainWindow();

    QLineEdit *text(const char *name) const;
    QString frameTitle(const char *name) const;

    std::unique_ptr<Zerudazer::Form1> form;
};

// Clicks a button of owner and returns the window that came up: visible, the active modal
// window and owned by owner; null when no such window did.
QWidget *openWith(QWidget *owner, const char *button);

template<typename Window> Window *openWith(QWidget *owner, const char *button)
{
    return qobject_cast<Window *>(openWith(owner, button));
}

template<typename Window> Window *MainWindowTest::openFromMainWindow(const char *button)
{
    return showMainWindow() ? openWith<Window>(form.get(), button) : nullptr;
}

// A control of a window, by name. A window without it fails the test, naming the control, in
// every build; an unnamed stand-in of the control's kind then takes its place, so that the test
// runs on to its end, rather than crashing with no name.
template<typename T> T *controlOf(QWidget *window, const char *name)
{
    if (T *found = window->findChild<T *>(QLatin1StringView(name)))
        return found;
    QTest::qFail(qPrintable(QStringLiteral("%1 has no %2 named %3")
                                .arg(window->objectName(), T::staticMetaObject.className(),
                                     QLatin1StringView(name))),
                 __FILE__, __LINE__);
    return new T(window);
}

// Sends a key's press and its release to a widget: marked as a held key's repeat or not, and,
// when atTheRelease, just after a repeat's release of the same time, as Qt under X11 brings a
// repeat it took for a new press.
void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
             bool atTheRelease);

// The timer that ticks a window.
Zerudazer::WindowTimer *timerOf(const QWidget *window);

// Ticks a window directly, as its timer would that many times.
template<typename Window> void ticks(Window *window, int count)
{
    for (int i = 0; i < count; ++i)
        window->tick();
}
