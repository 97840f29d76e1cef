#include "FrameworkWithX.h"
#include "WindowEventQueueWatch.h"

#if JUCE_LINUX || JUCE_BSD
 // The framework's own handler of its X connection (the one its message loop calls when the
 // connection has data), which it offers for hosts that run the loop themselves.
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace Lumenstation
{

namespace
{
    // Often enough that a closed window's picture goes before the eye notices;
    // a look at the queue costs no call to the server.
    constexpr int checkIntervalMs = 40;

   #if JUCE_LINUX || JUCE_BSD
    ::Display* getDisplay()
    {
        return juce::XWindowSystem::getInstance()->getDisplay();
    }
   #endif
}

WindowEventQueueWatch::WindowEventQueueWatch()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = getDisplay();
    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    const auto root = x->xRootWindow (display, x->xDefaultScreen (display));
    XSetWindowAttributes attributes {};
    wakeWindow = x->xCreateWindow (display, root, -1, -1, 1, 1, 0, 0, InputOnly, nullptr, 0, &attributes);
    wakeMessageType = x->xInternAtom (display, "LUMEN_WAKE", False);
    x->xFlush (display);

    if (wakeWindow != 0)
        startTimer (checkIntervalMs);
   #endif
}

WindowEventQueueWatch::~WindowEventQueueWatch()
{
    stopTimer();

   #if JUCE_LINUX || JUCE_BSD
    if (wakeWindow != 0)
        if (auto* display = getDisplay())
        {
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            juce::X11Symbols::getInstance()->xDestroyWindow (display, (::Window) wakeWindow);
            juce::X11Symbols::getInstance()->xFlush (display);
        }
   #endif
}

bool WindowEventQueueWatch::wakeIfEventsWait()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = getDisplay();
    if (wakeWindow == 0 || display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;

    if (x->xEventsQueued (display, QueuedAlready) == 0)
        return false;

    // With an empty event mask the server hands the message to the window's
    // creator: this program.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) wakeWindow;
    wake.xclient.message_type = (Atom) wakeMessageType;
    wake.xclient.format = 32;
    x->xSendEvent (display, (::Window) wakeWindow, False, NoEventMask, &wake);
    x->xFlush (display);
    return true;
   #else
    return false;
   #endif
}

void WindowEventQueueWatch::takeEventsSentSoFar()
{
    JUCE_ASSERT_MESSAGE_THREAD

   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    int connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        // The server answers only after everything it sent before: then the library holds it all.
        x->xSync (display, False);
        connection = x->xConnectionNumber (display);
    }

    // The handler takes every event the library holds, in order, and hands each to its window.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
   #endif
}

void WindowEventQueueWatch::timerCallback()
{
    wakeIfEventsWait();
}

} // namespace Lumenstation
