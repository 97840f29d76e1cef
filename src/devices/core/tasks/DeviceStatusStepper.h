#pragma once

#include "devices/core/tasks/TaskStepper.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The body of a worker task that hands over through the device status, one poll every 100 ms:
    it acts only while the device status is its working status, so the reply parser and the
    device manager's timer hand control back through the status. A family's sync, bootloader
    request or firmware transfer derives from it and does one step in step(). */
class DeviceStatusStepper : public TaskStepper
{
public:
    static constexpr int pollIntervalMs = 100;

    DeviceStatusStepper (AppEnvironment& sender, Device& device, int workStatus);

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

    JUCE_DECLARE_NON_COPYABLE (DeviceStatusStepper)
};

} // namespace Lumenstation
