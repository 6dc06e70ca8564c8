#include "heldkey.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace Zerudazer {

namespace {

// Sees every key event of the application before the widget it is for, Qt's message boxes'
// controls included.
class HeldKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window system's windows see each key first, then the widgets they hand it to.
        const bool press = event->type() == QEvent::KeyPress;
        if (!(press || event->type() == QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!press) {
            m_heldKey.released(key);
            return false;
        }
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!m_heldKey.repeats(key)) {
            m_downIn.insert(key->key(), window);
            return false;
        }
        if (m_downIn.value(key->key()) == window)
            return false;
        // Taken, so that it is offered to none of the widget's parents either.
        event->accept();
        return true;
    }

private:
    HeldKey m_heldKey;
    // The window each key last went down in, while that window lives.
    QHash<int, QPointer<QWidget>> m_downIn;
};

} // namespace

void keepHeldKeysInTheirWindows()
{
    static QPointer<HeldKeys> installed;
    if (installed)
        return;
    installed = new HeldKeys(qApp);
    qApp->installEventFilter(installed);
}

} // namespace Zerudazer
