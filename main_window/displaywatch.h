#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace Zerudazer {

// Qt answers a display it cannot reach with an abort and six lines of advice to reinstall. From
// its construction until reached(), a watch turns that into one line on stderr that names what
// was tried, and exit status 1. The messages it holds meanwhile go out once a display answered.
class DisplayWatch
{
public:
    DisplayWatch();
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
    // The line for a start that reached no display, from the platforms Qt reported trying.
    QString failure() const;

    static DisplayWatch *s_active;
    QtMessageHandler m_previous = nullptr;
    QList<Message> m_held;
};

} // namespace Zerudazer
