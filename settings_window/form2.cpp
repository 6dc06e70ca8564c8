#include "form2.h"

#include "placement.h"
#include "pushbutton.h"
#include "windowsetup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>

namespace Zerudazer {

Form2::Form2(QWidget *parent)
    : QDialog(parent)
    , LitWindow(this, 10, &Form2::tick, settingsWindowLights())
{
    createControls();
    resetControls();
}

void Form2::createControls()
{
    setUpWindow(this, "Form2", {3180, 2265}, QStringLiteral("QEM zerudazer - nastavení"));

    // The pairs are grouped by their frames; the categories, placed on the window itself, get
    // a container of their own, so that a screen reader tells each as one of a group of two.
    auto *categories
        = place<QWidget>(this, "Categories", fromTwips(120, 120, 3015, 195), QAccessible::Grouping);
    categories->setAccessibleName(QStringLiteral("Druh převodu"));
    Option4 = place<QRadioButton>(categories, "Option4", fromTwips(0, 0, 975, 195));
    Option4->setText(QStringLiteral("Teplota"));
    Option5 = place<QRadioButton>(categories, "Option5", fromTwips(1440, 0, 1575, 195));
    Option5->setText(QStringLiteral("Rychlost"));

    Frame1 = place<QGroupBox>(this, "Frame1", fromTwips(120, 360, 1335, 1455));
    Frame1->setTitle(QStringLiteral("Převod teploty"));
    Option1 = place<QRadioButton>(Frame1, "Option1", fromTwips(120, 240, 1095, 255));
    Option1->setText(QStringLiteral("°C <> °F"));
    Option2 = place<QRadioButton>(Frame1, "Option2", fromTwips(120, 480, 1095, 255));
    Option2->setText(QStringLiteral("°C <> K"));
    Option3 = place<QRadioButton>(Frame1, "Option3", fromTwips(120, 720, 1095, 195));
    Option3->setText(QStringLiteral("°F <> K"));
    Command1 = place<PushButton>(Frame1, "Command1", fromTwips(120, 960, 1095, 315));
    Command1->setText(QStringLiteral("Nápověda"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form2::showTemperatureHelp);

    Frame2 = place<QGroupBox>(this, "Frame2", fromTwips(1560, 360, 1575, 1455));
    Frame2->setTitle(QStringLiteral("Převod rychlosti"));
    Option6 = place<QRadioButton>(Frame2, "Option6", fromTwips(120, 240, 1215, 255));
    Option6->setText(QStringLiteral("km/h <> m/s"));
    Option7 = place<QRadioButton>(Frame2, "Option7", fromTwips(120, 480, 1335, 195));
    Option7->setText(QStringLiteral("mph <> km/h"));
    Option8 = place<QRadioButton>(Frame2, "Option8", fromTwips(120, 720, 1215, 195));
    Option8->setText(QStringLiteral("Rych. zvuku"));
    Command2 = place<PushButton>(Frame2, "Command2", fromTwips(240, 960, 1095, 315));
    Command2->setText(QStringLiteral("Nápověda"));
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &Form2::showSpeedHelp);

    m_lights = {
        place<Light>(this, "Shape1", fromTwips(120, 1920, 735, 135)),
        place<Light>(this, "Shape2", fromTwips(840, 2040, 735, 135)),
        place<Light>(this, "Shape3", fromTwips(1680, 2040, 735, 135)),
        place<Light>(this, "Shape4", fromTwips(2400, 1920, 735, 135)),
    };

    // Grouped explicitly: Qt's automatic exclusivity would count the pair buttons inside the
    // frames with the categories, so a click on the chosen category would clear it, and the
    // tab stops handed out to one group would leave Tab no way into the pairs.
    const auto group = [this](std::initializer_list<QRadioButton *> buttons) {
        auto *group = new QButtonGroup(this);
        int id = 0;
        for (QRadioButton *button : buttons) {
            group->addButton(button, id++);
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
        // Tab stops on the chosen button of each group; the arrows move within it.
        connect(group, &QButtonGroup::buttonToggled, this, [](QAbstractButton *button, bool on) {
            button->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        });
        return group;
    };
    m_categories = group({Option4, Option5});
    m_pairs = {group({Option1, Option2, Option3}), group({Option6, Option7, Option8})};
    describeControls();

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, Command1);
    setTabOrder(Command1, Option4);
    setTabOrder(Option4, Option5);
    setTabOrder(Option5, Option6);
    setTabOrder(Option6, Option7);
    setTabOrder(Option7, Option8);
    setTabOrder(Option8, Command2);
}

// The captions are unit symbols, which screen readers spell out badly: say the units in words.
void Form2::describeControls()
{
    describe(Option4, QStringLiteral("Teplota"), QStringLiteral("Převody teploty"));
    describe(Option5, QStringLiteral("Rychlost"), QStringLiteral("Převody rychlosti"));
    describe(Option1, QStringLiteral("Stupně Celsia a stupně Fahrenheita"),
             QStringLiteral("Převod ze stupňů Celsia na stupně Fahrenheita a zpět"));
    describe(Option2, QStringLiteral("Stupně Celsia a kelviny"),
             QStringLiteral("Převod ze stupňů Celsia na kelviny a zpět"));
    describe(Option3, QStringLiteral("Stupně Fahrenheita a kelviny"),
             QStringLiteral("Převod ze stupňů Fahrenheita na kelviny a zpět"));
    describe(Command1, QStringLiteral("Nápověda k teplotám"),
             QStringLiteral("Vysvětlí zkratky jednotek teploty"));
    describe(Option6, QStringLiteral("Kilometry za hodinu a metry za sekundu"),
             QStringLiteral("Převod z kilometrů za hodinu na metry za sekundu a zpět"));
    describe(Option7, QStringLiteral("Míle za hodinu a kilometry za hodinu"),
             QStringLiteral("Převod z mil za hodinu na kilometry za hodinu a zpět"));
    describe(Option8, QStringLiteral("Rychlost zvuku"),
             QStringLiteral("Převod násobků rychlosti zvuku na metry za sekundu"));
    describe(Command2, QStringLiteral("Nápověda k rychlostem"),
             QStringLiteral("Vysvětlí zkratky jednotek rychlosti"));
}

void Form2::resetControls()
{
    Option4->setChecked(true);
    Option1->setChecked(true);
    Option6->setChecked(true);
    // The first tick enables the frame of the chosen category.
    Frame1->setEnabled(false);
    Frame2->setEnabled(true);
    relight();
    Option4->setFocus();
}

void Form2::open()
{
    resetControls();
    QDialog::open();
}

void Form2::tick()
{
    if (Option4->isChecked()) {
        Frame1->setEnabled(true);
        Frame2->setEnabled(false);
    }
    if (Option5->isChecked()) {
        Frame1->setEnabled(false);
        Frame2->setEnabled(true);
    }

    // Each group has one button chosen at most, so this is the one choice of the window.
    if (const int category = m_categories->checkedId(); category >= 0) {
        if (const int pair = m_pairs[category]->checkedId(); pair >= 0)
            emit chosen(*select({Category(category), pair}));
    }

    advanceLights();
}

void Form2::showTemperatureHelp()
{
    QMessageBox::information(this, QStringLiteral("Nápověda - Teplota"),
                             QStringLiteral("°C - stupně Celsia, °F - stupně Fahrenheita, "
                                            "K - Kelviny"));
}

void Form2::showSpeedHelp()
{
    QMessageBox::information(this, QStringLiteral("Nápověda - Rychlosti"),
                             QStringLiteral("km/h - kilometry za hodinu, m/s - metry za sekundu, "
                                            "mph - míle za hodinu, Rych. zvuku - rychlost zvuku "
                                            "(konstanta)"));
}

} // namespace Zerudazer
