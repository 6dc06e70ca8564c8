#include "appearance.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace Zerudazer {

namespace {

constexpr char RoleProperty[] = "zerudazerAccessibleRole";

QAccessibleInterface *roleFromProperty(const QString &, QObject *object)
{
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), role.value<QAccessible::Role>());
}

// Holds a window of fixed size at that size under Wayland. A compositor that hands the frame
// over to Qt while the window is on screen (sway's "border csd") configures the size it knew,
// the client area alone, and Qt's Wayland client takes that for the whole surface, its own
// frame included. Qt 6.4.2 then keeps the window within its smallest and largest sizes, so this
// never acts there; Qt 6.8.2 no longer does, and the frame comes out of the client area,
// cutting off the bottom rows and the right edge of the layout. Asked for the size again, Qt
// draws its frame around it, and the compositor takes a floating window's own size.
class FixedSizeKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->size() != window->minimumSize()) {
                // Queued: the resize comes in the middle of Qt taking in the configure.
                QMetaObject::invokeMethod(
                    window, [window] { window->resize(window->minimumSize()); },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

qreal luminance(QColor colour)
{
    const auto linear
        = [](float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

int fromTwips(int twips)
{
    // 15 twips to a pixel at 96 DPI, where the dialog font's 8.25 points take 11 pixels; at any
    // other DPI the layouts grow as that font does. Qt gives a font whole pixels (14 at 120 DPI,
    // not 13.75), so a layout that grew only with the DPI would cut the longest help lines.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96;
    const qreal scale = qRound(dialogFont().pointSizeF() * dpi / 72) / 11.0;
    return int(std::lround(twips * scale / 15));
}

QRect fromTwips(int left, int top, int width, int height)
{
    return {fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height)};
}

void setFixedWindowSize(QWidget *window, QSize size)
{
    window->setFixedSize(size);
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        window->installEventFilter(new FixedSizeKeeper(window));
}

qreal contrast(QColor a, QColor b)
{
    const qreal first = luminance(a);
    const qreal second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(QColor colour, QColor background)
{
    const QColor towards
        = contrast(Qt::white, background) > contrast(Qt::black, background) ? Qt::white : Qt::black;
    constexpr int Steps = 64;
    for (int step = 0; step < Steps; ++step) {
        const qreal t = qreal(step) / Steps;
        const QColor blend
            = QColor::fromRgbF(float(colour.redF() + t * (towards.redF() - colour.redF())),
                               float(colour.greenF() + t * (towards.greenF() - colour.greenF())),
                               float(colour.blueF() + t * (towards.blueF() - colour.blueF())));
        // Blended in 8 bits, as it is painted.
        const QColor painted(blend.rgb());
        if (contrast(painted, background) >= ReadableContrast)
            return painted;
    }
    return towards;
}

QFont msSansSerif(qreal pointSize, bool bold)
{
#ifdef ZERUDAZER_BUNDLED_FONTS
    // Where the system has no PT Sans, the program's own regular and bold faces, loaded once.
    [[maybe_unused]] static const bool loaded = [] {
        for (const char *face : {":/fonts/PTS55F.ttf", ":/fonts/PTS75F.ttf"}) {
            if (QFontDatabase::addApplicationFont(QLatin1StringView(face)) < 0)
                qWarning("The face %s could not be loaded", face);
        }
        return true;
    }();
#endif
    QFont font(QStringLiteral("PT Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont dialogFont()
{
    return msSansSerif(8.25);
}

void describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    [[maybe_unused]] static const bool installed
        = (QAccessible::installFactory(roleFromProperty), true);
    widget->setProperty(RoleProperty, QVariant::fromValue(role));
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icon-32.png"));
}

QLabel *placeLabel(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *label = place<QLabel>(parent, name, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace Zerudazer
