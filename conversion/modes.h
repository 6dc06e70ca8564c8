#pragma once

#include <QStringView>
#include <optional>
#include <span>

namespace Zerudazer {

// The two groups of choices in the settings window.
enum class Category { Teplota, Rychlost };

// Which choice of the settings window selects a mode: a category and one of its three pairs.
struct Choice
{
    Category category;
    int pair; // 0, 1 or 2, in the order the pairs are listed in the settings window
};

// Computes r from q; mezivysledek is the Celsius intermediate that only TeplotaKF writes.
// Returns false when the formula stopped early on a fault of its own.
using Formula = bool (*)(double q, double &r, double &mezivysledek);

// One conversion mode. The code is the value kept in Form1::Prevod and compared letter for
// letter; everything a window shows for the mode comes from here.
struct Mode
{
    QStringView code;
    QStringView inputLabel;
    QStringView outputLabel;
    QStringView title;
    Formula formula;
    QStringView reverse; // empty when the mode cannot be reversed
    QStringView reverseTitle; // the title the reverse button writes when it differs from title
    std::optional<Choice> choice;
};

// What puts a mode in force in the main window: the mode's texts and the title to show.
struct TitledMode
{
    const Mode *mode;
    QStringView title;
};

// All eleven modes, in their fixed order.
std::span<const Mode> modes();

// The mode with exactly this code, or nullptr.
const Mode *findMode(QStringView code);

// Computes the result of q in the mode with this code. Returns false when a step overflowed,
// divided by zero or was invalid; result then already holds the faulty value, except when the
// opening subtraction of TeplotaKF faults, which leaves both outputs untouched.
// mezivysledek receives the Celsius intermediate of TeplotaKF and is left alone otherwise.
[[nodiscard]] bool compute(QStringView code, double q, double &result, double &mezivysledek);

// The mode the reverse button leads to from this code, with the title it writes;
// nothing for a mode that cannot be reversed.
std::optional<TitledMode> reverse(QStringView code);

// The mode the settings window selects with this choice, with its title.
std::optional<TitledMode> select(Choice choice);

} // namespace Zerudazer
