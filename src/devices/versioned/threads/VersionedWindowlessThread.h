/*
 * Runs a VersionedStepper on a plain juce::Thread: launch() starts the thread, and run() polls the
 * stepper until it has finished or the thread is told to exit.
 */
#pragma once

#include "VersionedTask.h"

namespace Lumenstation
{

/** The same worker without a window, for systems without a display. */
class VersionedWindowlessThread : public juce::Thread,
                                  public VersionedTask
{
public:
    VersionedWindowlessThread (const juce::String& name, std::unique_ptr<VersionedStepper> stepper);
    ~VersionedWindowlessThread() override;

    void launch() override                             { startThread(); }
    void stop (int timeoutMs) override                 { stopThread (timeoutMs); }
    bool isRunning() const override                    { return isThreadRunning(); }
    VersionedStepper& getStepper() noexcept override   { return *stepper; }

    void run() override;

private:
    // run() uses this on the worker thread, so the thread has to end before the stepper is
    // destroyed.
    std::unique_ptr<VersionedStepper> stepper;

    JUCE_DECLARE_NON_COPYABLE (VersionedWindowlessThread)
};

} // namespace Lumenstation
