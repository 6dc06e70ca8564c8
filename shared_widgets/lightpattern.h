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

using LightTable = std::span<const LightRule>;

// The running patterns of the main, settings and About windows.
LightTable mainWindowLights();
LightTable settingsWindowLights();
LightTable aboutWindowLights();

// One step of a window's pattern: counts the tick and applies the rules that match.
void advance(float &citac, const Lights &lights, LightTable table);

// The steps of the main, settings and About windows, handed to each as it is made.
void advanceMainWindow(float &citac, const Lights &lights);
void advanceSettingsWindow(float &citac, const Lights &lights);
void advanceAboutWindow(float &citac, const Lights &lights);

} // namespace Zerudazer
