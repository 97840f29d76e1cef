/*
 * Builds the keyboard's outgoing SysEx messages and recognises its incoming ones. The request
 * builders go through castelCommandMessage to castelDataMessage, which puts header, command and
 * payload together. For input, castelData comes first: it checks the frame and hands back the data
 * bytes that castelReadVersion then takes, null included.
 */
#include "CastelProtocol.h"

namespace Lumenstation::Castel
{

namespace
{
    const juce::uint8 header[headerSize] { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00 };
    constexpr int comparedHeaderBytes = 6;
}

const FamilyDescriptor& descriptor()
{
    static const FamilyDescriptor d {
        "Castel", "CastelDeviceImpl", "VARLOWE Castel", "pid_12DB", ".castel",
        SysExFrame ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00 }).ignoringHeaderByte (6),
        0,
        { 0x36, 0x37, 0x38, 0x39, 0x3c, 0x43, 0x3f, 0x41, 0x40, 0x3e, 0x3d, 0x3a, 0x3b, 0x42 }
    };
    return d;
}

juce::MidiMessage castelDataMessage (juce::uint8 command, const juce::uint8* bytes, int length)
{
    // Clamped before the copy so that the payload fits body, 7 + 1 + 1016 = 1024 bytes; a negative
    // length becomes 0.
    length = juce::jlimit (0, maxDataPayload, length);
    juce::uint8 body[headerSize + 1 + maxDataPayload];
    std::copy (header, header + headerSize, body);
    body[headerSize] = command;
    if (bytes != nullptr && length > 0)
        std::copy (bytes, bytes + length, body + headerSize + 1);
    // A null pointer gives header and command alone, 8 bytes, whatever the length says.
    return juce::MidiMessage::createSysExMessage (body, headerSize + 1 + (bytes != nullptr ? length : 0));
}

juce::MidiMessage castelCommandMessage (juce::uint8 command, juce::uint8 value, bool withoutValue)
{
    return castelDataMessage (command, &value, withoutValue ? 0 : 1);
}

juce::MidiMessage castelProductInfoRequest()                { return castelCommandMessage (productInfoRequest, 0x00); }
juce::MidiMessage castelBootloaderModeRequest()             { return castelCommandMessage (bootloaderRequest, 0x30); }
juce::MidiMessage castelFactoryResetMessage (juce::uint8 c) { return castelCommandMessage (factoryReset, c); }

const juce::uint8* castelData (const juce::MidiMessage& message, int& length)
{
    length = 0;
    if (! message.isSysEx())
        return nullptr;

    const auto* data = message.getSysExData();
    const int size = message.getSysExDataSize();
    if (size < headerSize || ! std::equal (header, header + comparedHeaderBytes, data))
        return nullptr;

    // The returned pointer leads into the message's own storage, so it must not outlive the
    // message.
    length = size;
    return data;
}

int castelReadVersion (const juce::uint8* data, int length)
{
    // data[8] is passed over. With 1, 2, 3 in data[9..11] the result is 65536 + 512 + 3 = 66051.
    if (data == nullptr || length != 12 || data[headerSize] != productInfoReply)
        return -1;
    return (data[9] << 16) | (data[10] << 8) | data[11];
}

} // namespace Lumenstation::Castel
