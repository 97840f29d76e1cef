/*
 * Pins the byte layout of the Ystrel protocol without a keyboard attached. The helpers build a
 * message or packed block and widen its bytes to int, so a failed comparison prints numbers. Fixed
 * and parameter messages are compared whole, from 0xf0 to 0xf7, while the packing cases work on
 * bare payload bytes. The last test fixes the order of the sync list, which decides the sequence
 * of commands in a sync pass.
 */
#include "YstrelTestSupport.h"
#include "devices/ystrel/YstrelParameters.h"
#include "devices/ystrel/YstrelProtocol.h"

using namespace Lumenstation;
using namespace YstrelTest;
using namespace Lumenstation::YstrelProtocol;

namespace
{
    std::vector<int> packed (std::vector<juce::uint8> in)
    {
        // Room for one prefix byte per started group of seven, plus a spare: 512 bytes give 512 +
        // 73 + 2 = 587, and 586 are used. The returned count cuts off the 0xee filler.
        std::vector<juce::uint8> out (in.size() + in.size() / 7 + 2, 0xee);
        const int n = packYstrel7Bit (in.data(), out.data(), (int) in.size());
        return std::vector<int> (out.begin(), out.begin() + n);
    }

    std::vector<int> setOf (int index, int value)
    {
        // A fresh state holds the table's defaults, so the other values sharing the command are
        // known.
        ParameterState state (Ystrel::parameterTable());
        state.setValue (index, value);
        return bytesOf (Ystrel::makeParameterMessage (index, state, false));
    }

    std::vector<int> getOf (int index)
    {
        ParameterState state (Ystrel::parameterTable());
        return bytesOf (Ystrel::makeParameterMessage (index, state, true));
    }
}

TEST (YstrelProtocol, FixedMessagesHaveTheirBytes)
{
    EXPECT_EQ (bytesOf (ystrelProductInfoRequest()), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x00, 0xf7 }));
    EXPECT_EQ (bytesOf (ystrelBootloaderRequest()), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x77, 0xf7 }));
    EXPECT_EQ (bytesOf (ystrelFactoryReset()), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x7d, 0xf7 }));
    EXPECT_EQ (bytesOf (ystrelFavouriteRead (3)), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x42, 0x03, 0xf7 }));
    EXPECT_EQ (bytesOf (ystrelFavouriteSend (7)), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x43, 0x07, 0xf7 }));
}

TEST (YstrelProtocol, ParameterMessagesHaveTheirBytes)
{
    const std::vector<int> head { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f };
    auto with = [&head] (std::vector<int> rest) { auto v = head; v.insert (v.end(), rest.begin(), rest.end()); return v; };

    EXPECT_EQ (setOf (Ystrel::pitchBendRange, 2), with ({ 0x47, 0x02, 0xf7 }));
    // A pad has three parameters under one command, so the tenth pad's first parameter is asked
    // for by pad index 9.
    EXPECT_EQ (getOf (Ystrel::firstPad + 3 * 9), with ({ 0x40, 0x09, 0xf7 }));        // Pad2BankB
    // 300 is 0x012c, sent high byte first. Neither byte has its top bit set, so the prefix is 0.
    EXPECT_EQ (setOf (Ystrel::arpTempo, 300), with ({ 0x16, 0x00, 0x01, 0x2c, 0xf7 }));
    // 255 is 0x00ff: the low byte goes out as 0x7f, and its top bit becomes bit 1 of the prefix,
    // 0x02.
    EXPECT_EQ (setOf (Ystrel::luminance, 255), with ({ 0x4b, 0x02, 0x00, 0x7f, 0xf7 }));
    EXPECT_EQ (getOf (Ystrel::knobBank), with ({ 0x45, 0xf7 }));
    EXPECT_EQ (setOf (Ystrel::knobBank, 1), with ({ 0x45, 0x01, 0xf7 }));
    // Every value of a shared command goes out with it, prefix first.
    EXPECT_EQ (setOf (Ystrel::joystickYMode, 2), with ({ 0x41, 0x01, 0x02, 0x00, 0x00, 0x00, 0xf7 }));

    ParameterState state (Ystrel::parameterTable());
    EXPECT_EQ (Ystrel::makeParameterMessage (Ystrel::favouriteIndex, state, false).getSysExDataSize(), 0);
    EXPECT_EQ (Ystrel::makeParameterMessage (Ystrel::reserve, state, false).getSysExDataSize(), 0);
}

TEST (YstrelProtocol, PacksSevenBitGroupsLowBitFirst)
{
    EXPECT_EQ (packed ({ 0x01, 0x2c }), (std::vector<int> { 0x00, 0x01, 0x2c }));
    EXPECT_EQ (packed ({ 0x00, 0xff }), (std::vector<int> { 0x02, 0x00, 0x7f }));
    // Seven set top bits fill the first prefix, 0x7f. The eighth byte starts a new group with its
    // own prefix, 0x01.
    EXPECT_EQ (packed ({ 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87 }),
               (std::vector<int> { 0x7f, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x01, 0x07 }));
    EXPECT_TRUE (packed ({}).empty());
    // 512 bytes are 73 full groups and one byte more, so 74 prefixes: 512 + 74 = 586.
    EXPECT_EQ (packed (std::vector<juce::uint8> (512, 0xaa)).size(), 586u);

    const juce::uint8 in[] { 0x02, 0x00, 0x7f };
    juce::uint8 out[2] {};
    EXPECT_EQ (unpackYstrel7Bit (in, out, 3, 2), 2);
    EXPECT_EQ (out[0], 0x00);
    EXPECT_EQ (out[1], 0xff);

    // A full firmware block becomes one message of 586 packed bytes.
    const std::vector<juce::uint8> block (512, 0x81);
    // Seven header bytes, the command and the packed block; JUCE's size leaves out 0xf0 and 0xf7.
    EXPECT_EQ (ystrelFirmwareData (block.data(), 512).getSysExDataSize(), 7 + 1 + 586);
}

TEST (YstrelProtocol, RecognisesItsHeaderOnly)
{
    struct Case { std::vector<juce::uint8> body; bool accepted; };
    const Case cases[] {
        { { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f, 0x00 }, true },
        { { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x00, 0x00 }, true },   // byte 6 is not compared
        { { 0x00, 0x20, 0x32, 0x00, 0x01, 0x45, 0x7f }, false },        // no command byte
        { { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x7f, 0x00 }, false },  // another family
        { { 0x00, 0x20, 0x33, 0x00, 0x01, 0x45, 0x7f, 0x00 }, false },
        { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isYstrelSysEx (c.body.data(), (int) c.body.size()), c.accepted) << c.body.size();
}

TEST (YstrelProtocol, SyncListHoldsTheFirstParameterOfEveryCommand)
{
    std::vector<int> expected { 0, 1, 2, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15 };
    for (int i = 16; i <= 25; ++i) expected.push_back (i);
    expected.insert (expected.end(), { 26, 27, 28 });
    for (int i = 29; i <= 36; ++i) expected.push_back (i);
    expected.insert (expected.end(), { 37, 41 });
    for (int i = 45; i <= 90; i += 3) expected.push_back (i);
    // Three interleaved runs of 16, one after the other: 93 to 138, then 94 to 139, then 95 to
    // 140. The list is therefore not ascending, and its total is 100 entries.
    for (int first : { 93, 94, 95 })
        for (int i = first; i <= first + 45; i += 3)
            expected.push_back (i);

    EXPECT_EQ (Ystrel::buildSyncList(), expected);
}
