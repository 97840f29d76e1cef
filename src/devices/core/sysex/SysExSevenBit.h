#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Where the top bits of a group go in the lead byte of the 7-bit packing. */
enum class SevenBitOrder
{
    lowFirst,   // bit k of the lead byte (bit 0 the least significant) is the top bit of the group's byte k
    highFirst   // bit 6 - k of the lead byte is the top bit of the group's byte k
};

/** 7-bit packing of binary payloads in a SysEx message.

    Each group of up to seven bytes goes out as one lead byte followed by the group's bytes with
    their top bit cleared; the lead byte holds the group's top bits in the given order, its other
    bits 0. n bytes pack into n + ceil (n / 7) bytes. */
struct SysExSevenBit
{
    /** Bytes that n input bytes pack into; 0 for n <= 0. */
    static int packedSize (int n) noexcept;

    /** Packs n bytes into out, which must hold packedSize (n) bytes; returns the bytes written.
        Nothing is written past the returned length. */
    static int pack (SevenBitOrder order, const juce::uint8* in, juce::uint8* out, int n) noexcept;

    /** Unpacks n packed bytes into out and returns the bytes produced. At most outCapacity bytes
        are written; what would not fit is dropped. A lead byte with no bytes after it gives
        nothing. */
    static int unpack (SevenBitOrder order, const juce::uint8* in, int n, juce::uint8* out, int outCapacity) noexcept;

    /** Three bytes, most significant first, as one number (versions, product ids). */
    static int read24 (const juce::uint8* p) noexcept;
};

/** The packing of one bit order, for a family's codec: SysExSevenBitOf<SevenBitOrder::lowFirst>::pack (in, out, n). */
template <SevenBitOrder order>
struct SysExSevenBitOf
{
    static constexpr SevenBitOrder bitOrder = order;

    static int packedSize (int n) noexcept { return SysExSevenBit::packedSize (n); }
    static int pack (const juce::uint8* in, juce::uint8* out, int n) noexcept { return SysExSevenBit::pack (order, in, out, n); }
    static int unpack (const juce::uint8* in, int n, juce::uint8* out, int outCapacity) noexcept
    {
        return SysExSevenBit::unpack (order, in, n, out, outCapacity);
    }
    static int read24 (const juce::uint8* p) noexcept { return SysExSevenBit::read24 (p); }
};

} // namespace Lumenstation
