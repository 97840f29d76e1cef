#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The time, in milliseconds, that a device reads when it is asked for a page. The device
    manager's page switch asks for the page to show twice in a row, and a device may take a
    quick second request as the user opening the page. Within a switch the clock stands at the
    time the switch began, so that both requests read one time however long the steps between
    them take (a busy machine can put them tens of milliseconds apart); elsewhere it is the wall
    clock. Message thread only. */
class PageRequestClock
{
public:
    static juce::int64 now();

    /** Holds the clock at the current wall-clock time for its lifetime: a page switch. A switch
        begun inside another one (while a question of the first runs the message loop) holds its
        own time, and the outer one's comes back after it. */
    class Switch
    {
    public:
        Switch();
        ~Switch();

    private:
        juce::int64 outer;

        JUCE_DECLARE_NON_COPYABLE (Switch)
    };
};

} // namespace Lumenstation
