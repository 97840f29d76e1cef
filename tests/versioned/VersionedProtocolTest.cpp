/*
 * Pins the exact bytes of the messages that the six device families build, and the seven-bit
 * packing that carries eight-bit data inside them. No device or connection is involved: static
 * builders and SevenBitCodec are called directly and their output is compared with literal bytes,
 * lengths or a second decoder. The pack and unpack helpers turn results into int vectors for
 * comparison, while the buffer tests call the codec itself so that they can watch the byte after
 * the end.
 */
#include <gtest/gtest.h>
#include "support/VersionedTestSupport.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include <random>

using namespace Lumenstation;
using LumenTest::bytesOf;

namespace
{
    std::vector<int> pack (std::vector<juce::uint8> in)
    {
        // Four spare bytes leave room for a packer that writes slightly more than packedSize
        // promises, so the returned vector shows the wrong length instead of the heap being
        // damaged.
        std::vector<juce::uint8> out ((size_t) SevenBitCodec::packedSize ((int) in.size()) + 4, 0xee);
        const int n = TarvikDeviceImpV010000::pack7Bit (in.data(), out.data(), (int) in.size());
        return std::vector<int> (out.begin(), out.begin() + n);
    }

    std::vector<int> unpack (std::vector<juce::uint8> in, int capacity = 64)
    {
        std::vector<juce::uint8> out ((size_t) capacity, 0);
        const int n = TarvikDeviceImpV010000::unpack7Bit (in.data(), (int) in.size(), out.data(), capacity);
        return std::vector<int> (out.begin(), out.begin() + n);
    }
}

TEST (VersionedProtocol, ProductInfoAndCommonRequestsOfAllSixFamilies)
{
    struct Row { const char* family; juce::MidiMessage request; std::vector<int> expected; };
    // Each message starts with 00 20 32 after F0; Halvo and Merrow then use four bytes before the
    // command where the others use two. In the last two rows the flag decides whether a value
    // follows: false sends 74 as 0x4a, true ends the message right after the id.
    const Row rows[] = {
        { "Tarvik", TarvikDeviceImpV010000::buildProductInfoRequest(), { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x00, 0xf7 } },
        { "Dovrin", DovrinDeviceImpV010000::buildProductInfoRequest(), { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x48, 0x00, 0xf7 } },
        { "Orvane", OrvaneDeviceImpV010000::buildProductInfoRequest(), { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x47, 0x00, 0xf7 } },
        { "Zorvin", ZorvinDeviceImpV010000::buildProductInfoRequest(), { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x46, 0x00, 0xf7 } },
        { "Halvo",  HalvoDeviceImpV010400::buildProductInfoRequest(),  { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x00, 0xf7 } },
        { "Merrow", MerrowDeviceImpV010800::buildProductInfoRequest(), { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x00, 0xf7 } },
        { "Tarvik 74", TarvikDeviceImpV010000::buildGetBootloaderStatus (true), { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x74, 0xf7 } },
        { "Tarvik 72", TarvikDeviceImpV010000::buildCommand72 (false), { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x72, 0x00, 0xf7 } },
        { "Tarvik 77", TarvikDeviceImpV010000::buildRequestBootloaderMode(), { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x77, 0xf7 } },
        { "Zorvin fav", ZorvinDeviceImpV010000::buildFavParameterById (0x28, 5, false), { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f, 0x28, 0x05, 0xf7 } },
        { "fader 1", TarvikDeviceImpV010000::buildUpfadersUP1 (74, false), { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x22, 0x4a, 0xf7 } },
        { "touch get", TarvikDeviceImpV010000::buildTouchSliderUP1 (0, true), { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2a, 0xf7 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (bytesOf (row.request), row.expected) << row.family;
}

TEST (VersionedProtocol, PackingLengthsAndBitOrderBothWays)
{
    // Each group of up to seven bytes gains one lead byte, and a partial group needs its own: 8
    // bytes give 8 + 2 = 10, and 512 give 512 + 74 = 586.
    for (auto [n, packed] : std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 2 }, { 7, 8 }, { 8, 10 }, { 56, 64 }, { 112, 128 }, { 512, 586 } })
    {
        std::vector<juce::uint8> in ((size_t) n, 0x55);
        EXPECT_EQ ((int) pack (in).size(), packed) << n;
        EXPECT_EQ (SevenBitCodec::packedSize (n), packed) << n;
    }

    EXPECT_EQ (pack (std::vector<juce::uint8> (7, 0xff)), std::vector<int> (8, 0x7f));
    // The lead byte collects the top bits, lowest bit first: 0x80 in the first byte sets bit 0
    // (0x01), in the second byte bit 1 (0x02), and the bytes themselves keep their lower seven
    // bits.
    EXPECT_EQ (pack ({ 0x80, 0x00 }), (std::vector<int> { 0x01, 0x00, 0x00 }));
    EXPECT_EQ (pack ({ 0x00, 0x80 }), (std::vector<int> { 0x02, 0x00, 0x00 }));

    EXPECT_EQ (unpack ({ 0x02, 0x00, 0x00 }), (std::vector<int> { 0x00, 0x80 }));
    EXPECT_EQ (unpack ({ 0x01, 0x00, 0x00 }), (std::vector<int> { 0x80, 0x00 }));
    EXPECT_EQ (unpack (std::vector<juce::uint8> (8, 0x7f)), std::vector<int> (7, 0xff));
}

TEST (VersionedProtocol, PackerWritesNothingPastItsLengthAndUnpackStaysInItsBuffer)
{
    // Seven bytes fill a group exactly: the byte after the packed length stays untouched.
    std::vector<juce::uint8> in (14, 0x81);
    // 14 bytes pack to 16, so index 16 is a guard that must keep its 0xee.
    std::vector<juce::uint8> out (17, 0xee);
    EXPECT_EQ (SevenBitCodec::pack (in.data(), out.data(), 14), 16);
    EXPECT_EQ (out[16], 0xee);

    // A payload longer than the buffer is cut at the buffer's end.
    std::vector<juce::uint8> packed (400, 0x7f);
    // 400 packed bytes would unpack to 350. The limit of 24 falls inside the fourth group, after
    // 21 whole bytes and 3 more, so the cut has to work in the middle of a group too.
    std::vector<juce::uint8> block (25, 0xee);
    EXPECT_EQ (SevenBitCodec::unpack (packed.data(), (int) packed.size(), block.data(), 24), 24);
    EXPECT_EQ (block[24], 0xee);
}

TEST (VersionedProtocol, RandomRoundTripAgainstABitByBitReference)
{
    std::mt19937 random (7);
    for (int round = 0; round < 50; ++round)
    {
        // Lengths run from 0 to 119, which brings in empty input and partial last groups; the
        // fixed seed makes each run use the same data.
        std::vector<juce::uint8> in ((size_t) (random() % 120));
        for (auto& b : in)
            b = (juce::uint8) random();

        const auto packed = pack (in);
        for (auto b : packed)
            ASSERT_LT (b, 0x80);

        // Reference decoder: group by group, top bit k of the lead byte goes to byte k.
        std::vector<int> reference;
        // Decoding by hand instead of with unpack keeps a mistake shared by both directions from
        // cancelling out. For 02 00 00, k = 1 reads bit 0 and gives 0x00, k = 2 reads bit 1 and
        // gives 0x80. The second bound on k ends a partial last group.
        for (size_t g = 0; g < packed.size(); g += 8)
            for (size_t k = 1; k < 8 && g + k < packed.size(); ++k)
                reference.push_back (packed[g + k] | (((packed[g] >> (k - 1)) & 1) << 7));

        EXPECT_EQ (reference, std::vector<int> (in.begin(), in.end()));
    }
}

TEST (VersionedProtocol, ZorvinSixteenBitValuesAndNoHighDataBytes)
{
    struct Row { int value; std::vector<int> tail; };
    // Up to 127 a value is one byte. Above that, its high and low bytes are packed as a group of
    // two: 200 is 00 c8, whose low top bit moves to the lead byte, giving 02 00 48; 300 is 01 2c
    // with no top bit set, giving 00 01 2c.
    const Row rows[] = { { 120, { 0x78 } }, { 127, { 0x7f } }, { 128, { 0x02, 0x00, 0x00 } },
                         { 255, { 0x02, 0x00, 0x7f } }, { 200, { 0x02, 0x00, 0x48 } }, { 300, { 0x00, 0x01, 0x2c } } };

    for (const auto& row : rows)
    {
        auto expected = std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16 };
        expected.insert (expected.end(), row.tail.begin(), row.tail.end());
        expected.push_back (0xf7);
        EXPECT_EQ (bytesOf (ZorvinDeviceImpV010000::buildParameterById (0x16, row.value, false)), expected) << row.value;
    }

    // Whatever value a caller passes, every byte between F0 and F7 stays below 0x80.
    for (int value : { 128, 200, 255, 1000, -5 })
    {
        // In a MIDI stream a byte of 0x80 or more is a status byte and would break the message
        // apart. The inputs go past each range on purpose: -5 becomes 251 as a uint8, and 1000 *
        // 300 does not fit in sixteen bits.
        for (const auto& m : { TarvikDeviceImpV010000::buildParameterById (0x10, value, false),
                               ZorvinDeviceImpV010000::buildFavParameterById (0x10, (juce::uint8) value, false),
                               HalvoDeviceImpV010400::buildParameterById (0x10, value, false),
                               ZorvinDeviceImpV010000::buildParameterById (0x16, value * 300, false) })
            for (auto b : LumenTest::dataOf (m))
                EXPECT_LT (b, 0x80) << value;
    }
}

TEST (VersionedProtocol, FirmwareBlocksCarryPackedPayloads)
{
    std::vector<juce::uint8> block (56, 0xff);
    const auto start = TarvikDeviceImpV010000::buildFirmwareUpdateStart (block.data(), 56);
    // The data excludes F0 and F7: five header bytes, the command at index 5, then 64 packed
    // bytes.
    EXPECT_EQ (start.getSysExDataSize(), 70);
    EXPECT_EQ (start.getSysExData()[5], 0x01);
    EXPECT_EQ (TarvikDeviceImpV010000::buildFirmwareUpdateBlock (block.data(), 56).getSysExData()[5], 0x02);
    EXPECT_EQ (TarvikDeviceImpV010000::buildFirmwareUpdateEnd (block.data(), 56).getSysExData()[5], 0x03);

    std::vector<juce::uint8> dovrin (112, 0x80);
    EXPECT_EQ (DovrinDeviceImpV010000::buildFirmwareUpdateBlock (dovrin.data(), 112).getSysExDataSize(), 134);
}
