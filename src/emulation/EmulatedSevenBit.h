#pragma once

#include "devices/core/sysex/SysExSevenBit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumenstation
{

/** The device side of the 7-bit packing, kept apart from the program's own
    codec so that a bit-order mistake in either shows up.

    Every group of up to seven bytes travels as a lead byte followed by the
    group's bytes with their top bit cleared. The lead byte carries the
    group's top bits: with the lowest-first order bit k (bit 0 the least
    significant) is the top bit of the group's k-th byte; with the
    highest-first order bit 6 - k is. */
struct EmulatedSevenBit
{
    static std::vector<uint8_t> pack (const std::vector<uint8_t>& bytes, SevenBitOrder order = SevenBitOrder::lowFirst);

    /** Reads `size` packed bytes; a trailing lead byte with no bytes after it
        gives nothing. */
    static std::vector<uint8_t> unpack (const uint8_t* packed, size_t size, SevenBitOrder order = SevenBitOrder::lowFirst);

    /** Packed length of n bytes. */
    static size_t packedSize (size_t n) { return n + (n + 6) / 7; }
};

} // namespace Lumenstation
