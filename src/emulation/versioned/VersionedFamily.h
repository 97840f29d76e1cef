#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Lumenstation
{

/** What tells the four families with a five-byte header apart on the device
    side: the header, the firmware block size, the settings the device holds
    with their factory values, and its identity on the ports. */
struct VersionedFamily
{
    juce::String name;
    uint8_t headerByte3 = 0, tag = 0;       // 00 20 32 <headerByte3> <tag>
    size_t blockSize = 56;                  // firmware bytes per block
    bool wideValues = false;                // settings values of 16 bits (Zorvin)
    std::vector<std::pair<uint8_t, int>> settings; // command and factory value
    juce::String portName, productId;
    int firmwareVersion = 0x010000;

    std::vector<uint8_t> header() const { return { 0x00, 0x20, 0x32, headerByte3, tag }; }

    static const VersionedFamily& tarvik();
    static const VersionedFamily& dovrin();
    static const VersionedFamily& orvane();
    static const VersionedFamily& zorvin();
};

} // namespace Lumenstation
