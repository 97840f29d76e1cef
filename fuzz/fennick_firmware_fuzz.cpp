// The content of a ".fw" firmware file: unscrambled and cut into its SysEx messages.

#include "FuzzSupport.h"
#include "devices/fennick/FennickFirmware.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::vector<juce::uint8> bytes (data, data + size);
    FennickFirmwareFile::applyKey (bytes.data(), bytes.size());
    for (const auto& message : FennickFirmwareFile::parseMessages (bytes.data(), bytes.size()))
        if (message.getRawDataSize() < 2 || message.getRawData()[0] != 0xf0)
            __builtin_trap();
    return 0;
}
