#include "MerrowDevice.h"
#include "MerrowDeviceImpV010800.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

MerrowDevice::MerrowDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity(), true)
{
}

FamilyIdentity MerrowDevice::makeIdentity()
{
    return { "MERROW", "MERROW", deviceMakerText + " MERROW", "pid_1291", ".merrow", -1 };
}

void MerrowDevice::startFirmwareUpdate (const juce::File& firmware)
{
    if (imp != nullptr)
        imp->startFirmwareUpdate (firmware.getFullPathName());
}

} // namespace Lumenstation
