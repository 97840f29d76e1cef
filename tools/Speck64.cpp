/*
 * Enciphers and deciphers single 8-byte blocks. The constructor expands the key once into the
 * round keys, which encrypt() applies in order and decrypt() in reverse. Both load the block into
 * two words, run the rounds on them in place and store them back in the same byte order.
 */
#include "Speck64.h"

namespace Lumenstation
{

namespace
{
    // n must be from 1 to 31, because shifting a 32-bit value by 32 is undefined.
    juce::uint32 ror (juce::uint32 v, int n) noexcept { return (v >> n) | (v << (32 - n)); }
    juce::uint32 rol (juce::uint32 v, int n) noexcept { return (v << n) | (v >> (32 - n)); }

    juce::uint32 wordAt (const juce::uint8* p) noexcept
    {
        return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
    }

    void putWord (juce::uint8* p, juce::uint32 v) noexcept
    {
        for (int i = 0; i < 4; ++i)
            p[i] = (juce::uint8) (v >> (8 * i));
    }
}

Speck64::Speck64 (const Key& key)
{
    // bytes 0-3 are the first round key, bytes 4-15 the three further key words
    std::array<juce::uint32, rounds + 2> l {};
    roundKeys[0] = wordAt (key.data());

    for (int i = 0; i < 3; ++i)
        l[(size_t) i] = wordAt (key.data() + 4 + 4 * i);

    for (int i = 0; i < rounds - 1; ++i)
    {
        // The same mixing as round(), with the counter i in place of a round key.
        l[(size_t) i + 3] = (roundKeys[(size_t) i] + ror (l[(size_t) i], 8)) ^ (juce::uint32) i;
        roundKeys[(size_t) i + 1] = rol (roundKeys[(size_t) i], 3) ^ l[(size_t) i + 3];
    }
}

void Speck64::round (juce::uint32& x, juce::uint32& y, juce::uint32 k) noexcept
{
    x = (ror (x, 8) + y) ^ k;
    y = rol (y, 3) ^ x;
}

void Speck64::inverseRound (juce::uint32& x, juce::uint32& y, juce::uint32 k) noexcept
{
    // y is restored first, while x still holds the value mixed into it; the subtraction then needs
    // that old y and wraps modulo 2^32, exactly undoing the addition.
    y = ror (y ^ x, 3);
    x = rol ((x ^ k) - y, 8);
}

Speck64::Block Speck64::encrypt (const Block& plain) const noexcept
{
    auto y = wordAt (plain.data()), x = wordAt (plain.data() + 4);

    for (auto k : roundKeys)
        round (x, y, k);

    Block out;
    putWord (out.data(), y);
    putWord (out.data() + 4, x);
    return out;
}

Speck64::Block Speck64::decrypt (const Block& cipher) const noexcept
{
    auto y = wordAt (cipher.data()), x = wordAt (cipher.data() + 4);

    for (auto k = roundKeys.rbegin(); k != roundKeys.rend(); ++k)
        inverseRound (x, y, *k);

    Block out;
    putWord (out.data(), y);
    putWord (out.data() + 4, x);
    return out;
}

} // namespace Lumenstation
