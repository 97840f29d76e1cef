#pragma once

#include "VersionedStepper.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace Lumenstation
{

/** A worker thread of the versioned family with its progress window: it runs its stepper in the
    shared poll loop (wait, take the message-manager lock, one step, release) until the stepper
    ends, the thread is asked to exit or the lock is refused. Owners delete it; the destructor
    stops the thread, waiting at most 2000 ms. */
class VersionedWorkerThread : public juce::ThreadWithProgressWindow
{
public:
    static constexpr int destructorStopMs = 2000;
    static constexpr int windowStopMs = 10000;

    VersionedWorkerThread (const juce::String& windowTitle, bool hasCancelButton,
                           std::unique_ptr<VersionedStepper> stepper);
    ~VersionedWorkerThread() override;

    /** Starts the thread and shows the window modally without blocking. Where the system has no
        display the thread runs without a window. */
    void launch();

    /** Asks the thread to exit and waits up to the bound; the framework kills it after that. */
    void stop (int timeoutMs);

    VersionedStepper& getStepper() noexcept { return *stepper; }

    void run() override;
    void threadComplete (bool userPressedCancel) override;

private:
    std::unique_ptr<VersionedStepper> stepper;

    JUCE_DECLARE_NON_COPYABLE (VersionedWorkerThread)
};

} // namespace Lumenstation
