/*
 * Keeps one held time shared by the whole file, with -1 for none; each switch saves it, replaces
 * it and puts it back, so nested switches must end in reverse order.
 */
#include "PageRequestClock.h"
#include <juce_events/juce_events.h>

namespace Lumenstation
{

namespace
{
    constexpr juce::int64 notHeld = -1;
    juce::int64 heldTime = notHeld;
}

juce::int64 PageRequestClock::now()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return heldTime != notHeld ? heldTime : juce::Time::currentTimeMillis();
}

PageRequestClock::Switch::Switch() : outer (heldTime)
{
    JUCE_ASSERT_MESSAGE_THREAD
    heldTime = juce::Time::currentTimeMillis();
}

PageRequestClock::Switch::~Switch()
{
    heldTime = outer;
}

} // namespace Lumenstation
