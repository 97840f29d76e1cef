#include "FirmwareTransfer.h"
#include "devices/core/Device.h"

namespace Lumenstation
{

FirmwareTransferStepper::FirmwareTransferStepper (Device& d) : device (d)
{
    device.beginFirmwareTransfer();
}

bool FirmwareTransferStepper::poll()
{
    // The answer to the end block ended the transfer where it arrived.
    if (device.isFirmwareEndAnswered())
        return false;

    return pollTransfer();
}

void FirmwareTransferStepper::acknowledge()
{
    device.acknowledgeFirmwareBlock();
    waitingForAnswer = false;
}

} // namespace Lumenstation
