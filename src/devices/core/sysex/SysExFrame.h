#pragma once

#include "SysExSevenBit.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

namespace Lumenstation
{

/** The SysEx frame of one family: the bytes after F0 up to the command byte (a header of any
    length), how wide a value is and in which bit order payloads are 7-bit packed.

    A message is F0, the header, the command, the value (left out in a request) or a 7-bit packed
    payload, F7. The frame both builds such messages and takes them apart (parse). Every data byte
    that leaves is below 0x80.

    The constructor and the getters are inline, so a frame can be held as plain data by code that
    does not link the builders. */
class SysExFrame
{
public:
    /** Longest header a frame holds. */
    static constexpr int maxHeaderSize = 12;
    /** Largest message body (header, command and payload) a frame builds. */
    static constexpr int maxBodySize = 1024;

    SysExFrame (std::initializer_list<juce::uint8> headerBytes, bool wideValues = false,
                SevenBitOrder packingOrder = SevenBitOrder::lowFirst)
        : wide (wideValues), order (packingOrder)
    {
        jassert ((int) headerBytes.size() <= maxHeaderSize);
        for (auto b : headerBytes)
            if (headerSize < maxHeaderSize)
                header[(size_t) headerSize++] = b;
    }

    int getHeaderSize() const noexcept             { return headerSize; }
    const juce::uint8* getHeader() const noexcept  { return header.data(); }
    bool hasWideValues() const noexcept            { return wide; }
    SevenBitOrder getBitOrder() const noexcept     { return order; }

    /** A copy whose parser does not compare the header byte at this position (a byte that
        differs between units or models of a family). Building still writes it. */
    SysExFrame ignoringHeaderByte (int position) const
    {
        auto copy = *this;
        if (juce::isPositiveAndBelow (position, headerSize))
            copy.unchecked |= (1u << position);
        return copy;
    }

    bool checksHeaderByte (int position) const noexcept { return (unchecked & (1u << position)) == 0; }

    //==============================================================================
    /** Writes header, command and (unless omitValue) the value into out and returns the length.
        One-byte values are clamped to 0..127; a wide value of 128 or more (clamped to 0xffff)
        goes out as the packed high and low byte (three bytes). out must hold at least
        headerSize + 4 bytes. */
    int format (juce::uint8* out, juce::uint8 command, int value, bool omitValue) const;

    /** A value message, or a request when omitValue is true. */
    juce::MidiMessage build (juce::uint8 command, int value, bool omitValue) const;

    /** A message whose payload is the 7-bit packed form of n bytes. A payload that would not fit
        the message body is cut to the whole bytes that fit. */
    juce::MidiMessage buildPayload (juce::uint8 command, const juce::uint8* data, int n) const;

    /** A message whose payload is n data bytes as they are (each cut to 7 bits); a payload that
        would not fit the message body is cut to the bytes that fit. */
    juce::MidiMessage buildRaw (juce::uint8 command, const juce::uint8* data, int n) const;

    //==============================================================================
    /** A message taken apart. It points into the bytes it was parsed from, which must outlive it. */
    struct Parsed
    {
        bool matched = false;              // the header matched and a command byte follows it
        int size = 0;                      // data bytes without F0 and F7
        const juce::uint8* data = nullptr; // the data bytes, from the first header byte
        int command = -1;
        const juce::uint8* payload = nullptr;
        int payloadSize = 0;
        bool wide = false;
        SevenBitOrder order = SevenBitOrder::lowFirst;

        explicit operator bool() const noexcept { return matched; }

        /** Payload byte i, or -1 past the payload's end. */
        int byteAt (int i) const noexcept { return juce::isPositiveAndBelow (i, payloadSize) ? payload[i] : -1; }

        /** The value of a value message: one byte, or for a wide frame the packed high and low
            byte (three bytes); -1 when the payload is neither. */
        int value() const noexcept;

        /** Unpacks the payload into out (at most capacity bytes) and returns the bytes produced. */
        int unpackPayload (juce::uint8* out, int capacity) const noexcept;
    };

    /** Takes a message apart when it is SysEx, starts with this frame's header (the bytes the
        frame checks) and holds a command byte; otherwise the result does not match. */
    Parsed parse (const juce::MidiMessage& message) const noexcept;
    /** A temporary message would leave the result pointing at freed bytes. */
    Parsed parse (juce::MidiMessage&&) const = delete;
    /** The same for data bytes without F0 and F7. */
    Parsed parse (const juce::uint8* data, int size) const noexcept;

private:
    std::array<juce::uint8, (size_t) maxHeaderSize> header {};
    int headerSize = 0;
    bool wide = false;
    SevenBitOrder order = SevenBitOrder::lowFirst;
    juce::uint32 unchecked = 0;
};

} // namespace Lumenstation
