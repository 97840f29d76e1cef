/*
 * Builds SysEx bodies from a stored header, a 7-bit command and then either a value or a packed
 * payload. Both build and buildPayload let format write the shared start and append behind the
 * length it returns.
 */
#include "VersionedFrame.h"
#include "SevenBitCodec.h"

namespace Lumenstation
{

VersionedFrame::VersionedFrame (std::initializer_list<juce::uint8> headerBytes, bool wideValues)
    : wide (wideValues)
{
    jassert (headerBytes.size() <= header.size());
    for (auto b : headerBytes)
        if (headerSize < (int) header.size())
            header[(size_t) headerSize++] = b;
}

int VersionedFrame::format (juce::uint8* out, juce::uint8 command, int value, bool omitValue) const
{
    std::copy (header.begin(), header.begin() + headerSize, out);
    int length = headerSize;
    out[length++] = (juce::uint8) (command & 0x7f);

    if (omitValue)
        return length;

    value = juce::jlimit (0, wide ? 0xffff : 0x7f, value);

    // From 128 on, which the limit above allows in wide frames alone, a value takes three packed
    // bytes: 200 is 00 C8 and goes out as 02 00 48.
    if (value < 128)
    {
        out[length++] = (juce::uint8) value;
        return length;
    }

    const juce::uint8 bytes[2] { (juce::uint8) (value >> 8), (juce::uint8) (value & 0xff) };
    return length + SevenBitCodec::pack (bytes, out + length, 2);
}

juce::MidiMessage VersionedFrame::build (juce::uint8 command, int value, bool omitValue) const
{
    juce::uint8 body[16] {};
    return juce::MidiMessage::createSysExMessage (body, format (body, command, value, omitValue));
}

juce::MidiMessage VersionedFrame::buildPayload (juce::uint8 command, const juce::uint8* data, int n) const
{
    juce::uint8 body[maxBodySize] {};
    const int length = format (body, command, 0, true);
    const int room = maxBodySize - length;

    n = juce::jmax (0, n);
    // Cuts the payload from its end until the packed form fits the body; the excess is dropped
    // without an error.
    while (SevenBitCodec::packedSize (n) > room)
        --n;

    return juce::MidiMessage::createSysExMessage (body, length + SevenBitCodec::pack (data, body + length, n));
}

} // namespace Lumenstation
