/*
 * Finds boxes, lights and timers by searching a window's child objects, so one harness can handle
 * either kind of window without access to its members.
 */
#include "measured.h"

#include "light.h"
#include "windowtimer.h"

#include <QLineEdit>
#include <QTimer>
#include <cstring>

std::optional<Measured> measuredNamed(const char *name)
{
    if (std::strcmp(name, "program") == 0)
        return Measured::Program;
    if (std::strcmp(name, "baseline") == 0)
        return Measured::Baseline;
    return std::nullopt;
}

Boxes measuredBoxes(const QWidget *window)
{
    // The search lists children in the order they were created, so the input box has to be created
    // before the result box, and both must exist.
    const QList<QLineEdit *> boxes = window->findChildren<QLineEdit *>();
    return {boxes.at(0), boxes.at(1)};
}

QString lightStates(const QWidget *window)
{
    QString states;
    for (const Zerudazer::Light *light : window->findChildren<Zerudazer::Light *>())
        states += light->isLit() ? u'1' : u'0';
    // The baseline's lights are its plain widgets.
    for (const QWidget *light : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Only an exact QWidget counts, which passes over the frames, buttons and label.
        if (light->metaObject() == &QWidget::staticMetaObject)
            states += light->autoFillBackground() ? u'1' : u'0';
    }
    return states;
}

void stopTimers(QObject *window)
{
    for (QTimer *timer : window->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        timer->stop();
    for (auto *timer : window->findChildren<Zerudazer::WindowTimer *>(Qt::FindDirectChildrenOnly))
        timer->stop();
}
