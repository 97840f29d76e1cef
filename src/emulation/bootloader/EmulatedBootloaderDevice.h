#pragma once

#include "emulation/FamilyEmulatedDevice.h"

namespace Lumenstation
{

/** A family's device running its bootloader, made from the family data of its bootloader (header,
    bit order, block rules, versions, and the port name and USB id the bootloader shows).

    It answers the product-info request, takes the firmware blocks, reassembles the image and
    acknowledges each block with the block's command and the value 1. After the end block the new
    firmware runs; the emulation keeps the bootloader's ports (a restart under the application's
    identity is not emulated), so the program can ask it for its versions again. The fault switches
    of the emulated devices apply: silent, a block lost or refused (no answer, see
    FamilyEmulatedDevice::setBlockFault), unplugged after a number of messages. */
class EmulatedBootloaderDevice : public FamilyEmulatedDevice
{
public:
    explicit EmulatedBootloaderDevice (const EmulatedFamily& bootloader, int unit = 1);

    /** The bootloaders of the two sequencers. */
    static EmulatedFamily halvo();
    static EmulatedFamily merrow();
};

} // namespace Lumenstation
