/*
 * Packs 8-bit data into groups whose bytes all stay below 0x80 and restores it. Both directions
 * take their bit positions from the same mask function, so unpack undoes pack when both get the
 * same order.
 */
#include "EmulatedSevenBit.h"

#include <algorithm>

namespace Lumenstation
{

namespace
{
    /** The lead byte's mask for the top bit of the group's byte k. */
    uint8_t maskOf (size_t k, SevenBitOrder order)
    {
        return (uint8_t) (order == SevenBitOrder::highFirst ? 0x40u >> k : 1u << k);
    }
}

std::vector<uint8_t> EmulatedSevenBit::pack (const std::vector<uint8_t>& bytes, SevenBitOrder order)
{
    std::vector<uint8_t> out;
    out.reserve (packedSize (bytes.size()));

    for (size_t start = 0; start < bytes.size(); start += 7)
    {
        const size_t groupSize = std::min<size_t> (7, bytes.size() - start);

        uint8_t lead = 0;
        // In hex, 81 02 ff gets the lead 05 with the lowest-first order and travels as 05 01 02
        // 7f; with the highest-first order the lead is 50.
        for (size_t k = 0; k < groupSize; ++k)
            if ((bytes[start + k] & 0x80) != 0)
                lead = (uint8_t) (lead | maskOf (k, order));

        out.push_back (lead);
        for (size_t k = 0; k < groupSize; ++k)
            out.push_back ((uint8_t) (bytes[start + k] & 0x7f));
    }

    return out;
}

std::vector<uint8_t> EmulatedSevenBit::unpack (const uint8_t* packed, size_t size, SevenBitOrder order)
{
    std::vector<uint8_t> out;
    if (packed == nullptr)
        return out;

    size_t i = 0;
    while (i < size)
    {
        const uint8_t lead = packed[i];
        // The last group may be short. A lone lead byte at the end gives a group size of 0, and i
        // still moves past it, so the loop ends.
        const size_t groupSize = std::min<size_t> (7, size - i - 1);

        for (size_t k = 0; k < groupSize; ++k)
        {
            const uint8_t top = (lead & maskOf (k, order)) != 0 ? 0x80 : 0x00;
            out.push_back ((uint8_t) ((packed[i + 1 + k] & 0x7f) | top));
        }

        i += 1 + groupSize;
    }

    return out;
}

} // namespace Lumenstation
