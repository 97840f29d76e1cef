#pragma once

#include "devices/fennick/FennickFirmware.h"
#include "emulation/FamilyEmulatedDevice.h"
#include "emulation/brisel/EmulatedBrisel.h"
#include "emulation/castel/EmulatedCastel.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "emulation/ystrel/EmulatedYstrel.h"

#include <juce_core/juce_core.h>
#include <algorithm>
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

/** Firmware messages (three by default) of a family whose firmware file is a run of SysEx
    messages. */
inline Bytes sysExFirmware (juce::uint8 tag, int count = 3)
{
    Bytes file;
    for (juce::uint8 m = 0; m < count; ++m)
    {
        const Bytes message { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x00, 0x10, m, 0x11, 0x22, 0xf7 };
        file.insert (file.end(), message.begin(), message.end());
    }
    return file;
}

/** The families that take the file as it is (block-wise transfers). */
inline Bytes rawFile()      { return randomBytes (700); }
inline Bytes castelFileOf (int messages)  { return sysExFirmware (0x6b, messages); }
inline Bytes castelFile()                 { return castelFileOf (3); }
/** The Fennick's messages as its bootloader takes them; its file holds them scrambled. */
inline Bytes fennickPlainOf (int messages) { return sysExFirmware (0x42, messages); }
inline Bytes fennickPlain()               { return fennickPlainOf (3); }

inline Bytes fennickFileOf (int messages)
{
    auto scrambled = fennickPlainOf (messages);
    FennickFirmwareFile::applyKey (scrambled.data(), scrambled.size());
    return scrambled;
}
inline Bytes fennickFile()                { return fennickFileOf (3); }

/** What each family's emulated device holds after an update: the image it put together, or the
    Castel's firmware messages one after the other. */
inline Bytes blockImage (EmulatedDevice& d)   { return dynamic_cast<FamilyEmulatedDevice&> (d).getFirmwareImage(); }
inline Bytes quentaImage (EmulatedDevice& d)  { return dynamic_cast<EmulatedQuenta&> (d).getFirmwareImage(); }
inline Bytes briselImage (EmulatedDevice& d)  { return dynamic_cast<EmulatedBrisel&> (d).getImage(); }
inline Bytes ystrelImage (EmulatedDevice& d)  { return dynamic_cast<EmulatedYstrel&> (d).getFirmwareImage(); }
inline Bytes fennickImage (EmulatedDevice& d) { return dynamic_cast<EmulatedFennick&> (d).getFirmwareImage(); }

inline Bytes castelMessages (EmulatedDevice& d)
{
    Bytes all;
    for (auto& m : dynamic_cast<EmulatedCastel&> (d).getFirmwareMessages())
        all.insert (all.end(), m.getRawData(), m.getRawData() + m.getRawDataSize());
    return all;
}

/** Whether the device holds the file: block-wise images are filled up with zeros to whole blocks. */
inline bool holdsFile (const Bytes& written, const Bytes& file)
{
    return written.size() >= file.size() && std::equal (file.begin(), file.end(), written.begin())
        && std::all_of (written.begin() + (long) file.size(), written.end(), [] (auto b) { return b == 0; });
}
} // namespace Lumenstation::test::FamilyFirmwareFiles
