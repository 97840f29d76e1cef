#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** The body of one worker thread of the versioned family, one poll at a time.

    The thread around it waits the poll interval, takes the message-manager lock and calls poll();
    tests call poll() directly, without a thread or a window. A step is done only while the device
    is in the status the stepper works in; the reply parsers and the device manager hand control
    back through that status. */
class VersionedStepper
{
public:
    VersionedStepper (AppEnvironment& sender, Device& device, int workStatus, int pollIntervalMs);
    virtual ~VersionedStepper() = default;

    /** Does one step when the device is in the work status. Returns false once the task ended. */
    bool poll();

    /** Called when the user cancelled the task: status OPERATION_CANCELLED (15). */
    virtual void cancelled();

    bool isFinished() const noexcept        { return finished; }
    double getProgress() const noexcept     { return progress; }
    juce::String getStatusText() const      { return statusText; }
    int getPollInterval() const noexcept    { return pollInterval; }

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
    const int pollInterval;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE (VersionedStepper)
};

} // namespace Lumenstation
