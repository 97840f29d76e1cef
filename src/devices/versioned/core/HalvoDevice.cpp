/*
 * Builds the Halvo's facade with pictures on and a bootloader identity, and picks the device's
 * firmware versions out of passing SysEx messages.
 */
#include "HalvoDevice.h"
#include "HalvoDeviceImpV010400.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/AppEnvironment.h"
#include "devices/versioned/protocol/SevenBitCodec.h"
#include "devices/core/bootloader/BootloaderFamily.h"

namespace Lumenstation
{

HalvoDevice::HalvoDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity(), true)
{
}

FamilyIdentity HalvoDevice::makeIdentity()
{
    return FamilyIdentity::of (HalvoDeviceImpV010400::descriptor(), -1).withBootloader (BootloaderFamilies::halvo());
}

void HalvoDevice::inspectIncoming (const juce::MidiMessage& message)
{
    if (! message.isSysEx() || message.getSysExDataSize() != 14)
        return;

    const auto* d = message.getSysExData();
    const juce::uint8 prefix[] { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40 };

    // The size check above covers these reads: six prefix bytes, d[6] left uncompared, d[7] zero,
    // then two 3-byte versions at 8 and 11, the last ending at byte 13.
    if (std::equal (std::begin (prefix), std::end (prefix), d) && d[7] == 0x00)
        if (auto* sender = imp != nullptr ? imp->getSender() : nullptr)
            sender->setDeviceFirmwareVersion (SevenBitCodec::read24 (d + 8), SevenBitCodec::read24 (d + 11));
}

} // namespace Lumenstation
