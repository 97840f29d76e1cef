// The content of a ".fw" firmware file, read from a file as the transfer reads it: size-checked,
// unscrambled and cut into its SysEx messages.

#include "FuzzSupport.h"
#include "devices/core/bootloader/BootloaderFamily.h"
#include "devices/fennick/FennickFirmware.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    const auto file = fuzz::scratchFolder().getChildFile ("firmware.fw");
    if (! file.replaceWithData (data, size))
        return 0;

    std::vector<juce::MidiMessage> messages;
    FennickFirmwareFile::loadFirmwareMessages (file, messages, BootloaderFamilies::fennick().emptyFirmwareFile);
    for (const auto& message : messages)
        if (message.getRawDataSize() < 2 || message.getRawData()[0] != 0xf0)
            __builtin_trap();
    return 0;
}
