#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

namespace Lumenstation
{

/** The SysEx frame of one family of the versioned devices: the bytes after F0 up to the command
    byte (always starting with the maker's 00 20 32), and whether a value is 16 bits wide.

    A message is F0, the header, the command, the value (left out in a request) or a 7-bit packed
    payload, F7. Every data byte that leaves is below 0x80. */
class VersionedFrame
{
public:
    /** Largest message body (header, command and payload) a family builds. */
    static constexpr int maxBodySize = 1024;

    VersionedFrame (std::initializer_list<juce::uint8> headerBytes, bool wideValues = false);

    int getHeaderSize() const noexcept { return headerSize; }
    const juce::uint8* getHeader() const noexcept { return header.data(); }
    bool hasWideValues() const noexcept { return wide; }

    /** Writes header, command and (unless omitValue) the value into out and returns the length.
        One-byte values above 127 are clamped to 127; a wide value of 128 or more goes out as the
        packed high and low byte (three bytes). out must hold at least headerSize + 4 bytes. */
    int format (juce::uint8* out, juce::uint8 command, int value, bool omitValue) const;

    /** A value message, or a request when omitValue is true. */
    juce::MidiMessage build (juce::uint8 command, int value, bool omitValue) const;

    /** A message whose payload is the 7-bit packed form of n bytes. A payload that would not fit
        the message body is cut to the whole bytes that fit. */
    juce::MidiMessage buildPayload (juce::uint8 command, const juce::uint8* data, int n) const;



private:
    std::array<juce::uint8, 8> header {};
    int headerSize = 0;
    bool wide = false;
};

} // namespace Lumenstation
