#include "MerrowDevice.h"
#include "MerrowDeviceImpV010800.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

MerrowDevice::MerrowDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity())
{
}

VersionedIdentity MerrowDevice::makeIdentity()
{
    return { "MERROW", ".merrow", deviceMakerText + " MERROW", "pid_1291", -1, true };
}

void MerrowDevice::startFirmwareUpdate (const juce::File& firmware)
{
    if (imp != nullptr)
        imp->startFirmwareUpdate (firmware.getFullPathName());
}

} // namespace Lumenstation
