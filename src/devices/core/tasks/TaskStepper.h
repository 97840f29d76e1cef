#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The body of one piece of worker-thread work (a sync, a firmware transfer, a bootloader
    request), one poll at a time. A TaskRunner decides where the polls happen: on a thread with a
    progress window, on a plain thread, or by hand in a test. */
class TaskStepper
{
public:
    virtual ~TaskStepper() = default;

    /** Does one step at clockMs, the time of the runner's clock, which nowMs() gives throughout
        the step. Returns false once the work has ended. */
    bool pollAt (double clockMs)
    {
        const juce::ScopedValueSetter<double> at (pollTimeMs, clockMs);
        return poll();
    }

    /** Does one step. Returns false once the work has ended. Polled straight, not through
        pollAt, the step reads real time. */
    virtual bool poll() = 0;
    /** Called when the user cancelled the work. */
    virtual void cancelled() = 0;

    virtual double getProgress() const = 0;
    virtual juce::String getStatusText() const = 0;
    /** How long the runner waits before each poll. */
    virtual int getPollInterval() const = 0;

protected:
    /** The time of the step under way, in milliseconds, on the runner's clock: the program's
        runners poll at real time, a test's runner at the time of its own clock. Every time-out
        and pause of the work counts on it, so that a test which moves its clock by hand decides
        when one runs out, however long a busy machine takes over the steps. */
    double nowMs() const
    {
        return pollTimeMs >= 0 ? pollTimeMs : juce::Time::getMillisecondCounterHiRes();
    }

private:
    double pollTimeMs = -1;   // the time pollAt gave, while its step runs
};

} // namespace Lumenstation
