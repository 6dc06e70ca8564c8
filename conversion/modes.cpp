#include "modes.h"

#include <cfenv>
#include <cmath>
#include <iterator>

namespace Zerudazer {

namespace {

constexpr int FaultFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

bool faultRaised()
{
    return std::fetestexcept(FaultFlags) != 0;
}

// The units the modes label their boxes with.
constexpr Unit Celsius {u"°C", u"ve stupních Celsia"};
constexpr Unit Fahrenheit {u"°F", u"ve stupních Fahrenheita"};
constexpr Unit Kelvin {u"K", u"v kelvinech"};
constexpr Unit KilometresPerHour {u"km/h", u"v kilometrech za hodinu"};
constexpr Unit MetresPerSecond {u"m/s", u"v metrech za sekundu"};
constexpr Unit MilesPerHour {u"mph", u"v mílích za hodinu"};
constexpr Unit SpeedsOfSound {u"Násobek", u"v násobcích rychlosti zvuku"};
constexpr Unit MetresPerSecondResult {u"Výsledek m/s", u"v metrech za sekundu"};

// Each formula keeps the order of operations it is known by, so that every result is
// rounded exactly as that order rounds it.
constexpr Mode Table[] = {
    {ModeId::TeplotaCF, u"TeplotaCF", Celsius, Fahrenheit, u"QEM - Teplota °C=>°F",
     [](double q, double &r, double &) {
         r = (q * 9) / 5 + 32;
         return true;
     },
     Reversal {ModeId::TeplotaFC}, Choice {Category::Teplota, 0}},
    {ModeId::TeplotaFC, u"TeplotaFC", Fahrenheit, Celsius, u"QEM - Teplota °F=>°C",
     [](double q, double &r, double &) {
         r = ((q - 32) * 5) / 9;
         return true;
     },
     Reversal {ModeId::TeplotaCF}, std::nullopt},
    {ModeId::TeplotaCK, u"TeplotaCK", Celsius, Kelvin, u"QEM - Teplota °C=>K",
     [](double q, double &r, double &) {
         r = q + 273.15;
         return true;
     },
     Reversal {ModeId::TeplotaKC}, Choice {Category::Teplota, 1}},
    {ModeId::TeplotaKC, u"TeplotaKC", Kelvin, Celsius, u"QEM - Teplota K=>°C",
     [](double q, double &r, double &) {
         r = q - 273.15;
         return true;
     },
     Reversal {ModeId::TeplotaCK}, std::nullopt},
    {ModeId::TeplotaFK, u"TeplotaFK", Fahrenheit, Kelvin, u"QEM - Teplota °F=>K",
     [](double q, double &r, double &) {
         r = ((q - 32) * 5) / 9 + 273.15;
         return true;
     },
     Reversal {ModeId::TeplotaKF}, Choice {Category::Teplota, 2}},
    {ModeId::TeplotaKF, u"TeplotaKF", Kelvin, Fahrenheit, u"QEM - Teplota K=>°F",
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
     Reversal {ModeId::TeplotaFK, u"QEM - Teplota °F=>°K"}, std::nullopt},
    {ModeId::RychlostKMM, u"RychlostKMM", KilometresPerHour, MetresPerSecond,
     u"QEM - Rychlost km/h=>m/s",
     [](double q, double &r, double &) {
         r = q / 3.6;
         return true;
     },
     Reversal {ModeId::RychlostMKM}, Choice {Category::Rychlost, 0}},
    {ModeId::RychlostMKM, u"RychlostMKM", MetresPerSecond, KilometresPerHour,
     u"QEM - Rychlost m/s=>km/h",
     [](double q, double &r, double &) {
         r = q * 3.6;
         return true;
     },
     Reversal {ModeId::RychlostKMM}, std::nullopt},
    {ModeId::RychlostMPKM, u"RychlostMPKM", MilesPerHour, KilometresPerHour,
     u"QEM - Rychlost mph=>km/h",
     [](double q, double &r, double &) {
         r = q * 1.60934;
         return true;
     },
     Reversal {ModeId::RychlostKMMP}, Choice {Category::Rychlost, 1}},
    {ModeId::RychlostKMMP, u"RychlostKMMP", KilometresPerHour, MilesPerHour,
     u"QEM - Rychlost km/h=>mph",
     [](double q, double &r, double &) {
         r = std::pow(1.60934, -1.0) * q;
         return true;
     },
     Reversal {ModeId::RychlostMPKM}, std::nullopt},
    {ModeId::RychlostZVUK, u"RychlostZVUK", SpeedsOfSound, MetresPerSecondResult,
     u"QEM - Rychlost zvuku",
     [](double q, double &r, double &) {
         r = q * 331.46;
         return true;
     },
     std::nullopt, Choice {Category::Rychlost, 2}},
};

// The table is indexed by ModeId: each mode has its row, in the place its id names.
constexpr bool indexedById()
{
    for (std::size_t i = 0; i < std::size(Table); ++i) {
        if (Table[i].id != ModeId(i))
            return false;
    }
    return std::size(Table) == std::size_t(ModeId::RychlostZVUK) + 1;
}
static_assert(indexedById(), "every ModeId has its row, in the order of ModeId");

} // namespace

std::span<const Mode> modes()
{
    return Table;
}

bool compute(const Mode &mode, double q, double &result, double &mezivysledek)
{
    std::feclearexcept(FaultFlags);
    // result is written through a reference before the flags are read, so the whole
    // formula has been evaluated by the time they are tested.
    return mode.formula(q, result, mezivysledek) && !faultRaised();
}

std::optional<TitledMode> reverse(const Mode &mode)
{
    if (!mode.reverse)
        return std::nullopt;
    const Mode &target = Table[std::size_t(mode.reverse->to)];
    return TitledMode {&target, mode.reverse->title.isEmpty() ? target.title : mode.reverse->title};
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
