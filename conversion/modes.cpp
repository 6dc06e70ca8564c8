#include "modes.h"

#include <cfenv>
#include <cmath>

namespace Zerudazer {

namespace {

constexpr int FaultFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

bool faultRaised()
{
    return std::fetestexcept(FaultFlags) != 0;
}

// Each formula keeps the order of operations it is known by, so that every result is
// rounded exactly as that order rounds it.
constexpr Mode Table[] = {
    {u"TeplotaCF",
     u"°C",
     u"°F",
     u"QEM - Teplota °C=>°F",
     [](double q, double &r, double &) {
         r = (q * 9) / 5 + 32;
         return true;
     },
     u"TeplotaFC",
     {},
     Choice {Category::Teplota, 0}},
    {u"TeplotaFC",
     u"°F",
     u"°C",
     u"QEM - Teplota °F=>°C",
     [](double q, double &r, double &) {
         r = ((q - 32) * 5) / 9;
         return true;
     },
     u"TeplotaCF",
     {},
     std::nullopt},
    {u"TeplotaCK",
     u"°C",
     u"K",
     u"QEM - Teplota °C=>K",
     [](double q, double &r, double &) {
         r = q + 273.15;
         return true;
     },
     u"TeplotaKC",
     {},
     Choice {Category::Teplota, 1}},
    {u"TeplotaKC",
     u"K",
     u"°C",
     u"QEM - Teplota K=>°C",
     [](double q, double &r, double &) {
         r = q - 273.15;
         return true;
     },
     u"TeplotaCK",
     {},
     std::nullopt},
    {u"TeplotaFK",
     u"°F",
     u"K",
     u"QEM - Teplota °F=>K",
     [](double q, double &r, double &) {
         r = ((q - 32) * 5) / 9 + 273.15;
         return true;
     },
     u"TeplotaKF",
     {},
     Choice {Category::Teplota, 2}},
    {u"TeplotaKF", u"K", u"°F", u"QEM - Teplota K=>°F",
     [](double q, double &r, double &mezivysledek) {
         const double celsius = q - 273.15;
         // The subtraction is checked on its own, before anything is assigned.
         if (faultRaised())
             return false;
         mezivysledek = celsius;
         r = (mezivysledek * 9) / 5 + 32;
         return true;
     },
     // Reached from here the title carries a degree sign before the K, unlike the title
     // that choosing the mode in the settings window writes.
     u"TeplotaFK", u"QEM - Teplota °F=>°K", std::nullopt},
    {u"RychlostKMM",
     u"km/h",
     u"m/s",
     u"QEM - Rychlost km/h=>m/s",
     [](double q, double &r, double &) {
         r = q / 3.6;
         return true;
     },
     u"RychlostMKM",
     {},
     Choice {Category::Rychlost, 0}},
    {u"RychlostMKM",
     u"m/s",
     u"km/h",
     u"QEM - Rychlost m/s=>km/h",
     [](double q, double &r, double &) {
         r = q * 3.6;
         return true;
     },
     u"RychlostKMM",
     {},
     std::nullopt},
    {u"RychlostMPKM",
     u"mph",
     u"km/h",
     u"QEM - Rychlost mph=>km/h",
     [](double q, double &r, double &) {
         r = q * 1.60934;
         return true;
     },
     u"RychlostKMMP",
     {},
     Choice {Category::Rychlost, 1}},
    {u"RychlostKMMP",
     u"km/h",
     u"mph",
     u"QEM - Rychlost km/h=>mph",
     [](double q, double &r, double &) {
         r = std::pow(1.60934, -1.0) * q;
         return true;
     },
     u"RychlostMPKM",
     {},
     std::nullopt},
    {u"RychlostZVUK",
     u"Násobek",
     u"Výsledek m/s",
     u"QEM - Rychlost zvuku",
     [](double q, double &r, double &) {
         r = q * 331.46;
         return true;
     },
     {},
     {},
     Choice {Category::Rychlost, 2}},
};

} // namespace

std::span<const Mode> modes()
{
    return Table;
}

const Mode *findMode(QStringView code)
{
    for (const Mode &mode : Table) {
        if (mode.code == code)
            return &mode;
    }
    return nullptr;
}

bool compute(QStringView code, double q, double &result, double &mezivysledek)
{
    const Mode *mode = findMode(code);
    if (!mode)
        return true;
    std::feclearexcept(FaultFlags);
    // result is written through a reference before the flags are read, so the whole
    // formula has been evaluated by the time they are tested.
    return mode->formula(q, result, mezivysledek) && !faultRaised();
}

std::optional<TitledMode> reverse(QStringView code)
{
    const Mode *mode = findMode(code);
    if (!mode || mode->reverse.isEmpty())
        return std::nullopt;
    const Mode *target = findMode(mode->reverse);
    return TitledMode {target, mode->reverseTitle.isEmpty() ? target->title : mode->reverseTitle};
}

std::optional<TitledMode> select(Choice choice)
{
    for (const Mode &mode : Table) {
        if (mode.choice && mode.choice->category == choice.category
            && mode.choice->pair == choice.pair)
            return TitledMode {&mode, mode.title};
    }
    return std::nullopt;
}

} // namespace Zerudazer
