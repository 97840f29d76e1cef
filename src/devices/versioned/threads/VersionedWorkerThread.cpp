#include "VersionedWorkerThread.h"

namespace Lumenstation
{

VersionedWorkerThread::VersionedWorkerThread (const juce::String& windowTitle, bool hasCancelButton,
                                              std::unique_ptr<VersionedStepper> s)
    : juce::ThreadWithProgressWindow (windowTitle, true, hasCancelButton, windowStopMs),
      stepper (std::move (s))
{
    jassert (stepper != nullptr);
}

VersionedWorkerThread::~VersionedWorkerThread()
{
    stop (destructorStopMs);
}

void VersionedWorkerThread::launch()
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        launchThread();
    else
        startThread();
}

void VersionedWorkerThread::stop (int timeoutMs)
{
    stopThread (timeoutMs);
}

void VersionedWorkerThread::run()
{
    setProgress (stepper->getProgress());

    while (! threadShouldExit())
    {
        wait (stepper->getPollInterval());

        const juce::MessageManagerLock lock (this);
        if (! lock.lockWasGained())
            return;

        const bool goesOn = stepper->poll();
        setProgress (stepper->getProgress());
        setStatusMessage (stepper->getStatusText());

        if (! goesOn)
            return;
    }
}

void VersionedWorkerThread::threadComplete (bool userPressedCancel)
{
    if (userPressedCancel)
        stepper->cancelled();
}

} // namespace Lumenstation
