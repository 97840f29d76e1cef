/*
 * Holds the constant data that turns the shared bootloader device into one of a given family. Each
 * function builds its entry on the first call and returns the same object from then on, so callers
 * may keep the reference. Entries are filled by position, in the field order of BootloaderFamily;
 * neighbouring fields often share a type, so a swapped pair can still compile.
 */
#include "BootloaderFamily.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation::BootloaderFamilies
{

namespace
{
    using Bytes = std::vector<juce::uint8>;
    using A = BootloaderFamily::Answers;

    // F0 00 20 32 00 01 <tag> 7F 00 F7: the product-info request of the families with the
    // six-byte header.
    Bytes longRequest (juce::uint8 tag) { return { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x7f, 0x00, 0xf7 }; }
    // Answer bodies are counted without the leading F0, so these bytes fill positions 0 to 5.
    // Position 6 lies between the header and the command and is not part of the comparison data.
    Bytes longHeader (juce::uint8 tag)  { return { 0x00, 0x20, 0x32, 0x00, 0x01, tag }; }

    // The command sits at body byte 7, so an answer needs 8 bytes before it is read.
    constexpr int longMinimum = 8;
}

const BootloaderFamily& brisel()
{
    // The response time-out comes before the first-response one: 15000 ms, then 5000 ms here. The
    // true after the answer kind lets a bare block answer release the next block.
    static const BootloaderFamily f { "Brisel", "BriselBootloaderDevice", "BriselBootloaderDeviceImpl",
        "BriselBoot", "Brisel", "BriselBoot", "pid_12E1", ".brisel", "*.bin",
        "firmware update", "firmware update", 2, "brisel", 15000, 5000,
        longRequest (0x6d), longHeader (0x6d), -1, 7, longMinimum, 14, 0x00, A::brisel, true,
        &briselFirmwarePath, "**.bin;", false, EmptyFirmwareFile::sent };
    return f;
}

const BootloaderFamily& quenta()
{
    // The header is one byte shorter than the long one and its position 3 is a wildcard, so 00 20
    // 32 7F 64 matches as well as 00 20 32 00 64. With the command at 5 and its value at 6, an
    // answer needs 7 bytes. This is the only entry that asks for bootloader mode when an update
    // starts.
    static const BootloaderFamily f { "Quenta", "QuentaDeviceBootloader", "QuentaBootloaderDeviceImpl",
        "Dalvester Quenta", "", "Dalvester Quenta", "pid_12ce", ".quenta", "*.bin",
        "", "", 2, "quenta", 5000, 5000,
        Bytes { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x00, 0xf7 }, Bytes { 0x00, 0x20, 0x32, 0x00, 0x64 }, 3,
        5, 7, 12, 0x00, A::quenta, false,
        &quentaFirmwarePath, "*.bin", true, EmptyFirmwareFile::refused };
    return f;
}

const BootloaderFamily& fennick()
{
    // The request is written out because it has 00 00 after the tag where longRequest would put 7F
    // 00; the answer header is still the common one.
    static const BootloaderFamily f { "Fennick", "FennickBootloaderDevice", "FennickBootloaderDeviceImpl",
        "Fennick", "", "FENNICK", "pid_1292", ".fennick", "*.fw",
        "firmware update", "firmware update", 2, "fennick", 5000, 5000,
        Bytes { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x00, 0xf7 }, longHeader (0x42), -1,
        7, longMinimum, 14, 0x00, A::fennick, false,
        &fennickFirmwarePath, "*.fw", false, EmptyFirmwareFile::refused };
    return f;
}

const BootloaderFamily& halvo()
{
    // Only the getPage log text is given, so getPageNameLog keeps its null default.
    static const BootloaderFamily f { "Halvo", "HalvoBootloaderDevice", "HalvoBootloaderDeviceImpV010400",
        "HALVO", "", "HALVO", "pid_128e", ".halvo", "*.bin",
        "", "", 2, "halvo", 30000, 30000,
        longRequest (0x40), longHeader (0x40), -1, 7, longMinimum, 14, 0x00, A::halvo, false,
        &halvoFirmwarePath, "*.bin", false, EmptyFirmwareFile::refused,
        "HalvoDeviceBootloader::getPage" };
    return f;
}

const BootloaderFamily& merrow()
{
    // Here the first response is allowed longer than later ones, 90000 ms against 30000 ms.
    static const BootloaderFamily f { "Merrow", "MerrowBootloaderDevice", "MerrowBootloaderDeviceImpV010800",
        "MERROW_BOOTLOADER", "", "Dalvester MERROW", "pid_1290", ".merrow", "*.bin",
        "firmware update", "", 2, "merrow", 30000, 90000,
        longRequest (0x41), longHeader (0x41), -1, 7, longMinimum, 14, 0x00, A::merrow, false,
        &merrowFirmwarePath, "*.bin", false, EmptyFirmwareFile::refused,
        "MerrowBootloaderDevice::getPage", "Creating MerrowBootloaderDevice Page idx = " };
    return f;
}

const BootloaderFamily& castel()
{
    // The product-info answer differs from the other families' in its command, 09 instead of 00,
    // and has a 12-byte body. The request is also one byte longer than longRequest's.
    static const BootloaderFamily f { "Castel", "CastelBootloaderDevice", "CastelBootloaderDeviceImpl",
        "Castel", "", "VARLOWE Castel", "pid_12DA", ".castel", "*.syx",
        "firmware update", "firmware update", 1, "castel", 5000, 5000,
        Bytes { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x08, 0x00, 0xf7 }, longHeader (0x6b), -1,
        7, longMinimum, 12, 0x09, A::castel, false,
        &castelFirmwarePath, "*.syx;", false, EmptyFirmwareFile::refused };
    return f;
}

const BootloaderFamily& ystrel()
{
    // Shares the Brisel's answer rules, including the bare block answer, and likewise lets an
    // empty file be sent.
    static const BootloaderFamily f { "Ystrel", "YstrelBootloaderDevice", "YstrelBootloaderDeviceImpl",
        "YSTREL", "", "YSTREL", "pid_1299", ".ystrel", "*.bin",
        "firmware update", "NoName", 2, "ystrel", 5000, 5000,
        longRequest (0x45), longHeader (0x45), -1, 7, longMinimum, 14, 0x00, A::ystrel, true,
        &ystrelFirmwarePath, "*.bin", false, EmptyFirmwareFile::sent };
    return f;
}

} // namespace Lumenstation::BootloaderFamilies
