#include "FrameworkWithX.h"
#include "FrameworkEvents.h"

#include <algorithm>
#include <vector>

namespace Lumenstation
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
    using NextEvent = int (*) (::Display*, XEvent*);
    using Observer = void (*) (const XEvent&);

    NextEvent& frameworkNextEvent()
    {
        static NextEvent next = nullptr;
        return next;
    }

    std::vector<Observer>& observers()
    {
        static std::vector<Observer> all;
        return all;
    }

    /** The framework closes a menu (a temporary window that is modal) at any configure event of
        a window with a title bar that the menu blocks. A manager's notice of the place and size
        the framework already holds for the window (physical pixels on the root window) changes
        nothing else the framework keeps: it is taken from the framework, which ignores an event
        of no window. */
    void keepMenuOverUnchangedNotice (XEvent& event)
    {
        if (event.type != ConfigureNotify || ! event.xconfigure.send_event)
            return;

        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* modalPeer = modal != nullptr ? modal->getPeer() : nullptr;
        if (modalPeer == nullptr || (modalPeer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0)
            return;

        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        {
            auto* peer = juce::ComponentPeer::getPeer (i);
            if ((::Window) peer->getNativeHandle() != event.xconfigure.window)
                continue;

            const auto held = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer->getBounds());
            const juce::Rectangle<int> told (event.xconfigure.x, event.xconfigure.y,
                                             event.xconfigure.width, event.xconfigure.height);
            if ((peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0
                && peer->getComponent().isCurrentlyBlockedByAnotherModalComponent()
                && told == held)
                event.xany.window = None;
            return;
        }
    }

    int passingNextEvent (::Display* display, XEvent* event)
    {
        const auto result = frameworkNextEvent() (display, event);
        for (auto* observer : observers())
            observer (*event);
        keepMenuOverUnchangedNotice (*event);
        return result;
    }
}

void watchFrameworkEvents()
{
    auto* symbols = juce::X11Symbols::getInstance();
    if (symbols->xNextEvent != nullptr && symbols->xNextEvent != &passingNextEvent)
    {
        frameworkNextEvent() = symbols->xNextEvent;
        symbols->xNextEvent = &passingNextEvent;
    }
}

void addFrameworkEventObserver (void (*observer) (const XEvent&))
{
    watchFrameworkEvents();
    if (std::find (observers().begin(), observers().end(), observer) == observers().end())
        observers().push_back (observer);
}
#else
void watchFrameworkEvents() {}
void addFrameworkEventObserver (void (*) (const _XEvent&)) {}
#endif

} // namespace Lumenstation
