#include "YstrelBootloaderThread.h"
#include "YstrelProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

const juce::String YstrelBootloaderThread::title ("Ystrel Bootloader Mode...");

bool YstrelBootloaderThread::poll()
{
    if (polls++ % pollsPerRequest == 0)
        sender.sendToMidiOutputs (YstrelProtocol::ystrelBootloaderRequest(), "Request Bootloader Mode");
    return true;
}

void YstrelBootloaderThread::cancelled()
{
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

} // namespace Lumenstation
