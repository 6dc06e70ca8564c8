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

// The eleven conversion modes, each naming its row of the mode table, in the table's order.
enum class ModeId {
    TeplotaCF,
    TeplotaFC,
    TeplotaCK,
    TeplotaKC,
    TeplotaFK,
    TeplotaKF,
    RychlostKMM,
    RychlostMKM,
    RychlostMPKM,
    RychlostKMMP,
    RychlostZVUK,
};

// Computes r from q; mezivysledek is the Celsius intermediate that only TeplotaKF writes.
// Returns false when the formula stopped early on a fault of its own.
using Formula = bool (*)(double q, double &r, double &mezivysledek);

// A unit as the label around a box shows it, and in the words a screen reader says after a
// value: "°C", "ve stupních Celsia".
struct Unit
{
    constexpr Unit(QStringView label, QStringView words)
        : label(label)
        , words(words)
    { }

    QStringView label;
    QStringView words;
};

// Where the reverse button leads from a mode, and the title it writes there when that is not
// the target's own.
struct Reversal
{
    ModeId to;
    QStringView title = {};
};

// One conversion mode: everything a window shows, says or computes for it. The code is the
// value kept in Form1::Prevod, letter for letter. A row names every part, those a mode lacks
// with std::nullopt, or it does not compile.
struct Mode
{
    constexpr Mode(ModeId id, QStringView code, Unit input, Unit output, QStringView title,
                   Formula formula, std::optional<Reversal> reverse, std::optional<Choice> choice)
        : id(id)
        , code(code)
        , input(input)
        , output(output)
        , title(title)
        , formula(formula)
        , reverse(reverse)
        , choice(choice)
    { }

    ModeId id;
    QStringView code;
    Unit input;
    Unit output;
    QStringView title;
    Formula formula;
    std::optional<Reversal> reverse; // none when the mode cannot be reversed
    std::optional<Choice> choice; // none when the settings window cannot select it
};

// What puts a mode in force in the main window: the mode's texts and the title to show.
struct TitledMode
{
    const Mode *mode;
    QStringView title;
};

// All eleven modes, in the order of ModeId.
std::span<const Mode> modes();

// Computes the result of q in the mode. Returns false when a step overflowed, divided by zero
// or was invalid; result then already holds the faulty value, except when the opening
// subtraction of TeplotaKF faults, which leaves both outputs untouched. mezivysledek receives
// the Celsius intermediate of TeplotaKF and is left alone otherwise.
[[nodiscard]] bool compute(const Mode &mode, double q, double &result, double &mezivysledek);

// The mode the reverse button leads to from this one, with the title it writes; nothing for a
// mode that cannot be reversed.
std::optional<TitledMode> reverse(const Mode &mode);

// The mode the settings window selects with this choice, with its title.
std::optional<TitledMode> select(Choice choice);

} // namespace Zerudazer
