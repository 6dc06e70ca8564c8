#pragma once

#include "litwindow.h"
#include "modes.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Zerudazer {

// The settings window: on every tick it hands the chosen conversion to the main window.
class Form2 : public QDialog, public LitWindow
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent);

    // Shows the window modally, its controls as they are laid out, whatever was chosen before.
    void open() override;

    // One polling step; the timer calls it every 10 ms while the window is open.
    void tick();

signals:
    // The conversion chosen, once a tick: the receiver puts it in force before the tick goes on.
    void chosen(const Zerudazer::TitledMode &mode);

private:
    void createControls();
    void describeControls();
    void resetControls();
    void showTemperatureHelp();
    void showSpeedHelp();

    // The categories, whose ids are the Category values, and the pairs of each category, whose
    // ids count from 0 in the order they are listed.
    QButtonGroup *m_categories;
    std::array<QButtonGroup *, 2> m_pairs;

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
    // The lights Shape1 to Shape4 are LitWindow's.
};

} // namespace Zerudazer
