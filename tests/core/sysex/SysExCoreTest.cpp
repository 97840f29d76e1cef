/*
 * Checks the packing of 8-bit data into 7-bit SysEx bytes and the message frames built around it.
 * Helpers turn lists of numbers into byte buffers and MIDI messages and turn results back, so a
 * test compares plain lists and a failure prints numbers. Packing is tested on its own first; the
 * frame tests then build whole messages and parse others, with payloads packed in the frame's own
 * bit order.
 */
#include <gtest/gtest.h>
#include "devices/core/sysex/SysExFrame.h"
#include <random>

using namespace Lumenstation;
using Bytes = std::vector<int>;

namespace
{
    Bytes pack (SevenBitOrder order, const Bytes& in)
    {
        std::vector<juce::uint8> plain (in.begin(), in.end());
        // One byte longer than the packed size and filled with 0xee. Packed bytes stay below 0x80,
        // so a stray one in the last place cannot look like the marker.
        std::vector<juce::uint8> out ((size_t) SysExSevenBit::packedSize ((int) in.size()) + 1, 0xee);
        const int n = SysExSevenBit::pack (order, plain.data(), out.data(), (int) plain.size());
        EXPECT_EQ (out.back(), 0xee) << "nothing is written past the packed length";
        return Bytes (out.begin(), out.begin() + n);
    }

    Bytes unpack (SevenBitOrder order, const Bytes& in, int capacity = 64)
    {
        std::vector<juce::uint8> packed (in.begin(), in.end());
        std::vector<juce::uint8> out ((size_t) capacity + 1, 0xee);
        const int n = SysExSevenBit::unpack (order, packed.data(), (int) packed.size(), out.data(), capacity);
        EXPECT_EQ (out.back(), 0xee) << "nothing is written past the capacity";
        return Bytes (out.begin(), out.begin() + n);
    }

    Bytes bytesOf (const juce::MidiMessage& m)
    {
        // The raw data includes the leading 0xf0 and the closing 0xf7, so expected lists must
        // carry them.
        return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }

    juce::MidiMessage sysEx (const Bytes& data)
    {
        // An empty vector may give a null data pointer, so an empty message gets a real address
        // with length 0.
        static const juce::uint8 none = 0;
        std::vector<juce::uint8> d (data.begin(), data.end());
        return juce::MidiMessage::createSysExMessage (d.empty() ? &none : d.data(), (int) d.size());
    }
}

// A lead byte collects the top bits of the up to seven bytes after it. In 0x80, 0x01, 0xff bytes 0
// and 2 have theirs set: lowest first that is bits 0 and 2, 0x05, and highest first bits 6 and 4,
// 0x50. Read in the wrong order, 0x05 marks bytes 4 and 6, which a group of three lacks, so the
// top bits are lost.
TEST (SysExSevenBit, BothBitOrdersPackAndUnpackTheirWorkedExamples)
{
    struct Row { SevenBitOrder order; Bytes plain, packed; };
    const Row rows[] = {
        // Lowest bit first: bit k of the lead byte is the top bit of the group's byte k.
        { SevenBitOrder::lowFirst,  { 0x80, 0x01, 0xff }, { 0x05, 0x00, 0x01, 0x7f } },
        { SevenBitOrder::lowFirst,  { 0x01, 0x2c }, { 0x00, 0x01, 0x2c } },
        { SevenBitOrder::lowFirst,  { 0x00, 0x80 }, { 0x02, 0x00, 0x00 } },
        // Highest bit first: bit 6 - k of the lead byte is the top bit of the group's byte k.
        { SevenBitOrder::highFirst, { 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xff, 0x10 },
                                    { 0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7f, 0x00, 0x10 } },
        { SevenBitOrder::highFirst, { 0x80, 0x01, 0xff }, { 0x50, 0x00, 0x01, 0x7f } },
        { SevenBitOrder::highFirst, {}, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.order == SevenBitOrder::lowFirst ? "low first" : "high first");
        EXPECT_EQ (pack (row.order, row.plain), row.packed);
        EXPECT_EQ (unpack (row.order, row.packed), row.plain);
    }

    // The two orders are not the same packing.
    EXPECT_EQ (unpack (SevenBitOrder::highFirst, { 0x05, 0x00, 0x01, 0x7f }), (Bytes { 0x00, 0x01, 0x7f }));
}

TEST (SysExSevenBit, LengthsRoundTripsAndCapacity)
{
    // Each started group of seven costs one lead byte: 8 bytes need two and give 10, 448 bytes are
    // 64 groups and give 512.
    for (auto [n, packed] : std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 2 }, { 7, 8 }, { 8, 10 }, { 56, 64 }, { 448, 512 } })
        EXPECT_EQ (SysExSevenBit::packedSize (n), packed) << n;

    // The fixed seed gives the same payloads on each run, so a failure can be repeated.
    std::mt19937 random (11);
    for (auto order : { SevenBitOrder::lowFirst, SevenBitOrder::highFirst })
        for (int round = 0; round < 20; ++round)
        {
            // Lengths stay between 0 and 59, within the capacity of 64 used for unpacking below.
            Bytes plain ((size_t) (random() % 60));
            for (auto& b : plain)
                b = (int) (random() & 0xff);
            const auto packed = pack (order, plain);
            EXPECT_TRUE (std::all_of (packed.begin(), packed.end(), [] (int b) { return b < 0x80; }));
            EXPECT_EQ (unpack (order, packed, 64), plain);
        }

    // A payload longer than the buffer is cut at the buffer's end; a lone lead byte gives nothing.
    EXPECT_EQ (unpack (SevenBitOrder::lowFirst, Bytes (16, 0x7f), 3).size(), 3u);
    EXPECT_TRUE (unpack (SevenBitOrder::highFirst, { 0x7f }).empty());
    EXPECT_EQ (SysExSevenBit::unpack (SevenBitOrder::lowFirst, nullptr, 4, nullptr, 4), 0);
}

// The last argument of build makes a request, which ends after the command byte. A plain frame
// clamps a value to 0x7f. A wide one sends up to 127 as one byte and more as three packed ones:
// 300 is 0x012c and becomes 0x00, 0x01, 0x2c, while 128 is 0x0080, whose low byte moves its top
// bit into the lead byte as 0x02.
TEST (SysExFrame, BuildsValuesRequestsAndPayloadsForAnyHeaderLength)
{
    const SysExFrame five { { 0x00, 0x20, 0x32, 0x01, 0x4f } };
    const SysExFrame wide { { 0x00, 0x20, 0x32, 0x7f, 0x46 }, true };
    const SysExFrame seven { { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f } };
    const SysExFrame eightHigh { { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00 }, false, SevenBitOrder::highFirst };

    struct Row { const char* name; juce::MidiMessage message; Bytes expected; };
    const juce::uint8 payload[] { 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xff, 0x10 };
    const Row rows[] = {
        { "get",          five.build (0x2a, 0, true),      { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2a, 0xf7 } },
        { "set",          five.build (0x22, 74, false),    { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x22, 0x4a, 0xf7 } },
        { "clamped",      five.build (0x22, 300, false),   { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x22, 0x7f, 0xf7 } },
        { "wide 127",     wide.build (0x16, 127, false),   { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16, 0x7f, 0xf7 } },
        { "wide 128",     wide.build (0x16, 128, false),   { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16, 0x02, 0x00, 0x00, 0xf7 } },
        { "wide 300",     wide.build (0x16, 300, false),   { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16, 0x00, 0x01, 0x2c, 0xf7 } },
        { "seven get",    seven.build (0x00, 0, true),     { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x00, 0xf7 } },
        { "high payload", eightHigh.buildPayload (0x11, payload, 8),
                          { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x11, 0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7f, 0x00, 0x10, 0xf7 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (bytesOf (row.message), row.expected) << row.name;

    // A payload too long for a message is cut to the whole bytes that fit.
    std::vector<juce::uint8> big (2000, 0x81);
    const auto cut = five.buildPayload (0x02, big.data(), (int) big.size());
    // Uncut, 2000 bytes would pack to 2286. The lower bound shows that less than a full group of
    // eight was given up.
    EXPECT_LE (cut.getSysExDataSize(), SysExFrame::maxBodySize);
    EXPECT_GT (cut.getSysExDataSize(), SysExFrame::maxBodySize - 8);
}

TEST (SysExFrame, ParseMatchesTheHeaderAndChecksLengthsBeforeReading)
{
    // The index counts from 0, so the 0x7f may differ while the other four header bytes must
    // match.
    const auto frame = SysExFrame ({ 0x00, 0x20, 0x32, 0x7f, 0x46 }, true).ignoringHeaderByte (3);

    const auto valueMessage = sysEx ({ 0x00, 0x20, 0x32, 0x01, 0x46, 0x16, 0x05 });
    const auto value = frame.parse (valueMessage);
    ASSERT_TRUE (value) << "the byte the frame does not check may differ";
    EXPECT_EQ (value.command, 0x16);
    // The size covers the whole body: five header bytes, the command and one value byte. byteAt
    // counts from after the command and gives -1 past the end.
    EXPECT_EQ (value.size, 7);
    EXPECT_EQ (value.value(), 5);
    EXPECT_EQ (value.byteAt (0), 5);
    EXPECT_EQ (value.byteAt (1), -1);

    // Three bytes after the command are read as a packed value: lead 0x00, then 0x01 * 256 + 0x2c
    // = 300.
    const auto packedMessage = sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16, 0x00, 0x01, 0x2c });
    EXPECT_EQ (frame.parse (packedMessage).value(), 300);
    const auto request = sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16 });
    EXPECT_EQ (frame.parse (request).value(), -1) << "a request has no value";

    struct Row { const char* name; juce::MidiMessage message; };
    // "header only" matches all five bytes but has no command after them, so it is refused too.
    // The shorter bodies must be refused without reading a header byte past their end.
    const Row foreign[] = {
        { "other tag",       sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x47, 0x16, 0x05 }) },
        { "other maker",     sysEx ({ 0x00, 0x21, 0x32, 0x7f, 0x46, 0x16, 0x05 }) },
        { "header only",     sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x46 }) },
        { "cut in the header", sysEx ({ 0x00, 0x20, 0x32 }) },
        { "empty",           sysEx ({}) },
        { "not SysEx",       juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
    };
    for (const auto& row : foreign)
        EXPECT_FALSE (frame.parse (row.message)) << row.name;

    // The packed payload of a report, in the frame's bit order.
    const SysExFrame high { { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00 }, false, SevenBitOrder::highFirst };
    // The payload starts after seven header bytes and the command, as two groups: lead 0x41 with
    // seven bytes, then lead 0x00 with one.
    const auto reportMessage = sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x11, 0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7f, 0x00, 0x10 });
    const auto report = high.parse (reportMessage);
    ASSERT_TRUE (report);
    juce::uint8 out[8] {};
    ASSERT_EQ (report.unpackPayload (out, 8), 8);
    EXPECT_EQ (Bytes (out, out + 8), (Bytes { 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xff, 0x10 }));
    EXPECT_EQ (report.unpackPayload (out, 2), 2);
}
