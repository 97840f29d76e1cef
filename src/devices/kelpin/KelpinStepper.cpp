/*
 * Ties a task's work to the device status: each poll runs step() only while the status equals
 * workStatus, and finished is read afterwards, so a step that finishes ends the task in that same
 * poll.
 */
#include "KelpinStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

KelpinStepper::KelpinStepper (AppEnvironment& s, Device& d, int status)
    : sender (s), device (d), workStatus (status)
{
}

bool KelpinStepper::poll()
{
    if (! finished && device.getStatus() == workStatus)
        step();
    return ! finished;
}

void KelpinStepper::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
    finished = true;
}

void KelpinStepper::send (const juce::MidiMessage& message, const juce::String& description)
{
    sender.sendToMidiOutputs (message, description);
}

} // namespace Lumenstation
