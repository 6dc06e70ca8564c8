#include "displaywatch.h"

#include <QMutex>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace Zerudazer {

DisplayWatch *DisplayWatch::s_active = nullptr;

// Qt's own threads may write while the application object is being made.
Q_CONSTINIT static QMutex s_mutex;

DisplayWatch::DisplayWatch()
{
    s_active = this;
    m_previous = qInstallMessageHandler(&DisplayWatch::hold);
}

DisplayWatch::~DisplayWatch()
{
    reached();
}

void DisplayWatch::reached()
{
    {
        const QMutexLocker lock(&s_mutex);
        if (s_active != this)
            return;
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    for (const Message &message : std::as_const(m_held)) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    m_held.clear();
}

void DisplayWatch::hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker lock(&s_mutex);
    DisplayWatch *watch = s_active;
    if (!watch) {
        qt_message_output(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        // No platform plugin could be made, the only fatal error on the way to a display.
        // Nothing was set up that needs tearing down, and nothing must dump a core.
        std::fprintf(stderr, "%s\n", qPrintable(watch->failure()));
        std::_Exit(1);
    }
    watch->m_held.append(
        {type, context.file, context.line, context.function, context.category, text});
}

QString DisplayWatch::failure() const
{
    const auto variable = [](const char *name) { return qEnvironmentVariable(name); };
    const auto describe = [&](const QString &platform, bool installed) {
        if (!installed)
            return QStringLiteral("the platform \"%1\", which is not installed").arg(platform);
        if (platform == u"xcb") {
            const QString display = variable("DISPLAY");
            return display.isEmpty() ? QStringLiteral("X11 with DISPLAY not set")
                                     : QStringLiteral("X11 display \"%1\"").arg(display);
        }
        if (platform.startsWith(u"wayland")) {
            const QString display = variable("WAYLAND_DISPLAY");
            return display.isEmpty() ? QStringLiteral("Wayland with WAYLAND_DISPLAY not set")
                                     : QStringLiteral("Wayland display \"%1\"").arg(display);
        }
        return QStringLiteral("the platform \"%1\"").arg(platform);
    };

    // Qt names each platform it tried in a message of its plugin loader, in quotes.
    QStringList tried;
    for (const Message &message : m_held) {
        if (message.category != "qt.qpa.plugin")
            continue;
        const qsizetype open = message.text.indexOf(u'"');
        const qsizetype close = message.text.indexOf(u'"', open + 1);
        if (open < 0 || close < 0)
            continue;
        const QString platform = message.text.mid(open + 1, close - open - 1);
        tried << describe(platform, !message.text.startsWith(u"Could not find"));
    }
    // Unless logging rules silenced it: then the platforms asked for, or those Qt picks itself.
    if (tried.isEmpty()) {
        QStringList platforms = variable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
        if (platforms.isEmpty()) {
            if (!variable("WAYLAND_DISPLAY").isEmpty())
                platforms << QStringLiteral("wayland");
            platforms << QStringLiteral("xcb");
        }
        for (const QString &platform : std::as_const(platforms))
            tried << describe(platform.section(u':', 0, 0), true);
    }
    // wayland and wayland-egl reach the same display.
    tried.removeDuplicates();
    return QStringLiteral("qem-zerudazer: no display could be reached; tried ")
        + tried.join(QStringLiteral(", then "));
}

} // namespace Zerudazer
