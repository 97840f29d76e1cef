#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** 7-bit packing of binary payloads as every family of the versioned devices sends it.

    Each group of up to seven bytes goes out as one lead byte followed by the seven bytes with their
    top bit cleared; bit k of the lead byte (bit 0 the least significant) is the top bit of the
    group's byte k. */
struct SevenBitCodec
{
    /** Bytes that n input bytes pack into: n + ceil (n / 7); 0 for n <= 0. */
    static int packedSize (int n) noexcept;

    /** Packs n bytes into out, which must hold packedSize (n) bytes; returns the bytes written.
        Nothing is written past the returned length. */
    static int pack (const juce::uint8* in, juce::uint8* out, int n) noexcept;

    /** Unpacks n packed bytes into out and returns the bytes produced. At most outCapacity bytes
        are written; what would not fit is dropped. */
    static int unpack (const juce::uint8* in, int n, juce::uint8* out, int outCapacity) noexcept;

    /** Three bytes, most significant first, as one number (versions, product ids). */
    static int read24 (const juce::uint8* p) noexcept;
};

} // namespace Lumenstation
