/*
 * Gives the versioned workers their common poll loop, built on the device status. A derived step
 * sends a request and moves the status to a waiting value; later polls then skip step until the
 * status returns. The loop itself cannot tell an answer from a time-out, so the step must ask
 * through answered or takeModeAnswer.
 */
#include "VersionedStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

VersionedStepper::VersionedStepper (AppEnvironment& s, Device& d, int status, int pollMs)
    : sender (s), device (d), workStatus (status), pollInterval (pollMs)
{
}

bool VersionedStepper::poll()
{
    if (finished)
        return false;

    const int status = device.getStatus();
    if (status == workStatus)
    {
        // The wait is over (answered, or given up by the device manager): the next request's
        // waiting polls are counted afresh.
        resendCounter = 0;
        step();
    }
    else if (status == DeviceStatus::WAITING_ANSWER_OR_CONTINUE && resendAfter > 0 && hasKeptRequest
             && ++resendCounter >= resendAfter)
        send (keptRequest, "Resend Request");

    return ! finished;
}

void VersionedStepper::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

void VersionedStepper::request (const juce::MidiMessage& message, const juce::String& description, int answerKey,
                                int waitingStatus)
{
    // The key is named before the message goes out, so even a quick answer finds it.
    if (answers != nullptr)
        answers->expect (answerKey);
    keepRequest (message);
    send (message, description);
    device.setStatus (waitingStatus);
}

void VersionedStepper::askMode (const juce::MidiMessage& modeRequest, const juce::String& description, int waitingStatus)
{
    // 0xff means no reply yet; a value left from an earlier question would otherwise pass as the
    // new answer.
    answer = 0xff;
    request (modeRequest, description, modeAnswerKey, waitingStatus);
    asked = true;
}

int VersionedStepper::takeModeAnswer()
{
    asked = false;
    const auto reply = answer.load();

    if (reply != 0xff)
    {
        // Only misses in a row count, so any reply restores all three tries.
        tries = 3;
        return reply;
    }

    if (--tries <= 0)
    {
        device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
        finish();
    }
    return -1;
}

void VersionedStepper::send (const juce::MidiMessage& message, const juce::String& description)
{
    sender.sendToMidiOutputs (message, description);
}

} // namespace Lumenstation
