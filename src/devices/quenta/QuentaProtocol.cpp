/*
 * Builds the messages sent to the device and takes its answers apart. The named builders choose a
 * command and one of three payload shapes; each shape prepares its bytes and hands them to
 * makeMessage(), which adds header and command and keeps the data bytes to seven bits. In the
 * other direction read() parses with the frame held in descriptor(). The packing functions limit
 * the length and leave the work to SysExSevenBit, low bit first.
 */
#include "QuentaProtocol.h"

namespace Lumenstation
{

namespace
{
    juce::MidiMessage makeMessage (juce::uint8 command, const juce::uint8* payload, int n)
    {
        juce::uint8 body[SysExFrame::maxBodySize];
        std::copy (std::begin (QuentaProtocol::header), std::end (QuentaProtocol::header), body);
        body[QuentaProtocol::headerSize] = command;
        // The body must also hold the header and the command, so a longer payload is cut, and a
        // negative n counts as 0.
        n = juce::jlimit (0, SysExFrame::maxBodySize - QuentaProtocol::headerSize - 1, n);
        // A byte with its top bit set would be a status byte inside the SysEx, so the bit is
        // dropped: 0x92 goes out as 0x12.
        for (int i = 0; i < n; ++i)
            body[QuentaProtocol::headerSize + 1 + i] = (juce::uint8) (payload[i] & 0x7f);
        return juce::MidiMessage::createSysExMessage (body, QuentaProtocol::headerSize + 1 + n);
    }

    juce::MidiMessage request (juce::uint8 command) { return quentaSysExMessage (command, 0, true); }
}

const FamilyDescriptor& QuentaProtocol::descriptor()
{
    // Built on the first call and kept for the run, so the references handed out stay valid. Its
    // header bytes must match QuentaProtocol::header, which the builders use, or read() would not
    // recognise messages of the same form.
    static const FamilyDescriptor d {
        "Dalvester Quenta", "QuentaDeviceImpl", "Dalvester Quenta", usbIdPattern, ".quenta",
        SysExFrame ({ 0x00, 0x20, 0x32, 0x7f, 0x64 }, false, SevenBitOrder::lowFirst).ignoringHeaderByte (3),
        firmwareBlockSize, {}
    };
    return d;
}

const SysExFrame& QuentaProtocol::frame()
{
    return descriptor().frame;
}

QuentaProtocol::Reply QuentaProtocol::read (const juce::MidiMessage& message) noexcept
{
    const auto parsed = frame().parse (message);
    // A command without payload is turned down too: 00 20 32 7F 64 04 between F0 and F7 gives an
    // invalid Reply, while one more byte, 0B, gives command 04 and size 1.
    if (! parsed || parsed.payloadSize < 1)
        return {};

    Reply r;
    r.valid = true;
    r.command = (juce::uint8) parsed.command;
    r.data = parsed.payload;
    r.size = parsed.payloadSize;
    return r;
}

//==============================================================================
int quentaPackedSize (int n) noexcept
{
    return SysExSevenBit::packedSize (juce::jlimit (0, 65535, n));
}

int quentaPack7Bit (const juce::uint8* in, juce::uint8* out, int n) noexcept
{
    return SysExSevenBit::pack (SevenBitOrder::lowFirst, in, out, juce::jlimit (0, 65535, n));
}

int quentaUnpack7Bit (const juce::uint8* in, int n, juce::uint8* out, int capacity) noexcept
{
    // Longer input is cut to its first 255 bytes, not refused.
    return SysExSevenBit::unpack (SevenBitOrder::lowFirst, in, juce::jlimit (0, 255, n), out, capacity);
}

juce::MidiMessage quentaSysExMessage (juce::uint8 command, int value, bool withoutValue)
{
    // makeMessage() then drops bit 7 as well, so a value of 200 (0xC8) is sent as 0x48.
    const juce::uint8 v = (juce::uint8) (value & 0xff);
    return makeMessage (command, &v, withoutValue ? 0 : 1);
}

juce::MidiMessage quentaDataMessage (juce::uint8 command, const juce::uint8* bytes, int n)
{
    juce::uint8 payload[SysExFrame::maxBodySize] {};
    // Keeps one place more than makeMessage() needs, for the closing 00 byte, which would
    // otherwise be written past the payload or cut off. Input bytes of 0x80 and above lose their
    // top bit in this shape; the packed shape preserves it.
    n = juce::jlimit (0, SysExFrame::maxBodySize - QuentaProtocol::headerSize - 2, n);
    std::copy (bytes, bytes + n, payload);
    payload[n] = 0x00;
    return makeMessage (command, payload, n + 1);
}

juce::MidiMessage quentaPackedMessage (juce::uint8 command, const juce::uint8* bytes, int n)
{
    // A payload that would not fit the body is cut to the whole bytes that fit.
    constexpr int room = SysExFrame::maxBodySize - QuentaProtocol::headerSize - 1;
    n = juce::jmax (0, n);
    // Shortening the input, not the packed result, keeps the last group whole, with a lead byte
    // that matches its bytes.
    while (n > 0 && quentaPackedSize (n) > room)
        --n;

    juce::uint8 packed[room] {};
    const int size = quentaPack7Bit (bytes, packed, n);
    return makeMessage (command, packed, size);
}

juce::MidiMessage quentaProductInfoRequest()          { return request (QuentaProtocol::productInfo); }
juce::MidiMessage quentaFirmwareStartMessage (const juce::uint8* b, int n) { return quentaPackedMessage (QuentaProtocol::firmwareStart, b, n); }
juce::MidiMessage quentaFirmwareDataMessage (const juce::uint8* b, int n)  { return quentaPackedMessage (QuentaProtocol::firmwareData, b, n); }
juce::MidiMessage quentaFirmwareEndMessage (const juce::uint8* b, int n)   { return quentaPackedMessage (QuentaProtocol::firmwareEnd, b, n); }

juce::MidiMessage quentaFirmwareSizeMessage (juce::uint32 length)
{
    // Most significant byte first. A length of 0x0001F280 gives 00 01 F2 80, packed as 0C 00 01 72
    // 00: bits 2 and 3 of the lead byte carry the top bits of F2 and 80.
    const juce::uint8 bytes[] { (juce::uint8) (length >> 24), (juce::uint8) (length >> 16),
                                (juce::uint8) (length >> 8), (juce::uint8) length };
    return quentaPackedMessage (QuentaProtocol::firmwareSize, bytes, 4);
}

juce::MidiMessage quentaFirmwareDoneMessage()         { return request (QuentaProtocol::firmwareDone); }
juce::MidiMessage quentaExportGlobalDataRequest()     { return request (QuentaProtocol::exportGlobalData); }
juce::MidiMessage quentaExportCurrentPresetRequest()  { return request (QuentaProtocol::exportCurrentPreset); }
juce::MidiMessage quentaExportCurrentPageRequest()    { return request (QuentaProtocol::exportCurrentPage); }
juce::MidiMessage quentaExportAllPresetsRequest()     { return request (QuentaProtocol::exportAllPresets); }
juce::MidiMessage quentaTrellonModeMessage()          { return request (QuentaProtocol::trellonMode); }
juce::MidiMessage quentaControllerModeMessage()       { return request (QuentaProtocol::controllerMode); }
juce::MidiMessage quentaEraseGlobalMessage()          { return request (QuentaProtocol::eraseGlobal); }
juce::MidiMessage quentaEraseAllPagesMessage()        { return request (QuentaProtocol::eraseAllPages); }
juce::MidiMessage quentaEraseAllPresetsMessage()      { return request (QuentaProtocol::eraseAllPresets); }
juce::MidiMessage quentaTrellonPlayStateMessage()     { return request (QuentaProtocol::trellonPlayState); }
// Unlike the requests around it, this one carries a value byte, 00.
juce::MidiMessage quentaCommand72Message()            { return quentaSysExMessage (QuentaProtocol::command72, 0, false); }
juce::MidiMessage quentaBootloaderStatusRequest()     { return request (QuentaProtocol::bootloaderStatus); }
juce::MidiMessage quentaBootloaderModeRequest()       { return request (QuentaProtocol::bootloaderMode); }

juce::MidiMessage quentaFactoryResetMessage()
{
    // The payload is the guard followed by the closing byte of the data shape: 46 52 53 00.
    return quentaDataMessage (QuentaProtocol::factoryReset, QuentaProtocol::factoryResetGuard, 3);
}

} // namespace Lumenstation
