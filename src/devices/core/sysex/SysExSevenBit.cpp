/*
 * Moves 8-bit data through SysEx, whose data bytes have only seven bits, by collecting the top
 * bits of up to seven bytes in a lead byte before them. pack and unpack both ask leadBit for the
 * bit position, so the two stay inverse in either order.
 */
#include "SysExSevenBit.h"

namespace Lumenstation
{

namespace
{
    /** The lead-byte bit that carries the top bit of a group's byte k. */
    int leadBit (SevenBitOrder order, int k) noexcept
    {
        return order == SevenBitOrder::lowFirst ? k : 6 - k;
    }
}

int SysExSevenBit::packedSize (int n) noexcept
{
    // The division rounds up, as a partial group needs its own lead byte: 7 bytes give 8, and 8
    // give 10.
    return n <= 0 ? 0 : n + (n + 6) / 7;
}

int SysExSevenBit::pack (SevenBitOrder order, const juce::uint8* in, juce::uint8* out, int n) noexcept
{
    int written = 0;

    for (int start = 0; start < n; start += 7)
    {
        const int groupSize = juce::jmin (7, n - start);
        juce::uint8 lead = 0;

        for (int k = 0; k < groupSize; ++k)
        {
            const auto b = in[start + k];
            lead = (juce::uint8) (lead | ((b >> 7) << leadBit (order, k)));
            out[written + 1 + k] = (juce::uint8) (b & 0x7f);
        }

        // The lead byte is complete only after its group, so its place was left free until now.
        out[written] = lead;
        written += groupSize + 1;
    }

    return written;
}

int SysExSevenBit::unpack (SevenBitOrder order, const juce::uint8* in, int n, juce::uint8* out, int outCapacity) noexcept
{
    if (in == nullptr || out == nullptr)
        return 0;

    int produced = 0;
    int lead = 0;

    for (int i = 0; i < n && produced < outCapacity; ++i)
    {
        const int k = i % 8;
        if (k == 0)
        {
            lead = in[i];
            continue;
        }

        // k counts the lead byte as 0, so the group's byte is k - 1. Low first, 02 00 48 gives
        // back 00 c8.
        const int top = (lead >> leadBit (order, k - 1)) & 1;
        out[produced++] = (juce::uint8) ((in[i] & 0x7f) | (top << 7));
    }

    return produced;
}

int SysExSevenBit::read24 (const juce::uint8* p) noexcept
{
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

} // namespace Lumenstation
