#include "lightpattern.h"

namespace Zerudazer {

namespace {

constexpr LightAction dark(int light)
{
    return {light, false};
}

constexpr LightAction lit(int light)
{
    return {light, true};
}

// Main window: Shape5..Shape8 are lights 0..3; the dark spot runs from right to left.
constexpr LightRule MainWindow[] = {
    {5, {dark(3)}},          {15, {lit(3), dark(2)}}, {25, {lit(2), dark(1)}},
    {35, {lit(1), dark(0)}}, {45, {lit(0)}, true},
};

// Settings window: Shape1..Shape4 are lights 0..3; the dark spot runs from left to right.
constexpr LightRule SettingsWindow[] = {
    {5, {dark(0)}},          {15, {lit(0), dark(1)}}, {25, {lit(1), dark(2)}},
    {35, {lit(2), dark(3)}}, {45, {lit(3)}, true},
};

// About window: the outer pair Shape1, Shape2 goes dark together, then the inner pair.
constexpr LightRule AboutWindow[] = {
    {5, {dark(0), dark(1)}},
    {15, {lit(0), lit(1)}},
    {20, {dark(2), dark(3)}},
    {30, {lit(2), lit(3)}, true},
};

} // namespace

LightPattern mainWindowLights()
{
    return MainWindow;
}

LightPattern settingsWindowLights()
{
    return SettingsWindow;
}

LightPattern aboutWindowLights()
{
    return AboutWindow;
}

void advance(float &citac, const Lights &lights, LightPattern pattern)
{
    citac += 1;
    for (const LightRule &rule : pattern) {
        if (citac != rule.citac)
            continue;
        for (const LightAction &action : rule.actions) {
            if (action.light >= 0)
                lights[action.light]->setLit(action.lit);
        }
        if (rule.reset)
            citac = 0;
    }
}

} // namespace Zerudazer
