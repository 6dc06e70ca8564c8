#include "readwhole.h"

#include "accessibility.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

namespace Zerudazer {

namespace {

constexpr char ReadWholeProperty[] = "zerudazerReadWhole";

bool readsWhole(const QWidget *window)
{
    return window->property(ReadWholeProperty).toBool();
}

// The window's texts, one sentence each, depth first in the order its controls were made,
// which is the order the layouts place them in.
QString texts(const QWidget *window)
{
    QStringList sentences;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        QString text;
        if (const auto *frame = qobject_cast<const QGroupBox *>(control))
            text = frame->title();
        else if (const auto *label = qobject_cast<const QLabel *>(control))
            text = label->text();
        text = text.simplified();
        if (text.isEmpty() || !control->isVisibleTo(window))
            continue;
        if (!text.back().isPunct())
            text += u'.';
        sentences.append(text);
    }
    return sentences.join(u' ');
}

// What a screen reader reads of the window as it opens: a text of the window's own, with no
// area on screen, that Orca finds as the one label of the window that nothing else names. Orca
// 48 reads on say-all only what has a text, from the focus on, so it is a text as well.
class Reading : public QAccessibleInterface, public QAccessibleTextInterface
{
public:
    explicit Reading(QWidget *window)
        : m_window(window)
    { }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window->windowHandle(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_window);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? texts(m_window) : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return {m_window->mapToGlobal(QPoint()), QSize()}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                                  : nullptr;
    }

    // Read only, with no caret and no selection.
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        return texts(m_window).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(texts(m_window).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QPointer<QWidget> m_window;
};

// The window with its reading as its last child.
class WholeWindow : public QAccessibleWidget
{
public:
    explicit WholeWindow(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Dialog)
        , m_reading(QAccessible::registerAccessibleInterface(new Reading(window)))
    { }

    ~WholeWindow() override { QAccessible::deleteAccessibleInterface(m_reading); }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == QAccessibleWidget::childCount() ? reading()
                                                        : QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child == reading() ? QAccessibleWidget::childCount()
                                  : QAccessibleWidget::indexOfChild(child);
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 48's say-all goes on from a window without a text to what the window flows to; Qt
    // 6.4 has no such relation, and there Orca 43 reads the window as it does on opening.
    // Qt names a relation by what the other object is to this one: the reading flows from
    // the window. Only while shown, so that no say-all goes on into a hidden window.
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        if ((match & QAccessible::FlowsFrom) && widget()->isVisible())
            relations.append({reading(), QAccessible::FlowsFrom});
        return relations;
    }
#endif

private:
    QAccessibleInterface *reading() const { return QAccessible::accessibleInterface(m_reading); }

    QAccessible::Id m_reading;
};

QAccessibleInterface *wholeWindowPart(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (!readsWhole(widget->window()))
        return nullptr;
    if (widget->isWindow())
        return new WholeWindow(widget);
    // A plain label, not one that acts as a link or shows a picture.
    if (className == QLatin1StringView(QLabel::staticMetaObject.className()))
        return new AccessibleLabel(static_cast<QLabel *>(widget), QAccessible::Paragraph);
    return nullptr;
}

} // namespace

void readWholeOnOpening(QWidget *window)
{
    QAccessible::installFactory(wholeWindowPart); // kept once, see installAccessibleInterface
    window->setProperty(ReadWholeProperty, true);
}

} // namespace Zerudazer
