#include "FrameworkWithX.h"
#include "DisplayConnection.h"
#include "FrameworkEvents.h"

#include <cstdlib>

namespace Lumenstation
{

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

        // The display the framework connects to.
        juce::String name (std::getenv ("DISPLAY"));
        if (name.isEmpty())
            name = ":0.0";

        if (auto* display = symbols->xOpenDisplay (name.toRawUTF8()))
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
