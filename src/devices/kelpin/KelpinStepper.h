#pragma once

#include "devices/core/tasks/TaskStepper.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The body of a Kelpin worker task, one poll every 100 ms: it acts only while the device status
    is its working status, so the incoming handler and the device manager's timer hand control
    back through the status. */
class KelpinStepper : public TaskStepper
{
public:
    static constexpr int pollIntervalMs = 100;

    KelpinStepper (AppEnvironment& sender, Device& device, int workStatus);

    bool poll() override;
    /** Cancel: status OPERATION_CANCELLED (15). */
    void cancelled() override;

    bool isFinished() const noexcept             { return finished; }
    double getProgress() const override          { return progress; }
    juce::String getStatusText() const override  { return statusText; }
    int getPollInterval() const override         { return pollIntervalMs; }

protected:
    virtual void step() = 0;
    void send (const juce::MidiMessage& message, const juce::String& description);
    void finish() noexcept { finished = true; }

    AppEnvironment& sender;
    Device& device;
    double progress = 0.0;
    juce::String statusText;

private:
    const int workStatus;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE (KelpinStepper)
};

} // namespace Lumenstation
