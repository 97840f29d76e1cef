#include "YstrelTestSupport.h"
#include "devices/ystrel/YstrelParameters.h"

using namespace Lumenstation;
using namespace YstrelTest;

namespace
{
    struct Recorder : ParameterState::Listener
    {
        void parameterChanged (int index, int value) override { changes.push_back ({ index, value }); }
        std::vector<std::pair<int, int>> changes;
    };

    struct DecodeFixture : ::testing::Test
    {
        DecodeFixture() { state.addListener (&recorder); }
        ~DecodeFixture() override { state.removeListener (&recorder); }

        bool decode (std::vector<juce::uint8> commandAndPayload)
        {
            return Ystrel::decodeParameterMessage (commandAndPayload[0], commandAndPayload.data() + 1,
                                                   (int) commandAndPayload.size() - 1, state);
        }

        ParameterState state { Ystrel::parameterTable() };
        Recorder recorder;
    };

    int indexOf (const char* name) { return Ystrel::parameterTable().indexOfKey (name); }
}

TEST (YstrelParameters, StartAtTheirDefaults)
{
    ParameterState state (Ystrel::parameterTable());
    ASSERT_EQ (state.size(), 142);

    for (int i = 0; i < state.size(); ++i)
    {
        const auto& name = Ystrel::parameterTable()[i].key;
        int expected = 0;
        if (name == "Luminance") expected = 255;
        else if (name == "Transpose") expected = 12;
        else if (name == "Octave") expected = 4;
        else if (name == "ArpTempo") expected = 60;
        else if (name.startsWith ("Pad") && name.endsWith ("Note")) expected = 60;
        else if (name.startsWith ("Knob") && name.endsWith ("Max")) expected = 127;
        EXPECT_EQ (state.getValue (i), expected) << name;
    }

    EXPECT_EQ (indexOf ("Pad8BankBPC"), 92);
    EXPECT_EQ (indexOf ("Knob1BankAMin"), 94);
    EXPECT_EQ (indexOf ("Knob8BankBMax"), 140);
    EXPECT_EQ (indexOf ("Reserve"), 141);
}

TEST_F (DecodeFixture, AReplyStoresEveryValueAndAnnouncesEachChange)
{
    // Pad 4 of bank A: note 36, CC 16, PC 5 (its CC and PC defaults are 0).
    EXPECT_TRUE (decode ({ 0x40, 0x03, 0x24, 0x10, 0x05 }));
    EXPECT_EQ (state.getValue (indexOf ("Pad4BankANote")), 36);
    EXPECT_EQ (state.getValue (indexOf ("Pad4BankACC")), 16);
    EXPECT_EQ (state.getValue (indexOf ("Pad4BankAPC")), 5);
    EXPECT_EQ (recorder.changes.size(), 3u);

    // The same reply again changes nothing and tells nobody.
    recorder.changes.clear();
    EXPECT_TRUE (decode ({ 0x40, 0x03, 0x24, 0x10, 0x05 }));
    EXPECT_TRUE (recorder.changes.empty());

    // The wide tempo: 300 in three packed bytes.
    EXPECT_TRUE (decode ({ 0x16, 0x00, 0x01, 0x2c }));
    EXPECT_EQ (state.getValue (Ystrel::arpTempo), 300);
}

TEST_F (DecodeFixture, ShortRepliesChangeOnlyWhatTheyCarry)
{
    // One value of the three MIDI-thru switches.
    EXPECT_TRUE (decode ({ 0x4a, 0x01 }));
    EXPECT_EQ (recorder.changes, (std::vector<std::pair<int, int>> { { 2, 1 } }));

    // A pad reply with its index only is known but carries nothing.
    recorder.changes.clear();
    EXPECT_TRUE (decode ({ 0x40, 0x05 }));
    EXPECT_TRUE (recorder.changes.empty());
}

TEST_F (DecodeFixture, RefusesRepliesThatMatchNoCommandOrCarryNoWholeWideValue)
{
    const std::vector<std::vector<juce::uint8>> refused {
        { 0x16, 0x00, 0x01 },                                       // one packed byte only
        { 0x16, 0x00, 0x01, 0x2c, 0x00 },                           // more than one packed value
        { 0x4b, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f,     // a packed part far longer than a value
          0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f },
        { 0x40 },                                                   // no pad index
        { 0x40, 0x10, 0x01 },                                       // pad index 16 does not exist
        { 0x20, 0x01 },                                             // no such command
    };

    for (const auto& reply : refused)
        EXPECT_FALSE (decode (reply)) << (int) reply[0] << " / " << reply.size();

    EXPECT_TRUE (recorder.changes.empty());
    EXPECT_EQ (state.getValue (Ystrel::arpTempo), 60);
    EXPECT_EQ (state.getValue (Ystrel::luminance), 255);
}
