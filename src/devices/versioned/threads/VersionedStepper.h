#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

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

    /** The value of a bootloader-status reply, written by the reply parser before it hands the
        status back. */
    void setAnswer (juce::uint8 value) noexcept { answer = value; }

    bool isFinished() const noexcept        { return finished; }
    double getProgress() const noexcept     { return progress; }
    juce::String getStatusText() const      { return statusText; }
    int getPollInterval() const noexcept    { return pollInterval; }

protected:
    virtual void step() = 0;

    void send (const juce::MidiMessage& message, const juce::String& description);
    void finish() noexcept { finished = true; }

    /** Asks which mode the device runs in: clears the answer, sends the bootloader-status
        request and sets the status the answer will release. */
    void askMode (const juce::MidiMessage& request, const juce::String& description, int waitingStatus);

    /** Once the status came back (by an answer or the device manager's time-out): the answer, or
        -1 when none came; the third unanswered question in a row sets DEVICE_NOT_RESPONDING (17)
        and ends the task. */
    int takeModeAnswer();

    /** Whether a mode question waits for its answer. */
    bool asked = false;

    AppEnvironment& sender;
    Device& device;
    double progress = 0.0;
    juce::String statusText;

private:
    const int workStatus;
    const int pollInterval;
    bool finished = false;
    std::atomic<juce::uint8> answer { 0xff };
    int tries = 3;

    JUCE_DECLARE_NON_COPYABLE (VersionedStepper)
};

} // namespace Lumenstation
