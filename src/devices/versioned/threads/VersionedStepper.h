#pragma once

#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/AwaitedAnswer.h"
#include "devices/core/tasks/TaskStepper.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** The body of one worker thread of the versioned family, one poll at a time.

    The implementation's task runner polls it (on a thread that waits the poll interval and takes
    the message-manager lock, or by hand in a test). A step is done only while the device
    is in the status the stepper works in; the reply parsers and the device manager hand control
    back through that status. */
class VersionedStepper : public TaskStepper
{
public:
    VersionedStepper (AppEnvironment& sender, Device& device, int workStatus, int pollIntervalMs);
    ~VersionedStepper() override = default;

    /** Does one step when the device is in the work status. While the device is waiting for an
        answer (WAITING_ANSWER_OR_CONTINUE) it counts the poll instead and, once the count reached
        the resend threshold, sends the kept request again ("Resend Request"), in every such poll
        from then on. The count belongs to one wait: it starts afresh whenever the wait ends.
        Returns false once the task ended. */
    bool poll() override;

    /** The key under which the bootloader-status request awaits its answer (command 74). */
    static constexpr int modeAnswerKey = 0x1074;

    /** Called when the user cancelled the task: status OPERATION_CANCELLED (15). */
    void cancelled() override;

    /** The value of a bootloader-status reply, written by the reply parser before it hands the
        status back. */
    void setAnswer (juce::uint8 value) noexcept { answer = value; }

    bool isFinished() const noexcept        { return finished; }
    double getProgress() const override         { return progress; }
    juce::String getStatusText() const override { return statusText; }
    int getPollInterval() const override        { return pollInterval; }

protected:
    virtual void step() = 0;

    void send (const juce::MidiMessage& message, const juce::String& description);
    void finish() noexcept { finished = true; }

    /** Where the implementation's parser takes the answers this stepper's requests await (null:
        none is named, so only the device manager's time-out ends a wait of 5 or 6). It outlives
        the stepper. */
    void setAwaitedAnswer (AwaitedAnswer* toUse) noexcept { answers = toUse; }

    /** Sends a request whose answer is awaited under this key: names the key, keeps the request
        for sending again, sends it and sets the waiting status, which only that answer (or the
        device manager's time-out) ends. */
    void request (const juce::MidiMessage& message, const juce::String& description, int answerKey,
                  int waitingStatus = DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    /** Once the status came back: whether it was the last request's own answer that came. */
    bool answered() const noexcept { return answers != nullptr && answers->wasAnswered(); }

    /** Asks which mode the device runs in: clears the answer, sends the bootloader-status
        request (awaited under modeAnswerKey) and sets the status the answer will release. */
    void askMode (const juce::MidiMessage& request, const juce::String& description, int waitingStatus);

    /** Once the status came back (by an answer or the device manager's time-out): the answer, or
        -1 when none came; the third unanswered question in a row sets DEVICE_NOT_RESPONDING (17)
        and ends the task. */
    int takeModeAnswer();

    /** A request lost on its way gets no answer: from the polls-th poll spent waiting on, the
        kept request goes out again (0: never). */
    void setResendAfter (int polls) noexcept { resendAfter = polls; }
    /** The request that awaits its answer, for sending again. */
    void keepRequest (const juce::MidiMessage& request) { keptRequest = request; hasKeptRequest = true; }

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
    int resendAfter = 0, resendCounter = 0;
    juce::MidiMessage keptRequest;
    bool hasKeptRequest = false;
    AwaitedAnswer* answers = nullptr;

    JUCE_DECLARE_NON_COPYABLE (VersionedStepper)
};

} // namespace Lumenstation
