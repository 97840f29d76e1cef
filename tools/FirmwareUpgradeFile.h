#pragma once

#include "Speck64.h"
#include <optional>

namespace Lumenstation
{

/** What one build of an upgrade file takes. */
struct FirmwareBuildSettings
{
    juce::String firmwarePath, destinationPath, firmwareVersion, productVersion, keyText;
    bool useSpeck = false;
};

/** What one build did. */
struct FirmwareBuildOutcome
{
    juce::Result result = juce::Result::ok();
    juce::File output;
    juce::uint32 checksum = 0;
    juce::int32 payloadSize = 0;
    bool enciphered = false;
};

/** Upgrade files: a 16-byte header (payload size, CRC-32 of the payload, firmware version,
    product version; 32-bit little-endian each) followed by the firmware image, optionally
    enciphered with Speck64/128 in 8-byte blocks, the last one padded with zeros. */
class FirmwareUpgradeFile
{
public:
    static constexpr int headerSize = 16;
    static constexpr int maxVersionParts = 4;

    /** "major.minor.patch": part i is shifted left by ((2 - i) * 8) mod 32 bits and or-ed in (a
        fourth part lands in the top byte). Fewer than two or more than four parts, or a part that
        is not a decimal number from 0 to 255, fail, so no part can spill into another. */
    static std::optional<juce::uint32> parseVersion (const juce::String& text);

    /** Exactly 32 hexadecimal digits, other characters (spaces, hyphens) skipped; otherwise nothing. */
    static std::optional<Speck64::Key> parseKey (const juce::String& text);

    /** Enciphers the input block by block into the target (replaced only when complete). */
    static juce::Result encipherFile (const juce::File& input, const Speck64::Key& key, const juce::File& target);

    /** The destination, or the firmware path followed by ".out.bin" when none is given. */
    static juce::File outputFileFor (const FirmwareBuildSettings& settings);
    /** The enciphered image next to the firmware: its full name followed by ".speck". */
    static juce::File speckFileFor (const juce::File& firmware);

    /** Builds the upgrade file. Nothing is written unless the firmware can be read, both versions
        parse, the key is valid when enciphering, and the output is neither the firmware nor its
        enciphered image; the output is replaced only by a complete file. */
    static FirmwareBuildOutcome build (const FirmwareBuildSettings& settings);
};

} // namespace Lumenstation
