/*
 * Checks the bytes the Kelpin builders produce, the packing of 8-bit data into 7-bit form and the
 * tables that describe the parameters. No device is involved: the tests call static functions of
 * KelpinDeviceImpV010100 and compare the results with bytes written out by hand. The named setting
 * builders, the by-id builder and the sync order are also checked against one another, so a
 * setting added to the sync order needs a named builder and a row here.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinParameterDescriptors.h"
#include <random>

using namespace Lumenstation;
using KelpinTest::bytesOf;
using K = KelpinDeviceImpV010100;

namespace
{
    // Wraps a command and its data as they are sent: 0xf0, five header bytes, the tail, 0xf7. The
    // tail 0x74 becomes f0 00 20 32 7f 42 74 f7, so in a whole message the command lies at index
    // 6.
    std::vector<int> framed (std::vector<int> tail)
    {
        std::vector<int> bytes { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x42 };
        bytes.insert (bytes.end(), tail.begin(), tail.end());
        bytes.push_back (0xf7);
        return bytes;
    }
}

TEST (KelpinMessages, EveryCommandRowHasItsExactBytes)
{
    // The slot bytes 1 to 24 are all different and non-zero, so a dropped, repeated or swapped
    // byte shows in the comparison.
    juce::uint8 record[24];
    for (int i = 0; i < 24; ++i)
        record[i] = (juce::uint8) (i + 1);

    std::vector<int> recordTail { 0x01, 0x05, 0x02 };
    for (int i = 0; i < 24; ++i)
        recordTail.push_back (i + 1);

    struct Row { const char* name; juce::MidiMessage message; std::vector<int> tail; };
    // Argument order is not wire order: the delete call takes step 2, sequence 0, note 67 and
    // sends 0, 2, 0x43. A last argument of true asks for the request form, which drops the data,
    // except that 0x6f keeps the sequence and 0x71 the sequence and step. Values above 127 are
    // limited, not masked: note 200 goes out as 0x7f, where masking would give 0x48.
    const Row rows[] = {
        { "product info", K::buildProductInfoRequest(), { 0x00 } },
        { "bootloader status", K::buildGetBootloaderStatus(), { 0x74 } },
        { "bootloader mode", K::buildRequestBootloaderMode(), { 0x77 } },
        { "72 value form", K::buildCommand72 (0, false), { 0x72, 0x00 } },
        { "72 request", K::buildCommand72 (0, true), { 0x72 } },
        { "setting value", K::buildOutputChannel (15), { 0x16, 0x0f } },
        { "setting request", K::buildOutputChannel (15, true), { 0x16 } },
        { "ratchet", K::buildSeqStepRatchet (2, 5, 3, false), { 0x58, 0x02, 0x05, 0x03 } },
        { "note add (note, step, seq)", K::buildSeqNoteAdd (60, 0, 0, false), { 0x68, 0x00, 0x00, 0x3c } },
        { "velocity (note, step, velocity, seq)", K::buildSeqNoteVelocity (60, 0, 127, 0, false), { 0x69, 0x00, 0x00, 0x3c, 0x7f } },
        { "note delete (step, seq, note)", K::buildSeqNoteDelete (2, 0, 67, false), { 0x6a, 0x00, 0x02, 0x43 } },
        { "length (value, seq)", K::buildSequencerLength (16, 2, false), { 0x6b, 0x02, 0x10 } },
        { "swing", K::buildSequencerSwing (60, 1, false), { 0x6c, 0x01, 0x3c } },
        { "gate", K::buildSequencerGate (25, 1, false), { 0x6d, 0x01, 0x19 } },
        { "attribute", K::buildSeqNoteAttribute (0, 0, 60, 3, false), { 0x6e, 0x00, 0x00, 0x3c, 0x03 } },
        { "multi-byte request form", K::buildSeqNoteAttribute (0, 0, 60, 3, true), { 0x6e } },
        { "seq info: length, gate, swing", K::buildSeqInfo (1, 16, 75, 50, false), { 0x6f, 0x01, 0x10, 0x4b, 0x32 } },
        { "seq info request keeps seq", K::buildSeqInfo (1, 16, 75, 50, true), { 0x6f, 0x01 } },
        { "step data", K::buildSeqStepData (1, 5, 2, record, 24, false), [&] { auto t = recordTail; t.insert (t.begin(), 0x71); return t; }() },
        { "step data request keeps seq and step", K::buildSeqStepData (1, 5, 2, record, 24, true), { 0x71, 0x01, 0x05 } },
        { "clear sequence 3: one byte more", K::buildClearSeq (2, false), { 0x73, 0x02, 0x00 } },
        { "by id equals named", K::buildParameterById (0x57, 64, false), { 0x57, 0x40 } },
        { "values stay 7-bit", K::buildSeqNoteAdd (200, 0, 0, false), { 0x68, 0x00, 0x00, 0x7f } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (bytesOf (row.message), framed (row.tail)) << row.name;

    EXPECT_EQ (bytesOf (K::buildParameterById (0x57, 64, false)), bytesOf (K::buildLuminosity (64)));
}

TEST (KelpinMessages, EachNamedSettingsBuilderSendsItsCommand)
{
    // The settings rows of the command table: builder and command byte.
    struct Row { const char* name; juce::MidiMessage (*build) (int, bool); int command; };
    // The builders share one signature, a value and a request flag, so pointers to them let a
    // single loop check them all.
    const std::vector<Row> rows {
        { "buildMIDIChannelSettingsInChannel", &K::buildMIDIChannelSettingsInChannel, 0x07 },
        { "buildMIDIChannelSettingsThru", &K::buildMIDIChannelSettingsThru, 0x08 }, { "buildSustainPedalMode", &K::buildSustainPedalMode, 0x09 },
        { "buildSustainPedalUser", &K::buildSustainPedalUser, 0x0a }, { "buildSustainPedalCCLow", &K::buildSustainPedalCCLow, 0x0b },
        { "buildSustainPedalCCHigh", &K::buildSustainPedalCCHigh, 0x0c }, { "buildSustainPedalCCNum", &K::buildSustainPedalCCNum, 0x0d },
        { "buildHoldSwitchMode", &K::buildHoldSwitchMode, 0x0e }, { "buildHoldSwitchFunction", &K::buildHoldSwitchFunction, 0x0f },
        { "buildSustainPedalFunction", &K::buildSustainPedalFunction, 0x10 }, { "buildModMIDICh", &K::buildModMIDICh, 0x13 },
        { "buildModCCNum", &K::buildModCCNum, 0x14 }, { "buildPitchPitch", &K::buildPitchPitch, 0x15 },
        { "buildOutputChannel", &K::buildOutputChannel, 0x16 }, { "buildVelocityCurve", &K::buildVelocityCurve, 0x19 },
        { "buildAfterTouchCurve", &K::buildAfterTouchCurve, 0x1a }, { "buildClockMode", &K::buildClockMode, 0x20 },
        { "buildTranspositionInputChannel", &K::buildTranspositionInputChannel, 0x21 }, { "buildTapTempoCount", &K::buildTapTempoCount, 0x22 },
        { "buildClockStart", &K::buildClockStart, 0x23 }, { "buildPlayNextSeq", &K::buildPlayNextSeq, 0x24 },
        { "buildPlayArmToStart", &K::buildPlayArmToStart, 0x25 }, { "buildTranspositionLatch", &K::buildTranspositionLatch, 0x26 },
        { "buildTranspositionInputPort", &K::buildTranspositionInputPort, 0x27 }, { "buildRateRate", &K::buildRateRate, 0x28 },
        { "buildVelocityValue", &K::buildVelocityValue, 0x29 }, { "buildVelocityFixedValue", &K::buildVelocityFixedValue, 0x2a },
        { "buildTranspositionCenterPitch", &K::buildTranspositionCenterPitch, 0x2b }, { "buildSequencerRandomMode", &K::buildSequencerRandomMode, 0x2c },
        { "buildArpeggiatorRandomMode", &K::buildArpeggiatorRandomMode, 0x2d }, { "buildPitchOutput", &K::buildPitchOutput, 0x46 },
        { "buildGateOutput", &K::buildGateOutput, 0x47 }, { "buildGateOneVMidiNote", &K::buildGateOneVMidiNote, 0x4a },
        { "buildGateZeroVMidiNote", &K::buildGateZeroVMidiNote, 0x4c }, { "buildGateNotePriority", &K::buildGateNotePriority, 0x4d },
        { "buildGateSource", &K::buildGateSource, 0x4e }, { "buildGateMaxVoltage", &K::buildGateMaxVoltage, 0x4f },
        { "buildGateRange", &K::buildGateRange, 0x50 }, { "buildLuminosity", &K::buildLuminosity, 0x57 },
        { "buildModeMode", &K::buildModeMode, 0x60 }, { "buildStopMIDICh", &K::buildStopMIDICh, 0x61 },
        { "buildRecMIDICh", &K::buildRecMIDICh, 0x62 }, { "buildPlayMIDICh", &K::buildPlayMIDICh, 0x63 },
        { "buildStopCCNum", &K::buildStopCCNum, 0x64 }, { "buildRecCCNum", &K::buildRecCCNum, 0x65 },
        { "buildPlayCCNum", &K::buildPlayCCNum, 0x66 }, { "buildModePlayPause", &K::buildModePlayPause, 0x67 },
    };

    std::vector<int> named;
    for (const auto& row : rows)
    {
        // 33 fits in 7 bits, so the builder must send it unchanged, whatever range its setting
        // has.
        EXPECT_EQ (bytesOf (row.build (33, false)), framed ({ row.command, 33 })) << row.name;
        EXPECT_EQ (bytesOf (row.build (0, true)), framed ({ row.command })) << row.name;
        EXPECT_EQ (bytesOf (K::buildParameterById (row.command, 33, false)), framed ({ row.command, 33 })) << row.name;
        named.push_back (row.command);
    }

    // Every setting of the sync order has its named builder.
    std::sort (named.begin(), named.end());
    // The copy is sorted because the rows stand in command order and the sync order does not.
    // Comparing the sorted lists catches a setting that is missing, extra or repeated on either
    // side.
    auto order = kelpinSettingsSyncOrder();
    std::sort (order.begin(), order.end());
    EXPECT_EQ (named, order);
}

TEST (KelpinMessages, FirmwareBlocksArePackedFiftySixBytes)
{
    std::vector<juce::uint8> ff (56, 0xff);
    // 56 bytes are eight groups of seven, and each group gains a byte of top bits: 64 packed
    // bytes. With 0xf0, five header bytes, the command and 0xf7 that makes 72.
    auto start = bytesOf (K::buildFirmwareUpdateStart (ff.data(), 56));
    ASSERT_EQ (start.size(), 72u);   // 70 data bytes
    EXPECT_EQ (std::vector<int> (start.begin(), start.begin() + 7), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x42, 0x01 }));
    for (size_t i = 7; i < 71; ++i)
        EXPECT_EQ (start[i], 0x7f) << i;

    EXPECT_EQ (bytesOf (K::buildFirmwareUpdateBlock (ff.data(), 56))[6], 0x02);
    EXPECT_EQ (bytesOf (K::buildFirmwareUpdateEnd (ff.data(), 56))[6], 0x03);
}

TEST (KelpinMessages, PackingFollowsTheLowFirstBitOrder)
{
    auto pack = [] (std::vector<juce::uint8> in)
    {
        // The eight spare bytes leave room for the masks. The filler 0xee has its top bit set,
        // which no packed byte has, so a byte counted but never written would stand out.
        std::vector<juce::uint8> out (in.size() + 8, 0xee);
        const int n = K::pack7Bit (in.data(), out.data(), (int) in.size());
        return std::vector<int> (out.begin(), out.begin() + n);
    };

    // The top bit is set in bytes 0, 2 and 5 (0x80, 0xff, 0x81), giving the mask 1 + 4 + 32 =
    // 0x25. The mask goes first, then the seven bytes without their top bit.
    EXPECT_EQ (pack ({ 0x80, 0x01, 0xff, 0x00, 0x7f, 0x81, 0x02 }),
               (std::vector<int> { 0x25, 0x00, 0x01, 0x7f, 0x00, 0x7f, 0x01, 0x02 }));
    // An eighth byte opens a second group, which gets a mask of its own even though it is not
    // full: 0xc3 becomes 0x01, 0x43.
    EXPECT_EQ (pack ({ 0x80, 0x01, 0xff, 0x00, 0x7f, 0x81, 0x02, 0xc3 }),
               (std::vector<int> { 0x25, 0x00, 0x01, 0x7f, 0x00, 0x7f, 0x01, 0x02, 0x01, 0x43 }));
    EXPECT_EQ (pack (std::vector<juce::uint8> (8, 0)).size(), 10u);
    EXPECT_TRUE (pack ({}).empty());

    std::mt19937 random (7);
    for (int round = 0; round < 50; ++round)
    {
        std::vector<juce::uint8> block (56);
        for (auto& b : block)
            b = (juce::uint8) random();
        std::vector<juce::uint8> packed (64), back (56);
        ASSERT_EQ (K::pack7Bit (block.data(), packed.data(), 56), 64);
        ASSERT_EQ (K::unpack7Bit (packed.data(), 64, back.data(), 56), 56);
        EXPECT_EQ (back, block);
    }
}

TEST (KelpinMessages, SyncOrderAndDescriptorTables)
{
    const std::vector<int> order { 0x16, 0x07, 0x08, 0x10, 0x09, 0x0a, 0x0d, 0x0b, 0x0c, 0x0f, 0x0e, 0x1a, 0x13, 0x14, 0x15, 0x19,
                                   0x29, 0x2a, 0x28, 0x20, 0x23, 0x22, 0x24, 0x25, 0x2b, 0x27, 0x21, 0x26, 0x2d, 0x2c, 0x47, 0x46,
                                   0x4a, 0x4c, 0x4d, 0x50, 0x4f, 0x4e, 0x60, 0x67, 0x63, 0x66, 0x62, 0x65, 0x61, 0x64, 0x57 };
    EXPECT_EQ (kelpinSettingsSyncOrder(), order);
    EXPECT_EQ (K::descriptor().commands.size(), 47u);

    const auto& seq = kelpinSequenceParameters();
    // The keys are the command numbers in decimal: 107, 108 and 109 are 0x6b for length, 0x6c for
    // swing and 0x6d for gate.
    const auto gate = kelpinDescriptorAt (seq, 109).getDefaultValue();
    const auto swing = kelpinDescriptorAt (seq, 108).getDefaultValue();
    const auto length = kelpinDescriptorAt (seq, 107).getDefaultValue();
    // The type is checked apart from the value because a juce::var converts on request: the gate
    // default is text with its percent sign, the other two are doubles.
    EXPECT_TRUE (gate.isString());
    EXPECT_EQ (gate.toString(), "90%");
    EXPECT_TRUE (swing.isDouble());
    EXPECT_EQ ((double) swing, 50.0);
    EXPECT_TRUE (length.isDouble());
    EXPECT_EQ ((double) length, 0.0);

    const auto bpm = kelpinDescriptorAt (kelpinSettingsParameters(), 0x7004).getDefaultValue();
    EXPECT_TRUE (bpm.isString());
    EXPECT_EQ (bpm.toString(), "");

    // The exception is caught by hand because its message is compared too. 105 is 0x69, the
    // velocity command, which has no entry among the sequence parameters.
    try
    {
        kelpinDescriptorAt (seq, 105);
        ADD_FAILURE() << "no error";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ (e.what(), "invalid map<K, T> key");
    }

    EXPECT_EQ (kelpinSettingsParameters().begin()->first, 7);
    EXPECT_EQ (kelpinSettingsParameters().rbegin()->first, 0x7004);
    EXPECT_EQ (kelpinSettingsParameters().size(), 49u);

    // Mapping of device values to combo items.
    struct Case { int number; const KelpinDescriptorMap* map; int value; int items; int expected; };
    // A case gives the parameter number, its map, the device value, the number of combo items and
    // the zero-based item expected, or -1 for none. The gate's 90 is the last of five items, index
    // 4, while 33 matches none. Parameter 16 counts its items from one, so value 3 is index 2.
    const Case cases[] = {
        { 109, &seq, 90, 5, 4 }, { 109, &seq, 10, 5, 0 }, { 109, &seq, 33, 5, -1 },
        { 7, &kelpinSettingsParameters(), 65, 17, 16 },   // mapping 2: 65 is the last item
        { 33, &kelpinSettingsParameters(), 126, 18, 17 }, // mapping 3
        { 33, &kelpinSettingsParameters(), 4, 18, 4 },
        { 16, &kelpinSettingsParameters(), 3, 3, 2 },     // mapping 6: item id v
    };
    for (const auto& c : cases)
        EXPECT_EQ (kelpinDescriptorAt (*c.map, c.number).itemIndexFor (c.number, c.value, c.items), c.expected)
            << c.number << " " << c.value;

    // Mapping 0 belongs to the gate alone.
    auto other = kelpinDescriptorAt (seq, 109);
    // This is the descriptor and value of the first case, which gave 4; with number 108 instead of
    // 109 it finds no item.
    EXPECT_EQ (other.itemIndexFor (108, 90, 5), -1);
}
