#include "BriselBootloaderRequest.h"
#include "BriselProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

bool BriselBootloaderRequest::poll()
{
    if (pass++ % 5 == 0)
        sender.sendToMidiOutputs (briselBootloaderModeRequest(), "RequestBrisel  BootLoader Mode");
    return true;
}

void BriselBootloaderRequest::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

} // namespace Lumenstation
