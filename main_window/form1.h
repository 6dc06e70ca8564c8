#pragma once

#include "litwindow.h"
#include "modes.h"
#include "numbertext.h"

#include <QWidget>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Zerudazer {

class Announcement;
class Form2;
class Form3;
class NumberBox;

// The main window: converts the input box into the result box on every tick of its timer.
class Form1 : public QWidget, public LitWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Puts a mode in force: its code, the two unit labels and the title.
    void apply(const TitledMode &titled);

    // One conversion cycle; the timer calls it every 10 ms.
    void tick();

    // The running conversion. Prevod holds the code of the mode in force.
    QString Prevod;
    double Zadano = 0;
    double Vysledek = 0;
    double Mezivysledek = 0;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void applyStartupMode();
    void reverseMode();
    void showSettings();
    void showAbout();
    void showValue(const QString &title, double value);

    NumberText m_numbers;
    // The input and mode the last conversion started from, and its result text when it got
    // that far. While both stay the same, reading and computing again would give the very
    // same outcome, a failure included.
    struct Attempt
    {
        QString input;
        const Mode *mode;
        std::optional<QString> result;
    };
    std::optional<Attempt> m_attempt;
    // The row of the mode in force, whose code Prevod holds; what the conversion runs.
    const Mode *m_mode = nullptr;
    Announcement *m_direction = nullptr; // tells a screen reader where a reverse turned
    Form2 *m_settings = nullptr; // created on first use
    Form3 *m_about = nullptr; // created on first use

    QGroupBox *Frame1;
    NumberBox *Text1;
    QGroupBox *Frame2;
    NumberBox *Text2;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QLabel *Label1;
    // The lights Shape5 to Shape8 are LitWindow's.
};

} // namespace Zerudazer
