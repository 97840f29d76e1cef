// The content of a ".fw" firmware file, read from a file as the transfer reads it: size-checked,
// unscrambled, cut into its SysEx messages and checked (loadSysExFirmwareFile, splitSysExFile).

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

    // Whatever the file, what the transfer would send is MIDI: complete messages with data bytes
    // only between F0 and F7.
    std::vector<juce::MidiMessage> messages;
    FennickFirmwareFile::loadFirmwareMessages (file, messages, BootloaderFamilies::fennick().emptyFirmwareFile);
    for (const auto& message : messages)
    {
        const auto* raw = message.getRawData();
        const auto size = message.getRawDataSize();
        if (size < 2 || raw[0] != 0xf0 || raw[size - 1] != 0xf7)
            __builtin_trap();
        for (int i = 1; i + 1 < size; ++i)
            if (raw[i] >= 0x80)
                __builtin_trap();
    }
    return 0;
}
