/*
 * Pins down the bytes exchanged with the device: outgoing sysex frames, 7-bit packing, colour
 * encodings and LED records, then incoming key messages, product info answers and the header of
 * imported files. Most tests compare exact bytes or table rows at the edges of a range. One test
 * goes further and sends the largest LED message through an emulated device, to show that what the
 * builder accepts also arrives whole. Frames share a seven-byte header followed by a command byte,
 * which is where the 8 in the size checks comes from.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselProtocol.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    // Packs into a buffer with room for one lead byte per started group of seven and at least one
    // byte to spare, then keeps only the length that briselPack7Bit returned. The 0xEE filler
    // makes a counted but unwritten byte stand out in a comparison.
    Bytes packed (Bytes in)
    {
        std::vector<juce::uint8> src (in.begin(), in.end()), out (in.size() + in.size() / 7 + 2, 0xEE);
        const int n = briselPack7Bit (src.data(), out.data(), (int) src.size());
        return Bytes (out.begin(), out.begin() + n);
    }

    // A failing ASSERT leaves only this helper, so the calling test goes on with its next check.
    void expectSevenBitClean (const juce::MidiMessage& m)
    {
        for (int b : dataOf (m))
            ASSERT_LT (b, 0x80);
    }
}

TEST (BriselProtocol, BuildersWriteTheFrameAndTheirPayload)
{
    EXPECT_EQ (rawOf (briselProductInfoRequest()), (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x00, 0xF7 }));
    EXPECT_EQ (rawOf (briselBootloaderModeRequest()), (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x77, 0xF7 }));
    EXPECT_EQ (rawOf (makeBriselSysex (0x66, 1, false)), (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x66, 0x01, 0xF7 }));

    const juce::uint8 stop[] { 0x05, 0x00 };
    EXPECT_EQ (rawOf (makeBriselSysexWithData (0x6F, stop, 2)),
               (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x6F, 0x05, 0x00, 0xF7 }));

    // The payload is the packed form of the block: 0x80 and 0xFF are bytes 0 and 2, so the lead
    // byte is 1 + 4 = 0x05, followed by the low seven bits of each byte.
    const juce::uint8 block[] { 0x80, 0x01, 0xFF };
    EXPECT_EQ (rawOf (makeBriselSysexPacked (0x02, block, 3)),
               (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x02, 0x05, 0x00, 0x01, 0x7F, 0xF7 }));
}

TEST (BriselProtocol, NoBuilderLetsAByteOf0x80OrMoreIntoTheFrame)
{
    // The 2000 bytes are meant to be more than a frame may carry, so the same messages test both
    // the masking of high bits and the limit on the payload.
    std::vector<juce::uint8> high (2000, 0xFF);
    for (const auto& m : { makeBriselSysex (0x90, 0xC8, false),
                           makeBriselSysexWithData (0x70, high.data(), 2000),
                           makeBriselSysexPacked (0x01, high.data(), 2000) })
    {
        expectSevenBitClean (m);
        // getSysExDataSize leaves out the 0xF0 and 0xF7 around the data.
        EXPECT_LE (m.getSysExDataSize(), 8 + briselMaxPayload);
    }
}

TEST (BriselProtocol, PackingPutsTheTopBitOfByteIIntoBitIOfTheLeadByte)
{
    EXPECT_EQ (packed ({ 0x80, 0x01, 0xFF }), (Bytes { 0x05, 0x00, 0x01, 0x7F }));
    EXPECT_EQ (packed ({ 0x01, 0x02, 0x03 }), (Bytes { 0x00, 0x01, 0x02, 0x03 }));
    // The seventh byte owns bit 6, the highest bit a lead byte can use without breaking the 7-bit
    // rule itself.
    EXPECT_EQ (packed ({ 0, 0, 0, 0, 0, 0, 0x80 }), (Bytes { 0x40, 0, 0, 0, 0, 0, 0, 0 }));

    // Every started group of seven costs one lead byte: 8 bytes make a full group of 7 + 1 and a
    // short one of 1 + 1, so 10, and 448 = 64 * 7 become 64 * 8 = 512.
    struct Row { int in, out; };
    for (auto row : { Row { 0, 0 }, Row { 7, 8 }, Row { 8, 10 }, Row { 448, 512 } })
        EXPECT_EQ ((int) packed (Bytes ((size_t) row.in, 0x81)).size(), row.out) << row.in;
}

TEST (BriselProtocol, ColourEncodings)
{
    EXPECT_EQ (briselPadColourBytes (0xFF333333), (std::array<juce::uint8, 3> { 0x19, 0x19, 0x19 }));
    EXPECT_EQ (briselPadColourBytes (0xFFFFFFFF), (std::array<juce::uint8, 3> { 0x7F, 0x7F, 0x7F }));
    EXPECT_EQ (briselStaticLedBytes (0xFF333333), (std::array<juce::uint8, 3> { 0x19, 0x19, 0x19 }));
    EXPECT_EQ (briselStaticLedBytes (0xFFFFFFFF), (std::array<juce::uint8, 3> { 127, 127, 127 }));
    // Scaled by 127 / 255, the channels 1, 2 and 3 are about 0.50, 1.00 and 1.49, giving 0, 1 and
    // 1. Cutting the fraction would turn the 2 into 0.
    EXPECT_EQ (briselStaticLedBytes (0xFF010203), (std::array<juce::uint8, 3> { 0, 1, 1 }));   // rounded, not cut

    EXPECT_EQ (briselPadColourIndex (0xFFFF4040), 0);
    EXPECT_EQ (briselPadColourIndex (0xFF80D0FF), 6);
    EXPECT_EQ (briselPadColourIndex (0xFF333333), 17);
    // Index 0 is also the answer for 0xFFFF4040, so a result of 0 does not identify the colour
    // that was passed in.
    EXPECT_EQ (briselPadColourIndex (0xFF123456), 0);
}

TEST (BriselProtocol, PaletteColoursScaleSixBitsAndClampTheIndex)
{
    // A six-bit level v becomes v * 255 / 63, rounded: 18 gives 72.9, so 0x49, and 5 gives 20.2,
    // so 0x14. Indices 200 and -4 must land on the entries 127 and 0.
    struct Row { int index; juce::uint32 argb; };
    for (auto row : { Row { 0, 0xFF000000 }, Row { 3, 0xFFFFFFFF }, Row { 4, 0xFFFF4949 },
                      Row { 127, 0xFF491400 }, Row { 200, 0xFF491400 }, Row { -4, 0xFF000000 },
                      Row { 69, 0xFF2400CA } })
        EXPECT_EQ (briselPaletteColour (row.index).getARGB(), row.argb) << row.index;
}

TEST (BriselProtocol, LedRecordsAndTheirMessage)
{
    const BriselLedRecord records[] {
        makeBriselLedRecord (11, 0, 0xFFFFFFFF, 0),   // static: type 3 and three colour bytes
        makeBriselLedRecord (12, 1, 0, 5),            // flash: type 1, palette index, 0
        makeBriselLedRecord (13, 2, 0, 9),            // pulse: type 2, palette index
    };
    // Records follow each other without a count or separator, so the type byte alone tells a
    // reader how long each one is: here 5 + 4 + 3 = 12 bytes.
    EXPECT_EQ (rawOf (makeBriselLedSysex (records, 3)),
               (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x70,
                        3, 11, 127, 127, 127,  1, 12, 5, 0,  2, 13, 9,  0xF7 }));
}

TEST (BriselProtocol, AnLedMessageTakesUpTo1016RecordBytesAndRefusesMore)
{
    // Catches log lines for one case. JUCE keeps only a plain pointer to the current logger, so
    // the destructor has to clear it before this object goes away.
    struct Lines : juce::Logger
    {
        Lines()  { juce::Logger::setCurrentLogger (this); }
        ~Lines() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& m) override { lines.add (m); }
        juce::StringArray lines;
    };

    // Records of 5 (type 3), 4 (type 1) and 3 bytes (type 2); a refused list gives an empty
    // message and one log line, never a shortened one.
    struct Case { int type, count, payloadBytes; bool accepted; };
    // The limit counts bytes, not records: 254 * 4 = 1016 fits exactly, 339 * 3 = 1017 is one too
    // many, and with five-byte records the step from 203 to 204 goes from 1015 to 1020.
    const Case cases[] {
        { 3, 38, 190, true }, { 3, 203, 1015, true }, { 1, 254, 1016, true }, { 2, 338, 1014, true },
        { 3, 204, 1020, false }, { 1, 255, 1020, false }, { 2, 339, 1017, false },
        { 3, 260, 1300, false }, { 3, 300, 1500, false },
    };

    for (const auto& c : cases)
    {
        std::vector<BriselLedRecord> records ((size_t) c.count);
        // Key and colour bytes stay below 128 by wrapping, so only the size can decide whether a
        // list is accepted.
        for (int i = 0; i < c.count; ++i)
            records[(size_t) i] = { (juce::uint8) c.type, (juce::uint8) (i % 128), (juce::uint8) (i / 128), (juce::uint8) (i % 128), 5 };

        Lines log;
        const auto m = makeBriselLedSysex (records.data(), c.count);
        if (c.accepted)
        {
            EXPECT_EQ (m.getSysExDataSize(), 8 + c.payloadBytes) << c.count;
            EXPECT_TRUE (log.lines.isEmpty()) << c.count;
        }
        else
        {
            EXPECT_EQ (m.getSysExDataSize(), 0) << c.count;
            EXPECT_EQ (log.lines, juce::StringArray ("makeBriselLedSysex : " + juce::String (c.payloadBytes)
                                                     + " record bytes refused (at most 1016)")) << c.count;
        }
    }
}

TEST (BriselProtocol, The203RecordMessageReachesEveryLedOfTheDevice)
{
    EmulatedMidiHub hub;
    auto& emulated = hub.add<EmulatedBrisel>();
    Sender sender;
    sender.connect (hub, emulated.getPortIdentifier());

    std::vector<BriselLedRecord> records (203);
    // LED numbers wrap after 127, so records 128 to 202 write LEDs 0 to 74 a second time. The
    // first colour byte, i / 128, tells the passes apart: 1 for a rewritten LED, 0 for the rest.
    for (int i = 0; i < 203; ++i)
        records[(size_t) i] = { 3, (juce::uint8) (i % 128), (juce::uint8) (i / 128), (juce::uint8) (i % 128), 5 };
    sender.sendToMidiOutputs (makeBriselLedSysex (records.data(), 203), "Light FX");
    ASSERT_TRUE (LumenTest::hubDone (hub));

    EXPECT_EQ (emulated.getLed (0), (EmulatedBrisel::LedState { 3, 1, 0, 5 }));
    EXPECT_EQ (emulated.getLed (74), (EmulatedBrisel::LedState { 3, 1, 74, 5 }));     // the last record
    // The first LED that the second pass does not reach, so it still holds the value of record 75.
    EXPECT_EQ (emulated.getLed (75), (EmulatedBrisel::LedState { 3, 0, 75, 5 }));
    EXPECT_EQ (emulated.getLed (127), (EmulatedBrisel::LedState { 3, 0, 127, 5 }));
    EXPECT_EQ (emulated.getNumBadFrames(), 0);
    sender.detach();
    ASSERT_TRUE (LumenTest::hubDone (hub));
}

TEST (BriselProtocol, PadInputKeys)
{
    struct Row { juce::MidiMessage message; bool isKey; int key; bool pressed; int value; };
    // Notes count rows from the other end than keys do: the tens digit is mirrored and the units
    // digit kept, so 81 becomes 11 and 45 becomes 55. Controllers 104 to 111 become keys 1 to 8.
    // The refused rows sit just outside these ranges or have a units digit of 0, and a value of 0
    // counts as a release even in a note-on.
    const Row rows[] {
        { juce::MidiMessage::noteOn (1, 81, (juce::uint8) 100), true, 11, true, 100 },
        { juce::MidiMessage::noteOn (1, 11, (juce::uint8) 1), true, 81, true, 1 },
        { juce::MidiMessage::noteOn (1, 89, (juce::uint8) 0), true, 19, false, 0 },
        { juce::MidiMessage::noteOff (1, 45), true, 55, false, 0 },
        { juce::MidiMessage::controllerEvent (1, 104, 64), true, 1, true, 64 },
        { juce::MidiMessage::controllerEvent (1, 111, 0), true, 8, false, 0 },
        { juce::MidiMessage::noteOn (1, 10, (juce::uint8) 100), false, 0, false, 0 },
        { juce::MidiMessage::noteOn (1, 90, (juce::uint8) 100), false, 0, false, 0 },
        { juce::MidiMessage::noteOn (1, 20, (juce::uint8) 100), false, 0, false, 0 },
        { juce::MidiMessage::controllerEvent (1, 103, 64), false, 0, false, 0 },
        { juce::MidiMessage::controllerEvent (1, 112, 64), false, 0, false, 0 },
        { juce::MidiMessage::pitchWheel (1, 100), false, 0, false, 0 },
    };

    for (const auto& row : rows)
    {
        BriselPadInput input;
        ASSERT_EQ (briselPadInputFromMidi (row.message, input), row.isKey) << row.message.getDescription();
        if (row.isKey)
        {
            EXPECT_EQ (input.key, row.key);
            EXPECT_EQ (input.pressed, row.pressed);
            EXPECT_EQ (input.value, row.value);
        }
    }
}

TEST (BriselProtocol, ProductInfoAnswerNeedsExactlyFourteenBytes)
{
    int product = 0, firmware = 0;
    // The product 5 stands at index 10 and the last three bytes form the firmware number, highest
    // first: 01 02 03 gives 0x010203.
    const std::vector<juce::uint8> answer { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x12, 0x00, 0x00, 0x00, 0x05, 0x01, 0x02, 0x03 };
    ASSERT_TRUE (readBriselProductInfo (answer.data(), 14, product, firmware));   // any seventh byte
    EXPECT_EQ (product, 5);
    EXPECT_EQ (firmware, 0x010203);

    // The extra byte gives the length 15 real memory behind it, while 13 simply understates the
    // valid answer.
    auto longer = answer;
    longer.push_back (0);
    EXPECT_FALSE (readBriselProductInfo (answer.data(), 13, product, firmware));
    EXPECT_FALSE (readBriselProductInfo (longer.data(), 15, product, firmware));

    auto foreign = answer;
    foreign[5] = 0x6E;
    EXPECT_FALSE (readBriselProductInfo (foreign.data(), 14, product, firmware));
}

TEST (BriselProtocol, ImportedFileHeaderChecksRunInOrder)
{
    auto doc = [] (const char* json) { return juce::JSON::parse (json); };
    struct Row { const char* json; const char* error; };
    // Rows with several faults fix the order of the checks: a wrong device is named before a wrong
    // format, and a wrong format before a version that is too new.
    const Row rows[] {
        { "[1]", "It is not an Brisel file." },
        { "{\"format\":\"BriselPreset\"}", "It was not written by the Brisel editor." },
        { "{\"device\":\"Other\",\"format\":\"x\",\"formatVersion\":9}", "It was not written by the Brisel editor." },
        { "{\"device\":\"Brisel\"}", "It is not an Brisel file." },
        { "{\"device\":\"Brisel\",\"format\":\"BriselLightEffect\",\"formatVersion\":9}",
          "It is a BriselLightEffect file, not a BriselPreset file." },
        { "{\"device\":\"Brisel\",\"format\":\"BriselPreset\",\"formatVersion\":2}",
          "It was written by a newer version of this application." },
        { "{\"device\":\"Brisel\",\"format\":\"BriselPreset\",\"formatVersion\":1.5}", "" },
        { "{\"device\":\"Brisel\",\"format\":\"BriselPreset\"}", "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (validateImportedFile (doc (row.json), "BriselPreset").getErrorMessage(), row.error) << row.json;
}
