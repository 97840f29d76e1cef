// The X headers come with the framework's module header only when asked for
// before its first inclusion, so this file includes nothing before it.
#if defined (__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "DesktopWindows.h"

namespace Lumenstation
{

void showInFront (juce::Component& window)
{
    window.setVisible (true);

    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;

   #if JUCE_LINUX || JUCE_BSD
    // Mapping a window keeps its place in the stacking order, which for a window
    // made before the main window is behind it. XMapRaised on a mapped window
    // raises it; under a window manager the request goes to the manager.
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        juce::X11Symbols::getInstance()->xMapRaised (display, (::Window) peer->getNativeHandle());
        juce::X11Symbols::getInstance()->xFlush (display);
    }
   #endif

    // Under a window manager: raise and activate through it.
    window.toFront (true);
}

void markPositionAsChosen (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;

   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;

    // The hints the framework writes with new bounds: position and size chosen by the program,
    // in the display's pixels.
    const auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer->getBounds());

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    auto* symbols = juce::X11Symbols::getInstance();

    if (auto* hints = symbols->xAllocSizeHints())
    {
        hints->flags = USSize | USPosition;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = bounds.getWidth();
        hints->height = bounds.getHeight();
        symbols->xSetWMNormalHints (display, (::Window) peer->getNativeHandle(), hints);
        symbols->xFree (hints);
    }
   #endif
}

} // namespace Lumenstation
