#pragma once

#include "devices/fennick/FennickFirmware.h"

#include <juce_core/juce_core.h>
#include <vector>

/** Firmware files as each family's transfer takes them, for tests that write them through the
    program. */
namespace Lumenstation::test::FamilyFirmwareFiles
{
using Bytes = std::vector<juce::uint8>;

/** Bytes of a random run seeded by its size. */
inline Bytes randomBytes (int size)
{
    Bytes data ((size_t) size);
    juce::Random random (size);
    for (auto& b : data)
        b = (juce::uint8) random.nextInt (256);
    return data;
}

/** Three firmware messages of a family whose firmware file is a run of SysEx messages. */
inline Bytes sysExFirmware (juce::uint8 tag)
{
    Bytes file;
    for (juce::uint8 m = 0; m < 3; ++m)
    {
        const Bytes message { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x00, 0x10, m, 0x11, 0x22, 0xf7 };
        file.insert (file.end(), message.begin(), message.end());
    }
    return file;
}

/** The families that take the file as it is (block-wise transfers). */
inline Bytes rawFile()      { return randomBytes (700); }
inline Bytes castelFile()   { return sysExFirmware (0x6b); }
/** The Fennick's messages as its bootloader takes them; its file holds them scrambled. */
inline Bytes fennickPlain() { return sysExFirmware (0x42); }

inline Bytes fennickFile()
{
    auto scrambled = fennickPlain();
    FennickFirmwareFile::applyKey (scrambled.data(), scrambled.size());
    return scrambled;
}
} // namespace Lumenstation::test::FamilyFirmwareFiles
