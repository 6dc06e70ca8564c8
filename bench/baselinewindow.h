#pragma once

#include <QLocale>
#include <QTimer>
#include <QWidget>

class QLineEdit;

// What the converter is measured against: a bare window the size of the main window whose
// 10 ms timer reads one box, converts and writes the other box when its text changes.
class BaselineWindow : public QWidget
{
public:
    BaselineWindow();

    void tick();

private:
    QLineEdit *m_input;
    QLineEdit *m_output;
    QLocale m_locale;
    QTimer m_timer;
};
