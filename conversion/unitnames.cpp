#include "unitnames.h"

#include <utility>

namespace Zerudazer {

namespace {

// Every unit label the mode table shows around the main window's boxes.
constexpr std::pair<QStringView, QStringView> Units[] = {
    {u"°C", u"ve stupních Celsia"},
    {u"°F", u"ve stupních Fahrenheita"},
    {u"K", u"v kelvinech"},
    {u"km/h", u"v kilometrech za hodinu"},
    {u"m/s", u"v metrech za sekundu"},
    {u"mph", u"v mílích za hodinu"},
    {u"Násobek", u"v násobcích rychlosti zvuku"},
    {u"Výsledek m/s", u"v metrech za sekundu"},
};

} // namespace

QStringView unitInWords(QStringView label)
{
    for (const auto &[unit, words] : Units) {
        if (unit == label)
            return words;
    }
    return label;
}

} // namespace Zerudazer
