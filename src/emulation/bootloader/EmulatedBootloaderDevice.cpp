#include "EmulatedBootloaderDevice.h"

namespace Lumenstation
{

namespace
{
    // The family prefix 00 20 32 00 01 <tag> 7F before the command, blocks of up to 512 bytes
    // carrying exactly the file's bytes, 7-bit packed with the top bit of byte k in bit k of each
    // group's lead byte.
    EmulatedFamily sequencer (const char* name, uint8_t tag, const char* port, const char* productId,
                              int firmwareVersion)
    {
        EmulatedFamily f;
        f.name = name;
        f.headerBytes = { 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x7f };
        f.bitOrder = SevenBitOrder::lowFirst;
        f.blockSize = 512;
        f.exactBlocks = true;
        f.portName = port;
        f.productId = productId;
        f.firmwareVersion = firmwareVersion;
        return f;
    }
}

EmulatedFamily EmulatedBootloaderDevice::halvo()  { return sequencer ("HalvoBootloader", 0x40, "HALVO", "128E", 0x010400); }
EmulatedFamily EmulatedBootloaderDevice::merrow() { return sequencer ("MerrowBootloader", 0x41, "Dalvester MERROW", "1290", 0x010800); }

EmulatedBootloaderDevice::EmulatedBootloaderDevice (const EmulatedFamily& bootloader, int unit)
    : FamilyEmulatedDevice (bootloader, unit)
{
    setVersions (1, bootloader.firmwareVersion);
    setBootloaderModeInPlace (true);
}

} // namespace Lumenstation
