#pragma once

#include "VersionedTask.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** A worker thread of the versioned family with its progress window (bar, status text and,
    except for firmware transfers, a Cancel button); a thin wrapper around its stepper. */
class VersionedWorkerThread : public juce::ThreadWithProgressWindow,
                              public VersionedTask
{
public:
    VersionedWorkerThread (const juce::String& windowTitle, bool hasCancelButton,
                           std::unique_ptr<VersionedStepper> stepper);
    ~VersionedWorkerThread() override;

    void launch() override                             { launchThread(); }
    void stop (int timeoutMs) override                 { stopThread (timeoutMs); }
    bool isRunning() const override                    { return isThreadRunning(); }
    VersionedStepper& getStepper() noexcept override   { return *stepper; }

    void run() override;
    void threadComplete (bool userPressedCancel) override;

private:
    std::unique_ptr<VersionedStepper> stepper;

    JUCE_DECLARE_NON_COPYABLE (VersionedWorkerThread)
};

} // namespace Lumenstation
