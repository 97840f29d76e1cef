/*
 * Builds SysEx messages from a family's header and takes received ones apart again. Each builder
 * starts with format, which writes header and command into a local buffer; JUCE then adds F0 and
 * F7 around it. parse returns a view into the received bytes that carries the frame's width and
 * bit order, so value and unpackPayload can undo the packing without the frame.
 */
#include "SysExFrame.h"

namespace Lumenstation
{

int SysExFrame::format (juce::uint8* out, juce::uint8 command, int value, bool omitValue) const
{
    std::copy (header.begin(), header.begin() + headerSize, out);
    int length = headerSize;
    out[length++] = (juce::uint8) (command & 0x7f);

    if (omitValue)
        return length;

    // A negative value goes out as 0, and the upper limit keeps the high byte below within eight
    // bits.
    value = juce::jlimit (0, wide ? 0xffff : 0x7f, value);

    // A wide frame also sends values below 128 as one byte, so the message length tells the reader
    // which form it has.
    if (value < 128)
    {
        out[length++] = (juce::uint8) value;
        return length;
    }

    // For 200 the bytes are 00 c8, which pack into 02 00 48 low first and 20 00 48 high first.
    const juce::uint8 bytes[2] { (juce::uint8) (value >> 8), (juce::uint8) (value & 0xff) };
    return length + SysExSevenBit::pack (order, bytes, out + length, 2);
}

juce::MidiMessage SysExFrame::build (juce::uint8 command, int value, bool omitValue) const
{
    juce::uint8 body[maxHeaderSize + 4] {};
    return juce::MidiMessage::createSysExMessage (body, format (body, command, value, omitValue));
}

juce::MidiMessage SysExFrame::buildPayload (juce::uint8 command, const juce::uint8* data, int n) const
{
    juce::uint8 body[maxBodySize] {};
    const int length = format (body, command, 0, true);
    const int room = maxBodySize - length;

    n = data == nullptr ? 0 : juce::jmax (0, n);
    // The lead bytes count against the room too. With a six-byte header 1017 bytes are left, so n
    // stops at 889, which packs into 1016; 890 would need 1018.
    while (SysExSevenBit::packedSize (n) > room)
        --n;

    return juce::MidiMessage::createSysExMessage (body, length + SysExSevenBit::pack (order, data, body + length, n));
}

juce::MidiMessage SysExFrame::buildRaw (juce::uint8 command, const juce::uint8* data, int n) const
{
    juce::uint8 body[maxBodySize] {};
    const int length = format (body, command, 0, true);
    n = data == nullptr ? 0 : juce::jlimit (0, maxBodySize - length, n);

    for (int i = 0; i < n; ++i)
        body[length + i] = (juce::uint8) (data[i] & 0x7f);

    return juce::MidiMessage::createSysExMessage (body, length + n);
}

//==============================================================================
SysExFrame::Parsed SysExFrame::parse (const juce::MidiMessage& message) const noexcept
{
    if (! message.isSysEx())
        return {};

    return parse (message.getSysExData(), message.getSysExDataSize());
}

SysExFrame::Parsed SysExFrame::parse (const juce::uint8* data, int size) const noexcept
{
    // Nothing is read before the length is known to hold the header and the command.
    if (data == nullptr || size < headerSize + 1)
        return {};

    for (int i = 0; i < headerSize; ++i)
        if (checksHeaderByte (i) && data[i] != header[(size_t) i])
            return {};

    Parsed p;
    p.matched = true;
    p.size = size;
    p.data = data;
    p.command = data[headerSize];
    p.payload = data + headerSize + 1;
    p.payloadSize = size - headerSize - 1;
    p.wide = wide;
    p.order = order;
    return p;
}

int SysExFrame::Parsed::value() const noexcept
{
    // Width is not checked here, because small values of a wide frame arrive in this form as well.
    if (payloadSize == 1)
        return payload[0];

    if (wide && payloadSize == 3)
    {
        juce::uint8 bytes[2] {};
        if (SysExSevenBit::unpack (order, payload, 3, bytes, 2) == 2)
            return (bytes[0] << 8) | bytes[1];
    }

    return -1;
}

int SysExFrame::Parsed::unpackPayload (juce::uint8* out, int capacity) const noexcept
{
    return matched ? SysExSevenBit::unpack (order, payload, payloadSize, out, capacity) : 0;
}

} // namespace Lumenstation
