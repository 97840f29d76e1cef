/*
 * Drives a stepper from a worker thread, waiting without the message-manager lock and polling with
 * it.
 */
#include "devices/core/tasks/TaskRunner.h"
#include <juce_events/juce_events.h>

namespace Lumenstation
{

void TaskRunner::runPollLoop (juce::Thread& thread, TaskStepper& stepper, const std::function<void()>& afterPoll)
{
    while (! thread.threadShouldExit())
    {
        thread.wait (stepper.getPollInterval());

        const juce::MessageManagerLock lock (&thread);
        if (! lock.lockWasGained())
            return;

        const bool goesOn = stepper.pollAt (juce::Time::getMillisecondCounterHiRes());
        // Runs after the last poll too, with the lock still held, so the final progress is
        // reported.
        afterPoll();

        if (! goesOn)
            return;
    }
}

} // namespace Lumenstation
