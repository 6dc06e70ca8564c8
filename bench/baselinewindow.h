#pragma once

#include <QLocale>
#include <QTimer>
#include <QWidget>

class QLineEdit;

// What the converter is measured against: a bare window the size of the main window whose
// 10 ms timer reads one box, converts and writes the other box when its text changes, and
// runs a dark spot along four lights as the main window's lights do.
class BaselineWindow : public QWidget
{
public:
    BaselineWindow();

    void tick();

private:
    QLineEdit *m_input;
    QLineEdit *m_output;
    QWidget *m_lights[4];
    int m_count = 0;
    QLocale m_locale;
    QTimer m_timer;
};
