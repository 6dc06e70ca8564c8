#pragma once

#include "light.h"
#include "lightpattern.h"
#include "windowtimer.h"

namespace Zerudazer {

// What a window with running lights keeps besides its widget: its timer, its four lights, the
// running pattern it names (see lightpattern.h) and that pattern's counter Citac. The window
// places the lights in m_lights as its layout makes them, and its tick advances them.
class LitWindow
{
public:
    float Citac = 0;

protected:
    template<typename Window>
    LitWindow(Window *window, int interval, void (Window::*tick)(), LightPattern pattern)
        : m_pattern(pattern)
        , Timer1(window, interval, tick)
    { }

    void advanceLights() { advance(Citac, m_lights, m_pattern); }

    // All four lit, as the window opens again; the counter goes on where it stopped.
    void relight()
    {
        for (Light *light : m_lights)
            light->setLit(true);
    }

    Lights m_lights {};

private:
    LightPattern m_pattern;
    WindowTimer Timer1;
};

} // namespace Zerudazer
