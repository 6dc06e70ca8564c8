#include "displaywatch.h"

#include <QMutex>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace Zerudazer {

DisplayWatch *DisplayWatch::s_active = nullptr;

// Qt's own threads may write while the application object is being made.
Q_CONSTINIT static QMutex s_mutex;

DisplayWatch::DisplayWatch(int argc, char **argv)
{
    // Qt takes "-platform" and "-display" (or "--platform" and "--display") with their value
    // from the command line; the last one given holds.
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArrayView option(argv[i]);
        if (option.startsWith("--"))
            option = option.sliced(1);
        if (option == "-platform")
            m_platformOption = QString::fromLocal8Bit(argv[++i]);
        else if (option == "-display")
            m_displayOption = QString::fromLocal8Bit(argv[++i]);
    }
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
        std::fprintf(stderr, "%s\n", qPrintable(watch->failure(text)));
        std::_Exit(1);
    }
    watch->m_held.append(
        {type, context.file, context.line, context.function, context.category, text});
}

QString DisplayWatch::failure(const QString &fatal) const
{
    const auto variable = [](const char *name) { return qEnvironmentVariable(name); };

    // When no platform started, Qt's last word says so and ends with the platforms it has,
    // unless it has none. Any other last word is a platform's own, stopping as it started.
    const bool noneStarted = fatal.startsWith(u"This application failed to start");
    QStringList installed;
    const QLatin1StringView available("Available platform plugins are: ");
    if (const qsizetype at = fatal.indexOf(available); at >= 0) {
        QString list = fatal.sliced(at + available.size()).trimmed();
        if (list.endsWith(u'.'))
            list.chop(1);
        installed = list.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        installed.sort();
    }

    // Qt's plugin loader names each platform that failed, in quotes, and whether it was found.
    QStringList failed;
    QStringList notFound;
    for (const Message &message : m_held) {
        if (message.category != "qt.qpa.plugin" || !message.text.startsWith(u"Could not "))
            continue;
        const qsizetype open = message.text.indexOf(u'"');
        const qsizetype close = message.text.indexOf(u'"', open + 1);
        if (open < 0 || close < 0)
            continue;
        failed << message.text.mid(open + 1, close - open - 1);
        if (message.text.startsWith(u"Could not find"))
            notFound << failed.last();
    }
    // The platforms asked for, or those Qt picks itself, read as Qt reads them: the tried ones
    // when logging rules silenced the loader, and the one that stopped.
    const QString asked = m_platformOption.value_or(variable("QT_QPA_PLATFORM"));
    QStringList platforms;
    for (const QString &platform : asked.split(u';', Qt::SkipEmptyParts))
        platforms << platform.section(u':', 0, 0).toLower();
    if (asked.isEmpty() && !m_platformOption) {
        if (!variable("WAYLAND_DISPLAY").isEmpty() || variable("XDG_SESSION_TYPE") == u"wayland")
            platforms << QStringLiteral("wayland");
        platforms << QStringLiteral("xcb");
    }
    if (failed.isEmpty() && noneStarted)
        failed = platforms;

    bool missing = noneStarted && failed.isEmpty();
    const auto describe = [&](const QString &platform) {
        if (notFound.contains(platform) || (noneStarted && !installed.contains(platform))) {
            missing = true;
            return QStringLiteral("the platform \"%1\" is not installed").arg(platform);
        }
        if (platform == u"xcb") {
            const QString display = m_displayOption.value_or(variable("DISPLAY"));
            return display.isEmpty()
                ? QStringLiteral("no X11 display could be reached (DISPLAY is not set)")
                : QStringLiteral("no X11 display could be reached at \"%1\"").arg(display);
        }
        if (platform.startsWith(u"wayland")) {
            const QString display = variable("WAYLAND_DISPLAY");
            return display.isEmpty()
                ? QStringLiteral(
                      "no Wayland compositor could be reached (WAYLAND_DISPLAY is not set)")
                : QStringLiteral("no Wayland compositor could be reached at \"%1\"").arg(display);
        }
        return QStringLiteral("the platform \"%1\" could not be started").arg(platform);
    };
    QStringList causes;
    for (const QString &platform : std::as_const(failed))
        causes << describe(platform);
    if (!noneStarted) {
        const QString own = fatal.section(u'\n', 0, 0).trimmed();
        causes << (failed.size() < platforms.size()
                       ? QStringLiteral("the platform \"%1\" stopped: %2")
                             .arg(platforms.at(failed.size()), own)
                       : own);
    } else if (causes.isEmpty()) {
        causes << (m_platformOption
                       ? QStringLiteral("the option -platform \"%1\" names no platform")
                       : QStringLiteral("QT_QPA_PLATFORM=\"%1\" names no platform"))
                      .arg(asked);
    }
    // wayland and wayland-egl reach the same compositor.
    causes.removeDuplicates();
    QString line
        = QStringLiteral("qem-zerudazer: cannot start: ") + causes.join(QStringLiteral(", then "));
    if (missing) {
        line += installed.isEmpty() ? QStringLiteral("; no platform is installed")
                                    : QStringLiteral("; installed: ") + installed.join(u", ");
    }
    return line;
}

} // namespace Zerudazer
