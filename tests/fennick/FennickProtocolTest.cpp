/*
 * Checks the message layer of the device: how a request for one parameter becomes a block message,
 * how received bytes change a ParameterState, and whether the parameter table and the block list
 * agree. Expected messages are int vectors that framed() wraps in the envelope, compared with
 * bytesOf() of the real MidiMessage. documentedBlocks() is a second, hand-written copy of the
 * block layout, so the builder is measured against something other than its own table. Recorder
 * listens to a ParameterState and keeps its notifications in order of arrival.
 */
#include <gtest/gtest.h>
#include "devices/fennick/FennickProtocol.h"

using namespace Lumenstation;
using Bytes = std::vector<int>;

namespace
{
    Bytes bytesOf (const juce::MidiMessage& m)
    {
        return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }

    // Wraps a body in the envelope of the expected messages: framed ({ 0x7d }) gives f0 00 20 32
    // 00 01 42 00 7d f7, so a body of n bytes makes a message of n + 9.
    Bytes framed (Bytes body)
    {
        Bytes all { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00 };
        all.insert (all.end(), body.begin(), body.end());
        all.push_back (0xf7);
        return all;
    }

    /** The blocks as the protocol documents them: command, fixed bytes, parameters in payload order. */
    struct BlockText { int command; Bytes fixed; Bytes parameters; };

    Bytes range (int first, int last)
    {
        Bytes r;
        for (int i = first; i <= last; ++i)
            r.push_back (i);
        return r;
    }

    // The order of parameters within an entry is their byte order on the wire, and the position in
    // the list plus one is the block number printed in failures. Row 175 stands in two blocks,
    // 0x28 and 0x74 0x40, because it fills a slot in both; the other rows stand in one. Banked
    // blocks have two fixed bytes, such as 0x1d followed by 0 or 1.
    const std::vector<BlockText>& documentedBlocks()
    {
        static const std::vector<BlockText> blocks {
            { 0x74, { 0x10 }, range (0, 4) },   { 0x74, { 0x11 }, range (5, 9) },   { 0x74, { 0x12 }, range (10, 12) },
            { 0x74, { 0x14 }, range (13, 24) }, { 0x1a, {}, { 25 } },               { 0x1b, {}, { 26 } },
            { 0x28, {}, { 27, 175, 28 } },      { 0x74, { 0x40 }, { 29, 30, 175 } }, { 0x74, { 0x22 }, range (31, 33) },
            { 0x11, {}, { 34 } },               { 0x74, { 0x2a }, range (35, 38) }, { 0x74, { 0x2b }, range (39, 45) },
            { 0x74, { 0x08 }, { 46 } },         { 0x74, { 0x24 }, { 47 } },         { 0x74, { 0x25 }, { 48 } },
            { 0x74, { 0x41 }, range (49, 56) }, { 0x74, { 0x21 }, range (57, 68) }, { 0x74, { 0x15 }, range (69, 72) },
            { 0x74, { 0x16 }, range (73, 76) }, { 0x74, { 0x17 }, range (77, 80) }, { 0x74, { 0x18 }, range (81, 84) },
            { 0x74, { 0x19 }, range (85, 88) }, { 0x74, { 0x1a }, range (89, 92) }, { 0x74, { 0x1b }, { 93 } },
            { 0x74, { 0x23 }, { 94 } },
            { 0x74, { 0x1d, 0 }, range (95, 102) },  { 0x74, { 0x1d, 1 }, range (103, 110) },
            { 0x74, { 0x1e, 0 }, range (111, 118) }, { 0x74, { 0x1e, 1 }, range (119, 126) },
            { 0x74, { 0x1c, 0 }, range (127, 134) }, { 0x74, { 0x1c, 1 }, range (135, 142) },
            { 0x74, { 0x1f, 0 }, range (143, 150) }, { 0x74, { 0x1f, 1 }, range (151, 158) },
            { 0x74, { 0x20, 0 }, range (159, 166) }, { 0x74, { 0x20, 1 }, range (167, 174) },
        };
        return blocks;
    }

    struct Recorder : ParameterState::Listener
    {
        void parameterChanged (int p, int v) override { changes.push_back ({ p, v }); }
        std::vector<std::pair<int, int>> changes;
    };
}

TEST (FennickProtocol, FixedMessages)
{
    EXPECT_EQ (bytesOf (Fennick::buildSimple (0x08, 0x00, false)), framed ({ 0x08, 0x00 }));
    EXPECT_EQ (bytesOf (Fennick::buildSimple (0x7d, 0x00, true)), framed ({ 0x7d }));
    EXPECT_EQ (bytesOf (Fennick::productInfoRequest()), framed ({ 0x08, 0x00 }));
    EXPECT_EQ (bytesOf (Fennick::factoryRestoreRequest()), framed ({ 0x7d }));
    EXPECT_EQ (bytesOf (Fennick::bootloaderRequest()), framed ({ 0x03, 0x30 }));
    EXPECT_EQ (bytesOf (Fennick::bootloaderProductInfoRequest()), framed ({ 0x00 }));
}

TEST (FennickProtocol, PackingPutsTheFirstTopBitIntoBitSix)
{
    // Seven data bytes become eight: a leading byte collects their top bits, then they follow with
    // bit 7 cleared. In the first group 0x80 sets bit 6 and the seventh byte, 0xff, sets bit 0,
    // which gives 0x41. The eighth byte opens a second group with its own leading byte, so 8 bytes
    // become 10.
    const juce::uint8 in[] { 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xff, 0x10 };
    juce::uint8 out[16] {};
    ASSERT_EQ (Fennick::pack (in, 8, out), 10);
    EXPECT_EQ (Bytes (out, out + 10), (Bytes { 0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7f, 0x00, 0x10 }));

    // A partial group still needs its leading byte: 200 bytes are 28 groups of seven plus four, so
    // 28 * 8 + 5 = 229. Empty input gives empty output, not a lone leading byte.
    for (auto [n, packed] : { std::pair { 0, 0 }, { 7, 8 }, { 8, 10 }, { 200, 229 } })
    {
        std::vector<juce::uint8> data ((size_t) n), packedBytes ((size_t) packed + 1), back ((size_t) n + 1);
        for (int i = 0; i < n; ++i)
            data[(size_t) i] = (juce::uint8) (i * 37 + 200);
        EXPECT_EQ (Fennick::pack (data.data(), n, packedBytes.data()), packed) << n;
        EXPECT_EQ (Fennick::unpack (packedBytes.data(), packed, back.data(), n), n) << n;
        EXPECT_TRUE (std::equal (data.begin(), data.end(), back.begin())) << n;
    }
}

TEST (FennickProtocol, GetAndSetOfEveryBlock)
{
    ParameterState state (Fennick::parameterTable());
    // Distinct values wherever the ranges allow them, so a slot taken from the wrong row shows.
    for (int p = 0; p < Fennick::numParameters; ++p)
        state.setValue (p, p % (state.getTable()[p].maximum + 1));
    // The loop gives the filler 175 % 128 = 47. Replacing that with another known value checks
    // that a set sends the stored filler and not a constant 0.
    state.setValue (Fennick::reserveParameter, 99);

    const auto& blocks = documentedBlocks();
    ASSERT_EQ ((int) blocks.size(), 35);
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        const auto& text = blocks[b];
        Bytes get { text.command };
        get.insert (get.end(), text.fixed.begin(), text.fixed.end());
        Bytes set = get;
        for (int p : text.parameters)
            set.push_back (state.getValue (p));

        // Any row of a block must yield the whole block, so the same get and set are expected for
        // each of its rows.
        for (int p : text.parameters)
        {
            // The filler belongs to two blocks and so identifies neither; the check after the
            // loops expects an empty message for it.
            if (p == Fennick::reserveParameter)
                continue;
            EXPECT_EQ (bytesOf (Fennick::buildParamMessage (p, state, true)), framed (get)) << "block " << b + 1 << " row " << p;
            EXPECT_EQ (bytesOf (Fennick::buildParamMessage (p, state, false)), framed (set)) << "block " << b + 1 << " row " << p;
        }
    }

    EXPECT_EQ (Fennick::buildParamMessage (Fennick::reserveParameter, state, true).getSysExDataSize(), 0);
}

TEST (FennickProtocol, SetsAtDefaultsAndTheWholeBlockOfOneParameter)
{
    ParameterState state (Fennick::parameterTable());
    EXPECT_EQ (bytesOf (Fennick::buildParamMessage (95, state, true)), framed ({ 0x74, 0x1d, 0x00 }));
    EXPECT_EQ (bytesOf (Fennick::buildParamMessage (25, state, true)), framed ({ 0x1a }));
    EXPECT_EQ (bytesOf (Fennick::buildParamMessage (27, state, false)), framed ({ 0x28, 0x00, 0x00, 0x00 }));
    EXPECT_EQ (bytesOf (Fennick::buildParamMessage (57, state, false)), framed ({ 0x74, 0x21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    // Row 23 sits at position 23 - 13 = 10 of block 0x14, so ten zeros come before its 100 and the
    // value of row 24 after it.
    state.setValue (23, 100);
    EXPECT_EQ (bytesOf (Fennick::buildParamMessage (23, state, false)), framed ({ 0x74, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0 }));
}

TEST (FennickProtocol, DeviceReportsUpdateTheFirstMatchingBlock)
{
    // The first byte of message is the command and the rest becomes the payload. A message that
    // matches no block must leave changes empty.
    struct Case { Bytes message; bool matches; std::vector<std::pair<int, int>> changes; };
    const Case cases[] {
        // bank B ports, not bank A's
        { { 0x74, 0x1d, 0x01, 0, 1, 0, 1, 0, 1, 0, 1 }, true, { { 103, 0 }, { 104, 1 }, { 105, 0 }, { 106, 1 }, { 107, 0 }, { 108, 1 }, { 109, 0 }, { 110, 1 } } },
        // a short answer covers only its bytes
        { { 0x74, 0x1d, 0x01, 1, 0, 1 }, true, { { 103, 1 }, { 104, 0 }, { 105, 1 } } },
        // the filler's slot in the middle
        { { 0x28, 1, 55, 1 }, true, { { 27, 1 }, { 175, 55 }, { 28, 1 } } },
        // brightness and transpose; the filler stays 0
        { { 0x74, 0x40, 0x02, 0x01, 0x00 }, true, { { 29, 2 }, { 30, 1 } } },
        // a longer answer's extra bytes are ignored
        { { 0x11, 7, 9, 9 }, true, { { 34, 7 } } },
        // the stand-alone 1A is not the sub-command 1A of 74
        { { 0x1a, 3 }, true, { { 25, 3 } } },
        { { 0x74, 0x1a, 5, 6, 7, 8 }, true, { { 89, 5 }, { 90, 6 }, { 91, 7 }, { 92, 8 } } },
        { { 0x74, 0x33, 1 }, false, {} },
        { { 0x74 }, false, {} },
        { { 0x09, 0, 1, 0, 0 }, false, {} },
    };

    for (const auto& c : cases)
    {
        // A new state for each case starts from the table defaults. A value left by an earlier
        // case could hide a notification, as a filler written with its default 0 gives none.
        ParameterState state (Fennick::parameterTable());
        Recorder recorder;
        state.addListener (&recorder);
        std::vector<juce::uint8> payload (c.message.begin() + 1, c.message.end());
        EXPECT_EQ (Fennick::applyDeviceMessage (state, c.message[0], payload.data(), (int) payload.size()), c.matches);
        EXPECT_EQ (recorder.changes, c.changes) << std::hex << c.message[0] << " " << c.message.size();
        EXPECT_EQ (state.getValue (Fennick::reserveParameter), c.message[0] == 0x28 ? 55 : 0);
    }
}

TEST (FennickProtocol, OnlyFennickMessagesAreParsed)
{
    auto sysex = [] (Bytes data)
    {
        std::vector<juce::uint8> b (data.begin(), data.end());
        return juce::MidiMessage::createSysExMessage (b.data(), (int) b.size());
    };

    // createSysExMessage adds f0 and f7, so the data starts with the prefix. Its seventh byte is
    // 0x55 here instead of 0x00 and must not stop the parse. Command 0x09 and four version bytes
    // follow, the most significant first: 00 01 00 00 is 1 << 16 = 65536.
    const auto answer = sysex ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x55, 0x09, 0x00, 0x01, 0x00, 0x00 });
    const auto parsed = Fennick::parse (answer);
    ASSERT_TRUE (parsed);
    EXPECT_EQ (Fennick::productInfoVersion (parsed), 65536);

    const auto longAnswer = sysex ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x09, 0x00, 0x01, 0x00, 0x00, 0x00 });
    EXPECT_EQ (Fennick::productInfoVersion (Fennick::parse (longAnswer)), -1);

    const auto foreign = sysex ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6d, 0x00, 0x09, 0x00, 0x01, 0x00, 0x00 });
    const auto tooShort = sysex ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00 });
    EXPECT_FALSE (Fennick::parse (foreign));
    EXPECT_FALSE (Fennick::parse (tooShort));
    EXPECT_FALSE (Fennick::parse (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)));
}

TEST (FennickCatalogue, RowsAndBlocks)
{
    const auto& table = Fennick::parameterTable();
    ASSERT_EQ (table.size(), 176);

    // Samples spread over the table, first and last row included, tie index, key and range
    // together; a row inserted or removed shifts the later ones and fails here.
    struct Row { int index; const char* name; int def, min, max; };
    for (const auto& r : { Row { 0, "Track1MidiChannelInput", 0, 0, 16 }, Row { 12, "MetronomeSignature", 4, 1, 16 },
                           Row { 35, "cvRouteVoice1", 0, 0, 4 }, Row { 48, "GlobalChannel", 16, 0, 16 },
                           Row { 68, "DrumMapTrack10", 0, 0, 127 }, Row { 76, "Track4BaseNote", 60, 0, 127 },
                           Row { 94, "DrumGateAccent", 0, 0, 25 }, Row { 110, "Knob8BankBPort", 2, 0, 2 },
                           Row { 167, "Knob1BankBCCMax", 0, 0, 127 }, Row { 175, "Reserve", 0, 0, 127 } })
    {
        EXPECT_EQ (table[r.index].key, r.name);
        EXPECT_EQ (table[r.index].defaultValue, r.def) << r.name;
        EXPECT_EQ (table[r.index].minimum, r.min) << r.name;
        EXPECT_EQ (table[r.index].maximum, r.max) << r.name;
    }

    // Every parameter but the filler travels in exactly one block.
    std::vector<int> count (176, 0);
    for (const auto& block : Fennick::parameterBlocks())
        for (int p : block.parameters)
            ++count[(size_t) p];
    for (int p = 0; p < 175; ++p)
        EXPECT_EQ (count[(size_t) p], 1) << p;

    // One entry for each block. The entries checked are the first row of their block: 27 for the
    // seventh and 29 for the eighth. As one row fetches its whole block, 35 requests cover the
    // table.
    const auto list = Fennick::syncBlockList();
    ASSERT_EQ (list.size(), 35u);
    EXPECT_EQ (list.front(), 0);
    EXPECT_EQ (list[6], 27);
    EXPECT_EQ (list[7], 29);
    EXPECT_EQ (list.back(), 167);
}
