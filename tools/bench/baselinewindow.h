#pragma once

#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QLineEdit;

// Four plain widgets in a row that fill themselves red while lit, along which a dark spot runs
// as along the main window's lights.
class BaselineLights
{
public:
    // The cycle starts at count, 0 to 44.
    explicit BaselineLights(QWidget *window, int count = 0);

    void advance();

private:
    QWidget *m_lights[4];
    int m_count;
};

// What the converter is measured against: a bare window the size of the main window, with its
// frames, boxes, buttons and label in its fonts, whose 10 ms timer reads one box, converts and
// writes the other box when its text changes, and runs a dark spot along four lights as the
// main window's lights do.
class BaselineWindow : public QWidget
{
public:
    BaselineWindow();
    ~BaselineWindow() override;

    // A second window with four lights of its own, run by the same timer half a cycle apart,
    // so that its lights change on other ticks than this window's, as a second window of the
    // converter's does when it opens at an arbitrary moment.
    void showSecondWindow();

    void tick();

private:
    QLineEdit *m_input;
    QLineEdit *m_output;
    BaselineLights m_lights;
    std::unique_ptr<QWidget> m_second;
    std::optional<BaselineLights> m_secondLights;
    QLocale m_locale;
    QTimer m_timer;
};
