/*
 * Chooses between the two worker threads and holds the poll loop they share. create() hands the
 * stepper to a thread with a progress window where a display is found, otherwise to a plain one.
 * Either run() then enters runPollLoop(), which waits, takes the message manager lock, polls the
 * stepper and calls afterPoll, until the stepper is done or the thread is told to exit.
 */
#include "VersionedWorkerThread.h"
#include "VersionedWindowlessThread.h"

namespace Lumenstation
{

namespace
{
    bool hasDisplay()
    {
       #if JUCE_LINUX || JUCE_BSD
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
            || juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isNotEmpty();
       #else
        return true;
       #endif
    }
}

std::unique_ptr<VersionedTask> VersionedTask::create (const juce::String& windowTitle, bool hasCancelButton,
                                                      std::unique_ptr<VersionedStepper> stepper)
{
    if (hasDisplay())
        return std::make_unique<VersionedWorkerThread> (windowTitle, hasCancelButton, std::move (stepper));

    return std::make_unique<VersionedWindowlessThread> (windowTitle, std::move (stepper));
}

void VersionedTask::runPollLoop (juce::Thread& thread, VersionedStepper& stepper, const std::function<void()>& afterPoll)
{
    while (! thread.threadShouldExit())
    {
        thread.wait (stepper.getPollInterval());

        // Held for the poll and afterPoll and released at the end of each turn, so the message
        // thread can run during the wait. Given the thread, the attempt ends when that thread is
        // told to exit, so a message thread waiting in stopThread() is not deadlocked.
        const juce::MessageManagerLock lock (&thread);
        if (! lock.lockWasGained())
            return;

        const bool goesOn = stepper.poll();
        afterPoll();

        if (! goesOn)
            return;
    }
}

//==============================================================================
VersionedWorkerThread::VersionedWorkerThread (const juce::String& windowTitle, bool hasCancelButton,
                                              std::unique_ptr<VersionedStepper> s)
    : juce::ThreadWithProgressWindow (windowTitle, true, hasCancelButton, windowStopMs),
      stepper (std::move (s))
{
}

// run() uses the stepper, a member that is destroyed before the base classes are, so the thread is
// stopped here first.
VersionedWorkerThread::~VersionedWorkerThread()
{
    stopThread (destructorStopMs);
}

void VersionedWorkerThread::run()
{
    // The first poll comes only after a wait, so the bar takes the stepper's progress beforehand.
    setProgress (stepper->getProgress());
    runPollLoop (*this, *stepper, [this]
    {
        setProgress (stepper->getProgress());
        setStatusMessage (stepper->getStatusText());
    });
}

// JUCE calls this on the message thread after the worker has ended, so cancelled() needs no lock
// against a poll.
void VersionedWorkerThread::threadComplete (bool userPressedCancel)
{
    if (userPressedCancel)
        stepper->cancelled();
}

//==============================================================================
VersionedWindowlessThread::VersionedWindowlessThread (const juce::String& name, std::unique_ptr<VersionedStepper> s)
    : juce::Thread (name), stepper (std::move (s))
{
}

VersionedWindowlessThread::~VersionedWindowlessThread()
{
    stopThread (destructorStopMs);
}

void VersionedWindowlessThread::run()
{
    runPollLoop (*this, *stepper, [] {});
}

} // namespace Lumenstation
