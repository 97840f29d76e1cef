#include "FrameworkWithX.h"
#include "DisplayConnection.h"
#include "FrameworkEvents.h"

#include <cstdlib>

namespace Lumenstation
{

const char* displayName()
{
    const auto* name = std::getenv ("DISPLAY");
    return name != nullptr && *name != 0 ? name : ":0.0";
}

void connectToDisplay()
{
   #if JUCE_LINUX || JUCE_BSD
    // The framework loads the X library's functions as it connects; loading them again then
    // changes nothing.
    auto* symbols = juce::X11Symbols::getInstance();
    if (juce::XWindowSystem::getInstanceWithoutCreating() == nullptr && symbols->loadAllSymbols())
    {
        // Before any other call to the X library, as the framework does on connecting.
        symbols->xInitThreads();

        if (auto* display = symbols->xOpenDisplay (displayName()))
        {
            for (auto* atom : { "WM_STATE", "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW" })
                symbols->xInternAtom (display, atom, False);

            // The framework connects while this connection is still open: a server whose last
            // client leaves resets itself and forgets the names made. The symbols are asked for
            // again, as a framework that failed to connect has dropped them.
            juce::XWindowSystem::getInstance();
            juce::X11Symbols::getInstance()->xCloseDisplay (display);
            watchFrameworkEvents();
        }
    }
   #endif

    juce::Desktop::getInstance();
}

} // namespace Lumenstation
