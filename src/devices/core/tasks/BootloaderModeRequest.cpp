/*
 * Repeats the bootloader request while polled, and turns a cancel into a device status.
 */
#include "BootloaderModeRequest.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

bool BootloaderModeRequest::poll()
{
    // Polls 0, 5, 10 and so on send; the ones between only keep the task alive.
    if (polls++ % pollsPerRequest == 0)
        sender.sendToMidiOutputs (texts.request(), texts.logName);
    return true;
}

void BootloaderRequestStepper::cancelled()
{
    endRequests();
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

} // namespace Lumenstation
