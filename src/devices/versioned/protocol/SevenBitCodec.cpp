/*
 * Turns 8-bit bytes into 7-bit SysEx data and back: each group of up to seven bytes travels behind
 * a lead byte that holds their top bits.
 */
#include "SevenBitCodec.h"

namespace Lumenstation
{

int SevenBitCodec::packedSize (int n) noexcept
{
    // Rounds the number of groups up: 8 bytes make two groups, so 8 + 14 / 7 = 10.
    return n <= 0 ? 0 : n + (n + 6) / 7;
}

int SevenBitCodec::pack (const juce::uint8* in, juce::uint8* out, int n) noexcept
{
    int written = 0;

    for (int start = 0; start < n; start += 7)
    {
        const int groupSize = juce::jmin (7, n - start);
        juce::uint8 lead = 0;

        for (int k = 0; k < groupSize; ++k)
        {
            const auto b = in[start + k];
            lead = (juce::uint8) (lead | ((b >> 7) << k));
            out[written + 1 + k] = (juce::uint8) (b & 0x7f);
        }

        out[written] = lead;
        written += groupSize + 1;
    }

    return written;
}

int SevenBitCodec::unpack (const juce::uint8* in, int n, juce::uint8* out, int outCapacity) noexcept
{
    int produced = 0;
    int lead = 0;

    // A full output buffer ends the loop without an error, so the caller must size it for the
    // whole result.
    for (int i = 0; i < n && produced < outCapacity; ++i)
    {
        if (i % 8 == 0)
        {
            lead = in[i];
            continue;
        }

        out[produced++] = (juce::uint8) ((in[i] & 0x7f) | ((lead & 1) << 7));
        lead >>= 1;
    }

    return produced;
}

int SevenBitCodec::read24 (const juce::uint8* p) noexcept
{
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

} // namespace Lumenstation
