#include "fixedsize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace Zerudazer {

namespace {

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

} // namespace

void setFixedWindowSize(QWidget *window, QSize size)
{
    window->setFixedSize(size);
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        window->installEventFilter(new FixedSizeKeeper(window));
}

} // namespace Zerudazer
