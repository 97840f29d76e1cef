#include "FrameworkWithX.h"
#include "ProcessWindowTie.h"

namespace Lumenstation
{

ProcessWindowTie::ProcessWindowTie (int processId, juce::uint64 ownerWindowId)
    : pid (processId), ownerId (ownerWindowId)
{
}

juce::uint64 ProcessWindowTie::windowIdOf (juce::Component* window)
{
    auto* peer = window != nullptr && window->isOnDesktop() ? window->getPeer() : nullptr;
    return peer != nullptr ? (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
    /** The other process's windows can go between a look at the tree and a look at a window;
        the server's error for that is expected and not the framework's to report. */
    int ignoreError (::Display*, XErrorEvent*) { return 0; }

    /** One 32-bit value of the window's property, if it has one of that type. */
    std::optional<unsigned long> cardinal (::Display* display, ::Window window, Atom property, Atom type)
    {
        auto* x = juce::X11Symbols::getInstance();
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> value;
        if (x->xGetWindowProperty (display, window, property, 0, 1, False, type, &actualType, &format,
                                   &count, &after, &data) == Success
            && actualType == type && format == 32 && count == 1 && data != nullptr)
            value = *reinterpret_cast<unsigned long*> (data);
        if (data != nullptr)
            x->xFree (data);
        return value;
    }
}
#endif

void ProcessWindowTie::poll()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || ownerId == 0 || pid <= 0)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x->xSync (display, False);
    const auto previous = x->xSetErrorHandler (ignoreError);

    const auto pidAtom = x->xInternAtom (display, "_NET_WM_PID", False);
    auto owner = (::Window) ownerId;

    // The process's windows are children of the root, or, where a window manager frames them,
    // children of its frames (a level or two further down).
    std::function<void (::Window, int)> visit = [&] (::Window parent, int depth)
    {
        ::Window root = 0, parentOfParent = 0, * children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
            return;

        for (unsigned int i = 0; i < count; ++i)
        {
            const auto window = children[i];
            if (window == owner)
                continue;
            const auto windowPid = cardinal (display, window, pidAtom, XA_CARDINAL);
            if (! windowPid.has_value())
            {
                if (depth < 3)
                    visit (window, depth + 1);
                continue;
            }
            if ((int) *windowPid != pid || ! seen.insert (window).second)
                continue;

            XWindowAttributes attributes {};
            const auto transient = cardinal (display, window, XA_WM_TRANSIENT_FOR, XA_WINDOW);
            if (transient.has_value() || x->xGetWindowAttributes (display, window, &attributes) == 0
                || attributes.override_redirect)
                continue;
            x->xChangeProperty (display, window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*> (&owner), 1);
            tied.push_back (window);
        }
        if (children != nullptr)
            x->xFree (children);
    };
    visit (x->xDefaultRootWindow (display), 1);

    x->xSync (display, False);
    x->xSetErrorHandler (previous);
   #endif
}

void ProcessWindowTie::bringToFront()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || tied.empty())
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x->xSync (display, False);
    const auto previous = x->xSetErrorHandler (ignoreError);

    const auto root = x->xDefaultRootWindow (display);
    const auto managed = cardinal (display, root, x->xInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW).has_value();
    const auto activeAtom = x->xInternAtom (display, "_NET_ACTIVE_WINDOW", False);
    for (const auto window : tied)
    {
        if (managed)
        {
            // Source 2: the request comes from the user (a click), which a manager does not take
            // for a program stealing the focus.
            XEvent event {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = activeAtom;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 2;
            event.xclient.data.l[1] = CurrentTime;
            event.xclient.data.l[2] = (long) ownerId;
            x->xSendEvent (display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
        else
        {
            XWindowAttributes attributes {};
            if (x->xGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
            {
                x->xMapRaised (display, window);
                x->xSetInputFocus (display, window, RevertToParent, CurrentTime);
            }
        }
    }

    x->xSync (display, False);
    x->xSetErrorHandler (previous);
   #endif
}

} // namespace Lumenstation
