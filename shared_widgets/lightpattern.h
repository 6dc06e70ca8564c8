#pragma once

#include "light.h"

#include <array>
#include <span>

namespace Zerudazer {

// Switches one of the four lights; light -1 marks an unused slot.
struct LightAction
{
    int light = -1;
    bool lit = false;
};

// When the counter reaches citac: the actions in order, then possibly the counter back to 0.
struct LightRule
{
    float citac;
    std::array<LightAction, 2> actions;
    bool reset = false;
};

// A window's running pattern: its step table, whose rules are tested in order.
using LightPattern = std::span<const LightRule>;

// The patterns of the main, settings and About windows; each window names its own.
LightPattern mainWindowLights();
LightPattern settingsWindowLights();
LightPattern aboutWindowLights();

// One step of a pattern: counts the tick in citac and applies the rules that match.
void advance(float &citac, const Lights &lights, LightPattern pattern);

} // namespace Zerudazer
