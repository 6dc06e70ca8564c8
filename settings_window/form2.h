#pragma once

#include "lights.h"
#include "modes.h"
#include "windowtimer.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Zerudazer {

class Form1;

// The settings window: the chosen conversion is put in force in the main window on every tick.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(Form1 *form1);

    // Shows the window modally, its controls as they are laid out, whatever was chosen before.
    void open() override;

    // One polling step; the timer calls it every 10 ms while the window is open.
    void tick();

    float Citac = 0;

protected:
private:
    void createControls();
    void describeControls();
    void resetControls();
    void showTemperatureHelp();
    void showSpeedHelp();

    Form1 *m_form1;

    QRadioButton *Option4;
    QRadioButton *Option5;
    QGroupBox *Frame1;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QRadioButton *Option3;
    QPushButton *Command1;
    QGroupBox *Frame2;
    QRadioButton *Option6;
    QRadioButton *Option7;
    QRadioButton *Option8;
    QPushButton *Command2;
    Lights m_lights;
    WindowTimer Timer1;
};

} // namespace Zerudazer
