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

    /** Does one step. Returns false once the work has ended. */
    virtual bool poll() = 0;
    /** Called when the user cancelled the work. */
    virtual void cancelled() = 0;

    virtual double getProgress() const = 0;
    virtual juce::String getStatusText() const = 0;
    /** How long the runner waits before each poll. */
    virtual int getPollInterval() const = 0;
};

} // namespace Lumenstation
