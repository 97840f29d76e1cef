#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace LumenTest
{

/** How long a test waits in real time for what it expects before it fails: only a hang takes
    that long, since a busy machine can leave a thread or a process unrun for seconds. */
constexpr int hangMs = 60000;

/** Runs the message loop until the condition holds. False only when it still did not hold after
    timeoutMs of real time: the hang bound, unless a test waits for something it knows ends sooner
    whatever the machine's speed. Whoever waits checks the result, so a wait that ran out fails
    the test where it ran out. */
[[nodiscard]] inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = hangMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

/** Runs the message loop until everything posted to it so far has been handled: what this thread
    posted, and what other threads posted before they were known to be done, is handed over however
    slow the machine is, where a run of the loop for a set time may end first. It waits for no
    timer. */
inline void handOverPostedMessages()
{
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    while (! *handled)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

} // namespace LumenTest
