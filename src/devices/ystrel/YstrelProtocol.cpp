/*
 * Builds and reads the keyboard's SysEx messages around the one frame held by the descriptor.
 * Short commands pass through makeYstrelMessage to makeYstrelRawMessage, which cuts payload bytes
 * to seven bits, while firmware blocks take makeYstrelPackedMessage so that full bytes can travel.
 * The pack and unpack functions take their bit order from the same frame, which keeps the two
 * directions in agreement.
 */
#include "YstrelProtocol.h"

namespace Lumenstation::YstrelProtocol
{

namespace
{
    const SysExFrame& frame() { return descriptor().frame; }

    juce::MidiMessage slotMessage (juce::uint8 command, int slot)
    {
        // A slot outside the data-byte range is clamped, not wrapped: -1 becomes 0 and 200 becomes
        // 127.
        return makeYstrelMessage (command, (juce::uint8) juce::jlimit (0, 0x7f, slot), false);
    }
}

const FamilyDescriptor& descriptor()
{
    static const FamilyDescriptor d {
        "YSTREL", "YstrelDeviceImpl", "YSTREL", "pid_129A", ".ystrel",
        SysExFrame ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f }, true, SevenBitOrder::lowFirst).ignoringHeaderByte (6),
        firmwareBlockSize, {}
    };
    return d;
}

juce::MidiMessage makeYstrelMessage (juce::uint8 command, juce::uint8 value, bool noValue)
{
    return makeYstrelRawMessage (command, &value, noValue ? 0 : 1);
}

juce::MidiMessage makeYstrelRawMessage (juce::uint8 command, const juce::uint8* bytes, int count)
{
    // Sized for the header, the command and the largest payload; the limit put on count below
    // keeps the copy inside it.
    juce::uint8 body[headerSize + 1 + maxRawPayload] {};
    const int length = frame().format (body, command, 0, true);
    // A null pointer or a negative count leaves a message without payload.
    count = bytes == nullptr ? 0 : juce::jlimit (0, maxRawPayload, count);
    for (int i = 0; i < count; ++i)
        body[length + i] = (juce::uint8) (bytes[i] & 0x7f);
    // createSysExMessage adds F0 and F7 itself, so the body must contain neither.
    return juce::MidiMessage::createSysExMessage (body, length + count);
}

juce::MidiMessage makeYstrelPackedMessage (juce::uint8 command, const juce::uint8* bytes, int count)
{
    return frame().buildPayload (command, bytes, count);
}

juce::MidiMessage ystrelProductInfoRequest()   { return makeYstrelMessage (productInfo, 0, true); }
juce::MidiMessage ystrelBootloaderRequest()    { return makeYstrelMessage (bootloaderRequest, 0, true); }
juce::MidiMessage ystrelFactoryReset()         { return makeYstrelMessage (factoryReset, 0, true); }
juce::MidiMessage ystrelFavouriteRead (int slot) { return slotMessage (favouriteRead, slot); }
juce::MidiMessage ystrelFavouriteSend (int slot) { return slotMessage (favouriteSend, slot); }

juce::MidiMessage ystrelFirmwareStart (const juce::uint8* bytes, int count) { return makeYstrelPackedMessage (firmwareStart, bytes, count); }
juce::MidiMessage ystrelFirmwareData (const juce::uint8* bytes, int count)  { return makeYstrelPackedMessage (firmwareData, bytes, count); }
juce::MidiMessage ystrelFirmwareEnd (const juce::uint8* bytes, int count)   { return makeYstrelPackedMessage (firmwareEnd, bytes, count); }

bool isYstrelSysEx (const juce::uint8* body, int length)
{
    // The length test comes first and demands the seven header bytes plus a command.
    return length >= headerSize + 1 && frame().parse (body, length).matched;
}

int packYstrel7Bit (const juce::uint8* input, juce::uint8* output, int count)
{
    return SysExSevenBit::pack (frame().getBitOrder(), input, output, count);
}

int unpackYstrel7Bit (const juce::uint8* input, juce::uint8* output, int count, int capacity)
{
    return SysExSevenBit::unpack (frame().getBitOrder(), input, count, output, capacity);
}

bool readVersions (const juce::uint8* payload, int length, int& productVersion, int& firmwareVersion)
{
    // On failure both outputs keep their former values.
    if (payload == nullptr || length < 6)
        return false;

    productVersion = SysExSevenBit::read24 (payload);
    firmwareVersion = SysExSevenBit::read24 (payload + 3);
    return true;
}

} // namespace Lumenstation::YstrelProtocol
