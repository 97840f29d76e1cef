#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Lumenstation
{

/** Takes the system's requests to end the program, SIGTERM (a log-out, a service manager, `kill`)
    and SIGINT (Ctrl+C in the terminal it was started from), as the Quit command: the program
    then quits as from File > Quit, open boxes closed and settings and window places stored,
    instead of vanishing with nothing stored.

    The signal handler only notes the signal; the quit is asked for on the message thread, within
    a tenth of a second, modal loops included. A second signal of either kind, once the first has
    been taken, ends the program the system's way: a quit that hangs can still be stopped from the
    terminal. While the watch lives it is the only one; its end puts back the handlers it found. */
class QuitSignalWatch : private juce::Timer
{
public:
    /** Starts watching; onQuitAsked runs on the message thread once, at the first signal. */
    explicit QuitSignalWatch (std::function<void()> onQuitAsked);
    ~QuitSignalWatch() override;

private:
    void timerCallback() override;

    std::function<void()> onQuitAsked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuitSignalWatch)
};

} // namespace Lumenstation
