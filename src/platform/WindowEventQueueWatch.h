#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** Makes sure that window events which the X library has already read reach
    the program's windows.

    The message loop reads the X connection only when data arrives on it, and
    then takes every event the library holds. But the library also reads
    events whenever it waits for the answer to a request, and keeps them in its
    own queue: the framework waits so when it destroys a window (a closed popup,
    box or file chooser) and when it checks whether its last picture has been
    drawn. The expose events that ask the windows below a closed window to
    paint that area again arrive at just such a time; they would then wait in
    the queue until the next event (a pointer movement, say), and the closed
    window's picture would stay on screen.

    So a timer looks at the library's queue; when events wait there, it sends
    the program a message of its own through the server, and its arrival makes
    the loop take them. The message goes to a small input-only window of ours
    that the framework knows nothing of, so nothing handles it.

    Does nothing where there is no X display. */
class WindowEventQueueWatch : private juce::Timer
{
public:
    WindowEventQueueWatch();
    ~WindowEventQueueWatch() override;

    /** Wakes the message loop if events wait in the library's queue; true if
        it did. The timer calls it; tests may call it directly. */
    bool wakeIfEventsWait();

    /** Has the framework handle now, through its own dispatch and in the order
        the server sent them, every event that the X server has sent the program
        up to this call: those the library holds and those still on the way (a
        round trip to the server brings them in).

        The loop takes a window's events and runs the timers in no set order, so
        something a timer or a signal does may come before the server's notice
        of a change that the server had already made (a window its user resized
        just before): called first, it sees the windows as the server shows them.
        On the message thread; does nothing where there is no X display. */
    static void takeEventsSentSoFar();

private:
    void timerCallback() override;

    unsigned long wakeWindow = 0;        // an X window id; 0 without a display
    unsigned long wakeMessageType = 0;   // the message's X atom

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowEventQueueWatch)
};

} // namespace Lumenstation
