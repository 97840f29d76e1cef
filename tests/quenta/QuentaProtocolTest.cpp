/*
 * Checks the device's wire format and its parameter table without any device: messages are
 * compared byte for byte as hex text, and the state is fed payloads directly. Values travel as
 * 7-bit data, so anything that may exceed 0x7f is packed with an extra byte that carries the top
 * bits. The table gives each setting a row number, and the state, the message builders and the
 * choice lists all work by that number. Several tests use bare row numbers, so a change in the
 * table's order shows up here first.
 */
#include "QuentaTestSupport.h"
#include "devices/quenta/QuentaParameters.h"
#include "devices/quenta/QuentaProtocol.h"

using namespace Lumenstation;
using namespace QuentaTest;

namespace
{
    // Returns the row count for an unknown name, the same value that the lookups under test use
    // for no row.
    Quenta::Parameter rowNamed (const juce::String& name)
    {
        const auto& t = quentaParameterTable();
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].name == name)
                return (Quenta::Parameter) i;
        return Quenta::parameterCount;
    }
}

TEST (QuentaProtocol, FixedMessagesAreExact)
{
    struct Case { juce::MidiMessage message; const char* bytes; };
    // A wide value is sent as a byte of top bits and then two 7-bit bytes. 300 is 0x012C with no
    // top bits set, giving 00 01 2C; 0x80 is 00 80, whose second byte has its top bit set, giving
    // 02 00 00. The byte before these is the button's index, counted from zero. In these cases
    // messages with an index end in 00, while LedLuminosity, which has none, gets no such byte.
    const Case cases[] {
        { quentaProductInfoRequest(),    "F00020327F6400F7" },
        { quentaBootloaderModeRequest(), "F00020327F6477F7" },
        { quentaFirmwareDoneMessage(),   "F00020327F640DF7" },
        { quentaCommand72Message(),      "F00020327F647200F7" },
        { quentaFirmwareSizeMessage (0x00012345), "F00020327F64050000012345F7" },
        { quentaFirmwareSizeMessage (0x00000280), "F00020327F6405080000020" "0F7" },
        { quentaDataMessage (0x7a, nullptr, 0), "F00020327F647A00F7" },
        { quentaParameterGetMessage (rowNamed ("Btn6Type")), "F00020327F64310500F7" },
        { quentaParameterSetMessage (rowNamed ("Btn1Param"), 300), "F00020327F64330000012C00F7" },
        { quentaParameterSetMessage (rowNamed ("Btn1Param"), 0x80), "F00020327F6433000200" "0000F7" },
        { quentaParameterSetMessage (rowNamed ("LedLuminosity"), 9), "F00020327F644009F7" },
        { quentaParameterGetMessage (rowNamed ("LedLuminosity")), "F00020327F6440F7" },
        { quentaParameterSetMessage (rowNamed ("Track2CtrlBeta"), 125), "F00020327F642D01017D00F7" },
        { quentaParameterGetMessage (rowNamed ("Track2CtrlBeta")), "F00020327F642D0100F7" },
    };

    for (auto& c : cases)
        EXPECT_EQ (hex (c.message), c.bytes);

    // Every data byte of the guard-protected reset is below 0x80 and it ends with the 00 byte.
    const auto reset = bytesOf (quentaFactoryResetMessage());
    ASSERT_EQ (reset.size(), 12u);
    EXPECT_EQ (reset[6], 0x7a);
    EXPECT_EQ (reset[10], 0x00);
    // The loop leaves out the first and last byte, F0 and F7, which have their top bit set by
    // definition.
    for (size_t i = 1; i + 1 < reset.size(); ++i)
        EXPECT_LT (reset[i], 0x80);
}

TEST (QuentaProtocol, PackingLengthsAndBitOrder)
{
    struct Case { int in, out; };
    // Each group of up to seven bytes costs one more: 512 bytes make 74 groups, and 512 + 74 =
    // 586.
    for (auto c : { Case { 0, 0 }, Case { 1, 2 }, Case { 7, 8 }, Case { 8, 10 }, Case { 512, 586 } })
    {
        // The input has every top bit set, and the output has eight spare bytes of 0xee, so a
        // write just past the packed length is noticed.
        std::vector<juce::uint8> in ((size_t) c.in, 0x80), out ((size_t) c.out + 8, 0xee);
        EXPECT_EQ (quentaPack7Bit (in.data(), out.data(), c.in), c.out) << c.in;
        EXPECT_EQ (out[(size_t) c.out], 0xee) << "wrote past the packed length for " << c.in;
    }

    // Bit i of the leading byte holds the top bit of byte i. Only byte 3, the 0x80, has one, so
    // the lead is 08 and the 0x80 itself is sent as 00.
    const juce::uint8 four[] { 0x00, 0x00, 0x02, 0x80 };
    juce::uint8 packed[5] {};
    ASSERT_EQ (quentaPack7Bit (four, packed, 4), 5);
    EXPECT_EQ (hex (Bytes (packed, packed + 5)), "0800000200");

    juce::uint8 back[4] {};
    EXPECT_EQ (quentaUnpack7Bit (packed, 5, back, 4), 4);
    EXPECT_EQ (hex (Bytes (back, back + 4)), "00000280");

    std::vector<juce::uint8> block (512, 0xff);
    // 586 packed bytes plus F0, five header bytes, the command and F7 make 594.
    EXPECT_EQ (quentaFirmwareStartMessage (block.data(), 512).getRawDataSize(), 594);
}

TEST (QuentaProtocol, ReaderNeedsTheHeaderAndOnePayloadByte)
{
    auto sysex = [] (Bytes body) { return juce::MidiMessage::createSysExMessage (body.data(), (int) body.size()); };

    // Five header bytes, the command and one payload byte are the least the reader takes; the
    // framework adds F0 and F7. The size it reports counts the payload alone.
    const auto ok = sysex ({ 0x00, 0x20, 0x32, 0x11, 0x64, 0x74, 0x01 });   // device byte not examined
    const auto reply = QuentaProtocol::read (ok);
    ASSERT_TRUE (reply);
    EXPECT_EQ (reply.command, 0x74);
    EXPECT_EQ (reply.size, 1);

    const auto tooShort = sysex ({ 0x00, 0x20, 0x32, 0x7f, 0x64, 0x74 });
    const auto otherFamily = sysex ({ 0x00, 0x20, 0x32, 0x7f, 0x65, 0x74, 0x00 });
    const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    EXPECT_FALSE (QuentaProtocol::read (tooShort));
    EXPECT_FALSE (QuentaProtocol::read (otherFamily));
    EXPECT_FALSE (QuentaProtocol::read (note));
}

//==============================================================================
TEST (QuentaCatalogue, DefaultsAndShape)
{
    const auto& t = quentaParameterTable();
    // These rows mark where groups begin and end. From Btn1Type on, each element takes eight rows,
    // so Foot2Display is 429 + 8 + 7 = 444.
    EXPECT_EQ (t[4].name, "OperatingMode");
    EXPECT_EQ (t[44].name, "Track4CtrlBetaValue");
    EXPECT_EQ (t[45].name, "Btn1Type");
    EXPECT_EQ (t[173].name, "Enc1Type");
    EXPECT_EQ (t[429].name, "Foot1Type");
    EXPECT_EQ (t[444].name, "Foot2Display");

    Quenta::ParameterState state;
    for (Quenta::Parameter row = 0; row < Quenta::parameterCount; ++row)
    {
        const auto name = t[(size_t) row].name;
        int expected = 0;
        // A pattern must match the whole name, so Track1CtrlAlphaValue does not match
        // Track?CtrlAlpha and keeps the default 0.
        if (name == "LedLuminosity")                    expected = 15;
        else if (name == "ControllerOutPort")           expected = 4;
        else if (name == "ClockRateOut")                expected = 3;
        else if (name == "QuantizationMode")            expected = 10;
        else if (name.matchesWildcard ("Track?Port", true))  expected = 4;
        else if (name.matchesWildcard ("Track?CtrlAlpha", true) || name.matchesWildcard ("Track?CtrlBeta", true)) expected = 124;
        else if (name.endsWith ("Val2"))                expected = 127;
        else if (name.endsWith ("Option"))              expected = 1;
        EXPECT_EQ (state.getValue (row), expected) << name;
    }

    // 37 rows in a full pass: no element settings and no controller value rows.
    const auto& list = Quenta::fullSyncList();
    // Of the 45 rows before the element settings, eight are controller value rows: two for each of
    // four tracks. Row 44 is one of them, so the list ends at 43.
    EXPECT_EQ (list.size(), 37u);
    EXPECT_EQ (list.front(), 0);
    EXPECT_EQ (list.back(), 43);
    EXPECT_EQ (std::count (list.begin(), list.end(), 21), 0);
}

TEST (QuentaCatalogue, IncomingMessagesSetTheirRows)
{
    Quenta::ParameterState state;
    struct Case { int command; Bytes payload; int row; int value; };
    // The first payload byte is the index, where there is one: 5 is the sixth button, whose
    // channel is row 45 + 5 * 8 + 1 = 86. For 0x2c the second byte chooses between the pair of
    // rows: 00 sets the controller's value, 01 its number.
    const Case cases[] {
        { 0x32, { 0x05, 0x07 },       86, 7 },     // Btn6Channel
        { 0x2c, { 0x02, 0x00, 0x05 }, 35, 5 },     // Track3CtrlAlphaValue
        { 0x2c, { 0x02, 0x01, 0x7e }, 34, 126 },   // Track3CtrlAlpha
        { 0x33, { 0x00, 0x00, 0x01, 0x2c }, 47, 127 },  // 16-bit 300, clamped to 127
        { 0x40, { 0x14 },             5, 15 },     // LedLuminosity 20 -> 15
    };
    for (auto& c : cases)
    {
        EXPECT_EQ (state.applySysEx (c.command, c.payload.data(), (int) c.payload.size()), c.row) << c.row;
        EXPECT_EQ (state.getValue (c.row), c.value) << c.row;
    }

    // Too short for its addressing or value: nothing changes.
    const Bytes shortWide { 0x00, 0x00, 0x01 }, flagOnly { 0x02 }, unknown { 0x01 };
    // Returning the row count tells the caller that no row was set. The wide value here lacks its
    // last byte, and the second payload stops before its flag.
    EXPECT_EQ (state.applySysEx (0x34, shortWide.data(), 3), Quenta::parameterCount);
    EXPECT_EQ (state.applySysEx (0x2c, flagOnly.data(), 1), Quenta::parameterCount);
    EXPECT_EQ (state.applySysEx (0x50, unknown.data(), 1), Quenta::parameterCount);
    EXPECT_EQ (state.applySysEx (0x40, unknown.data(), 0), Quenta::parameterCount);
    EXPECT_EQ (state.getValue (48), 0);
}

TEST (QuentaCatalogue, LookupsAndValueLists)
{
    // Tracks are seven rows apart, so the fourth track's alpha number is row 20 + 3 * 7 = 41 and
    // its value row 42. In these ids a high digit of 1 picks the value row, the reverse of the
    // flag in a message.
    EXPECT_EQ (Quenta::parameterFromId (0x2c13), 42);
    EXPECT_EQ (Quenta::parameterFromId (0x2c03), 41);
    EXPECT_EQ (Quenta::parameterFromId (0x1f), 4);
    EXPECT_EQ (Quenta::parameterFromId (0x99), Quenta::parameterCount);

    Quenta::ParameterState state;
    const auto& v = state.getValues();
    const auto track1Port = 18;
    // List position and stored value are separate things: "U" comes first but stands for 4. A
    // value not in the list gives -1, and a position outside it gives the row's default.
    EXPECT_EQ (Quenta::itemIndexForValue (track1Port, v, 0), 1);    // "IN"
    EXPECT_EQ (Quenta::itemIndexForValue (track1Port, v, 4), 0);    // "U"
    EXPECT_EQ (Quenta::itemIndexForValue (track1Port, v, 1), -1);
    EXPECT_EQ (Quenta::valueForItemIndex (track1Port, v, 3), 4);    // beyond the two items: the default
    EXPECT_EQ (Quenta::valueForItemIndex (track1Port, v, -1), 4);
    EXPECT_EQ (Quenta::valueForItemIndex (7, v, 1), 1);             // StartOn "CLOCK"
    EXPECT_EQ (Quenta::itemIndexForValue (7, v, 2), -1);

    // The choice lists depend on the operating mode found in the values, and v refers to the live
    // state, so this change takes effect in the calls below.
    state.setValue (Quenta::operatingMode, 2);                       // MIXED: the longest port list
    EXPECT_EQ (Quenta::choiceFor (track1Port, v)->getNumItems(), 8);
    EXPECT_EQ (Quenta::valueForItemIndex (track1Port, v, 7), 7);
    EXPECT_EQ (Quenta::choiceFor (12, v)->getNumItems(), 12);
    EXPECT_EQ (Quenta::choiceFor (13, v)->getNumItems(), 31);
    EXPECT_EQ (Quenta::choiceFor (11, v)->getLabels()[0], "USER");
    EXPECT_EQ (Quenta::valueForItemIndex (11, v, 0), 127);
}

TEST (QuentaCatalogue, ControllerNumberZeroTravelsAsItsValueRow)
{
    Quenta::ParameterState state;
    state.setValue (20, 0);      // Track1CtrlAlpha "CC"
    state.setValue (21, 33);     // Track1CtrlAlphaValue
    // With number 0 the message carries flag 00 and the partner row's 33, which is 0x21. Any other
    // number goes out with flag 01, as 122 does below. This is why a full pass can leave the value
    // rows out.
    EXPECT_EQ (hex (quentaWriteMessage (20, state.getValues())), "F00020327F642C00002100F7");

    state.setValue (20, 122);    // "DELAY": its own row
    EXPECT_EQ (hex (quentaWriteMessage (20, state.getValues())), "F00020327F642C00017A00F7");
}

TEST (QuentaCatalogue, ListenersLastAddedFirstAndSafeAgainstRemoval)
{
    struct L : Quenta::ParameterState::Listener
    {
        L (juce::StringArray& l, const char* n) : log (l), name (n) {}
        void parameterChanged (Quenta::Parameter, int value) override
        {
            log.add (juce::String (name) + juce::String (value));
            // The entry is logged before the callback runs, so the log keeps the true order even
            // when the callback changes the listener list.
            if (onCall) onCall();
        }
        juce::StringArray& log;
        const char* name;
        std::function<void()> onCall;
    };

    Quenta::ParameterState state;
    juce::StringArray log;
    L a (log, "a"), b (log, "b"), c (log, "c");
    state.addListener (&a);
    state.addListener (&b);
    state.addListener (&c);
    state.addListener (&c);
    c.onCall = [&] { state.removeListener (&b); };   // removes one not yet called

    state.setValue (5, 15);                           // unchanged value is still announced
    // The listener added twice is called once and first. The one it removes is skipped, and the
    // walk still reaches the oldest listener.
    EXPECT_EQ (log.joinIntoString (" "), "c15 a15");
}
