/*
 * Sets up the Merrow's facade with its bootloader identity and passes firmware updates on to the
 * implementation.
 */
#include "MerrowDevice.h"
#include "MerrowDeviceImpV010800.h"
#include "devices/core/bootloader/BootloaderFamily.h"

namespace Lumenstation
{

MerrowDevice::MerrowDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity(), true)
{
}

FamilyIdentity MerrowDevice::makeIdentity()
{
    return FamilyIdentity::of (MerrowDeviceImpV010800::descriptor(), -1).withBootloader (BootloaderFamilies::merrow());
}

// Hands over the file's full path and, unlike the base version, sets no device status itself.
void MerrowDevice::startFirmwareUpdate (const juce::File& firmware)
{
    if (imp != nullptr)
        imp->startFirmwareUpdate (firmware.getFullPathName());
}

} // namespace Lumenstation
