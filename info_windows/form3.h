#pragma once

#include "litwindow.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace Zerudazer {

class Form4;
class Link;

// The About window: the program and its version, the maker with a link to the maker's web
// page, the licence terms, and the way to the help page.
class Form3 : public QDialog, public LitWindow
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent);

    // Shows the window modally with its lights lit again; the counter goes on where it stopped.
    void open() override;

    // One step of the lights; the timer calls it every 15 ms while the window is open.
    void tick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void styleLink();
    void colourLink();
    void resetControls();
    void openWebPage();
    void showHelp();

    Form4 *m_help = nullptr; // created on first use

    QLabel *Image1;
    QLabel *Label2;
    QLabel *Label4;
    Link *Label5;
    QGroupBox *Frame1;
    QLabel *Label3;
    QPushButton *Command1;
    // The lights Shape1 to Shape4, between Command1 and Label1, are LitWindow's.
    QLabel *Label1;
};

} // namespace Zerudazer
