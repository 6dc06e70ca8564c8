#pragma once

#include "light.h"
#include "windowtimer.h"

namespace Zerudazer {

// What a window with running lights keeps besides its widget: its timer, its four lights and
// the counter Citac of its running pattern, the step that the main window hands it (see
// LightStep). The window places the lights in m_lights as its layout makes them, and its tick
// advances them.
class LitWindow
{
public:
    float Citac = 0;

protected:
    template<typename Window>
    LitWindow(Window *window, int interval, void (Window::*tick)(), LightStep advanceLights)
        : m_advanceLights(advanceLights)
        , Timer1(window, interval, tick)
    { }

    void advanceLights() { m_advanceLights(Citac, m_lights); }

    // All four lit, as the window opens again; the counter goes on where it stopped.
    void relight()
    {
        for (Light *light : m_lights)
            light->setLit(true);
    }

    Lights m_lights {};

private:
    LightStep m_advanceLights;
    WindowTimer Timer1;
};

} // namespace Zerudazer
