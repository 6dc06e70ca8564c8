#pragma once

#include <QString>
#include <optional>

class QLineEdit;
class QObject;
class QWidget;

// What the harnesses share about the window they measure: the program's main window or the
// baseline window, each with an input box, a result box and four lights.

enum class Measured { Program, Baseline };

// The window named by a harness's first argument, "program" or "baseline"; none for any other.
std::optional<Measured> measuredNamed(const char *name);

// The window's input box and result box, each taking at most 32767 characters: the program's
// refuses a longer paste, the baseline's cuts it.
struct Boxes
{
    QLineEdit *input;
    QLineEdit *output;
};
Boxes measuredBoxes(const QWidget *window);

// The window's lights, one character each, '1' for lit: the program's are its Light widgets,
// the baseline's plain widgets filled while lit.
QString lightStates(const QWidget *window);

// Stops the window's own timers, so that only the harness ticks it.
void stopTimers(QObject *window);
