#pragma once

#include "VersionedStepper.h"
#include <functional>
#include <memory>

namespace Lumenstation
{

/** A running worker of the versioned family: a thread that runs its stepper in the shared poll
    loop, with a progress window where the system has a display. Owners delete it; deleting it
    stops the thread, waiting at most 2000 ms. */
class VersionedTask
{
public:
    static constexpr int destructorStopMs = 2000;
    static constexpr int windowStopMs = 10000;

    virtual ~VersionedTask() = default;

    /** Starts the thread (and shows the window modally, without blocking). */
    virtual void launch() = 0;
    /** Asks the thread to exit and waits up to the bound; the framework kills it after that. */
    virtual void stop (int timeoutMs) = 0;
    virtual bool isRunning() const = 0;
    virtual VersionedStepper& getStepper() noexcept = 0;

    /** A task with a progress window (title, Cancel button) where a display exists, else a plain
        thread with the same loop. */
    static std::unique_ptr<VersionedTask> create (const juce::String& windowTitle, bool hasCancelButton,
                                                  std::unique_ptr<VersionedStepper> stepper);

    /** The poll loop every worker shares: wait the poll interval (an exit request ends the wait),
        take the message-manager lock (give up when refused), poll the stepper, report, repeat
        until the stepper ends or the thread is asked to exit. */
    static void runPollLoop (juce::Thread& thread, VersionedStepper& stepper,
                             const std::function<void()>& afterPoll);
};

} // namespace Lumenstation
