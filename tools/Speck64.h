#pragma once

#include <juce_core/juce_core.h>
#include <array>

namespace Lumenstation
{

/** The Speck64/128 block cipher: 64-bit blocks, a 128-bit key, 27 rounds. A block's bytes
    0-3 are the right word and bytes 4-7 the left word, both little-endian. */
class Speck64
{
public:
    using Key = std::array<juce::uint8, 16>;
    using Block = std::array<juce::uint8, 8>;
    static constexpr int rounds = 27;

    explicit Speck64 (const Key& key);

    Block encrypt (const Block& plain) const noexcept;
    Block decrypt (const Block& cipher) const noexcept;

    /** One round forward and its inverse, on the left word x and the right word y. */
    static void round (juce::uint32& x, juce::uint32& y, juce::uint32 roundKey) noexcept;
    static void inverseRound (juce::uint32& x, juce::uint32& y, juce::uint32 roundKey) noexcept;

    const std::array<juce::uint32, rounds>& getRoundKeys() const noexcept { return roundKeys; }

private:
    std::array<juce::uint32, rounds> roundKeys {};
};

} // namespace Lumenstation
