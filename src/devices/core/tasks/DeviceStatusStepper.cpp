/*
 * Runs a family's step only while the device is in the working status; in any other status a poll
 * just waits, until finish or a cancel ends the task.
 */
#include "DeviceStatusStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

DeviceStatusStepper::DeviceStatusStepper (AppEnvironment& s, Device& d, int status)
    : sender (s), device (d), workStatus (status)
{
}

bool DeviceStatusStepper::poll()
{
    if (! finished && device.getStatus() == workStatus)
        step();
    return ! finished;
}

void DeviceStatusStepper::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
    // Makes the next poll return false, even if the status returns to the working one.
    finished = true;
}

void DeviceStatusStepper::send (const juce::MidiMessage& message, const juce::String& description)
{
    sender.sendToMidiOutputs (message, description);
}

} // namespace Lumenstation
