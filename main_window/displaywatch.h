#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace Zerudazer {

// Qt answers a start it cannot make with an abort and six lines of advice to reinstall. From
// its construction until reached(), a watch turns that into one line on stderr that names what
// failed for each platform tried (a platform not installed, an X11 display or a Wayland
// compositor not reached, a platform list that names none), and exit status 1. The messages it
// holds meanwhile go out once a platform started.
class DisplayWatch
{
public:
    // The command line, before the application object takes Qt's options out of it.
    DisplayWatch(int argc, char **argv);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch &) = delete;
    DisplayWatch &operator=(const DisplayWatch &) = delete;

    // The application object is made; from here on messages go out as Qt writes them.
    void reached();

private:
    struct Message
    {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;
    };
    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text);
    // The line for a start that failed, from Qt's last word and the messages held before it.
    QString failure(const QString &fatal) const;

    static DisplayWatch *s_active;
    QtMessageHandler m_previous = nullptr;
    QList<Message> m_held;
    // What -platform and -display asked for, if given.
    std::optional<QString> m_platformOption;
    std::optional<QString> m_displayOption;
};

} // namespace Zerudazer
