/*
 * Pins the byte layout of the keyboard's messages and the parameter table behind it. The table
 * gives each parameter its index, default and value list; the encoder builds a whole block from
 * the state for any parameter in it, and the decoder stores an incoming block back into the state,
 * whose listener reports what really changed. The first tests work on a bare state without a
 * device. The last two send messages through the device's dispatcher, including short and foreign
 * ones, and look at its pages, versions and pictures.
 */
#include "CastelTestSupport.h"
#include "devices/castel/CastelDeviceSettings.h"
#include "devices/castel/CastelProtocol.h"

using namespace Lumenstation;
using namespace Lumenstation::Castel;
using namespace CastelTest;

namespace
{
    const std::vector<int> head { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00 };

    std::vector<int> framed (std::vector<int> commandAndPayload)
    {
        auto all = head;
        all.insert (all.end(), commandAndPayload.begin(), commandAndPayload.end());
        all.push_back (0xf7);
        return all;
    }

    struct ModelFixture : ::testing::Test
    {
        ParameterState state { parameterTable() };
        CountingListener listener;
        ModelFixture() { state.addListener (&listener); }
        ~ModelFixture() override { state.removeListener (&listener); }

        bool decode (std::vector<int> commandAndPayload)
        {
            // The first element is the command and the rest, starting with the block index, is the
            // payload. The list must not be empty; a bare command gives a payload of length 0.
            std::vector<juce::uint8> bytes (commandAndPayload.begin() + 1, commandAndPayload.end());
            return castelDecodeParameterBlock (commandAndPayload[0], bytes.data(), (int) bytes.size(), state);
        }
        int value (const char* name) const { return state.getValue (indexOf (name)); }
    };
}

TEST (CastelProtocol, FixedMessagesAndBlockRequestsHaveTheirExactBytes)
{
    ParameterState state { parameterTable() };
    EXPECT_EQ (bytesOf (castelProductInfoRequest()), framed ({ 0x08, 0x00 }));
    EXPECT_EQ (bytesOf (castelBootloaderModeRequest()), framed ({ 0x03, 0x30 }));
    EXPECT_EQ (bytesOf (castelFactoryResetMessage (11)), framed ({ 0x44, 0x0b }));
    // With the last argument true the message stops after the command. In the block messages below
    // the same flag makes a request, which ends after the block index and carries no values.
    EXPECT_EQ (bytesOf (castelCommandMessage (0x08, 0, true)), framed ({ 0x08 }));
    EXPECT_EQ (bytesOf (castelParameterBlockMessage (indexOf ("Knob3Mode"), state, true)), framed ({ 0x36, 0x02 }));
    EXPECT_EQ (bytesOf (castelParameterBlockMessage (indexOf ("Pad16MMCColor"), state, true)), framed ({ 0x39, 0x0f }));
    // F0, seven header bytes, the command, the index, 34 values and F7 make 45 bytes.
    EXPECT_EQ (castelParameterBlockMessage (indexOf ("Pad16Mode"), state, false).getRawDataSize(), 45);
    // Reserve fills positions in several places and has no block of its own, so asking for it
    // gives this short 0x08 message instead of a block.
    EXPECT_EQ (bytesOf (castelParameterBlockMessage (indexOf ("Reserve"), state, false)), framed ({ 0x08, 0x00, 0x00 }));
}

TEST (CastelProtocol, EveryKindOfBlockHasItsSizeAndCommand)
{
    ParameterState state { parameterTable() };
    struct Case { const char* parameter; int command, index, size; };
    // The size counts the index byte and the values, so a knob's 29 stands for 28 values. Indexes
    // count from 0, which makes Knob9 block 8. Fader4 and Drawbar4 give the same command and index
    // because a fader and the drawbar of the same number share one block.
    const Case cases[] {
        { "Knob1Mode", 0x36, 0, 29 }, { "Knob9Rel3CC", 0x36, 8, 29 }, { "Fader4Max", 0x37, 3, 22 },
        { "Drawbar4Max", 0x37, 3, 22 }, { "Part4MMC", 0x38, 3, 34 }, { "Pad7PatchColor", 0x39, 6, 35 },
        { "RibbonModSensitivity", 0x3c, 0, 20 }, { "Daw20MMC", 0x43, 19, 20 }, { "KeyBoardAfterTouchMaxVal", 0x3f, 0, 9 },
        { "ModCVVoltage", 0x41, 0, 6 }, { "GateLevel", 0x40, 0, 6 }, { "KBCVBendRange", 0x3e, 0, 8 },
        { "PedalOption", 0x3d, 0, 8 }, { "VelocityDrumFixed", 0x3a, 0, 9 }, { "AfterTouchDrum", 0x3b, 0, 6 },
        { "PadLedBrightness", 0x42, 0, 9 },
    };
    for (const auto& c : cases)
    {
        const auto m = castelParameterBlockMessage (indexOf (c.parameter), state, false);
        ASSERT_GT (m.getSysExDataSize(), 9) << c.parameter;
        EXPECT_EQ (m.getSysExData()[7], c.command) << c.parameter;
        EXPECT_EQ (m.getSysExData()[8], c.index) << c.parameter;
        EXPECT_EQ (m.getSysExDataSize() - 8, c.size) << c.parameter;
    }
}

TEST (CastelProtocol, ASetMessageCarriesEachValueAtItsPlace)
{
    ParameterState state { parameterTable() };
    struct Case { const char* parameter; int value, position; };
    // Positions count from the byte after the command, so position 0 is the block index. For a
    // knob, position 1 is the mode, 2 to 9 are the name and 10 is the channel, where 17 stands for
    // the "USER" item.
    const Case cases[] {
        { "Knob3Channel", 17, 10 }, { "Knob3Rel2CC", 99, 22 }, { "Fader2Max", 100, 13 }, { "Drawbar2CC", 7, 17 },
        { "Part1MMC", 2, 30 }, { "Pad16MMCColor", 9, 32 }, { "RibbonThereminKeySpan", 6, 8 }, { "Daw3MMC", 1, 19 },
        { "PresetIndex", 4, 3 }, { "UserMidiChannel", 16, 2 }, { "USBMode", 2, 5 },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (state.setValue (indexOf (c.parameter), c.value)) << c.parameter;
        const auto m = castelParameterBlockMessage (indexOf (c.parameter), state, false);
        EXPECT_EQ (m.getSysExData()[8 + c.position], c.value) << c.parameter;
    }

    // Defaults of a knob block: names are blanks, channels 1, reserved positions the Reserve value.
    const auto knob = bytesOf (castelParameterBlockMessage (indexOf ("Knob1Mode"), state, false));
    // The loop above changed Knob3 but neither Knob1 nor Reserve, so this block still holds its
    // defaults.
    EXPECT_EQ (knob, framed ({ 0x36, 0, 0, 32, 32, 32, 32, 32, 32, 32, 32, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 }));
}

TEST_F (ModelFixture, IncomingBlocksStoreOnlyThePresentBytesOfAMatchingBlock)
{
    // Only the index and three values: mode and the first two name characters.
    EXPECT_TRUE (decode ({ 0x36, 0x00, 3, 65, 66 }));
    EXPECT_EQ (value ("Knob1Mode"), 3);
    EXPECT_EQ (value ("Knob1Char1"), 65);
    EXPECT_EQ (value ("Knob1Char2"), 66);
    EXPECT_EQ (listener.changes.size(), 3u);
    EXPECT_EQ (value ("Knob1Char3"), 32);

    // Index 9 names no knob; an unknown command and a bare command store nothing.
    listener.changes.clear();
    EXPECT_FALSE (decode ({ 0x36, 0x09, 4, 70 }));
    EXPECT_FALSE (decode ({ 0x35, 0x00, 4 }));
    EXPECT_FALSE (decode ({ 0x36 }));
    EXPECT_TRUE (listener.changes.empty());

    // Bytes beyond the block are ignored; a repeated block announces nothing.
    std::vector<int> global { 0x42, 0x00, 0x05, 0x10, 0x07, 0x01, 0x02, 0x01, 0x01, 0x05, 0x55, 0x55 };
    EXPECT_TRUE (decode (global));
    EXPECT_EQ (value ("UserMidiChannel"), 16);
    EXPECT_EQ (value ("PresetIndex"), 7);
    EXPECT_EQ (value ("PadLedBrightness"), 1);
    EXPECT_EQ (value ("Reserve"), 5);
    listener.changes.clear();
    EXPECT_TRUE (decode (global));
    EXPECT_TRUE (listener.changes.empty());
}

TEST_F (ModelFixture, ValueListsMapItemsAndValues)
{
    const auto& table = parameterTable();
    EXPECT_EQ (table[indexOf ("Knob1Channel")].itemIndexOf (17), 16);
    EXPECT_EQ (table[indexOf ("Knob1Channel")].itemIndexOf (1), 0);
    EXPECT_EQ (table[indexOf ("Knob1Channel")].items[16], "USER");
    EXPECT_EQ (table[indexOf ("RibbonThereminKeySpan")].itemIndexOf (4), 1);
    EXPECT_EQ (table[indexOf ("RibbonThereminKeySpan")].itemIndexOf (5), -1);
    EXPECT_EQ (table[indexOf ("UserMidiChannel")].itemValues.size(), 16u);

    // The item index is not the value. Daw15Mode offers a single item whose value is 3, and
    // Daw14Mode's item 3 has the value 4, so a page has to translate in both directions.
    EXPECT_EQ (valueOfItem (indexOf ("Daw15Mode"), 0), 3);
    EXPECT_EQ (valueOfItem (indexOf ("Daw14Mode"), 3), 4);
    EXPECT_EQ (valueOfItem (indexOf ("Knob1Mode"), 2), 2);
    // Items outside the list name no value.
    EXPECT_EQ (valueOfItem (indexOf ("Daw15Mode"), 1), -1);
    EXPECT_EQ (valueOfItem (indexOf ("Knob1Channel"), -1), -1);
    EXPECT_EQ (valueOfItem (indexOf ("Knob1Channel"), 17), -1);
}

TEST_F (ModelFixture, NamesReadUpToTheFirstUnprintableCharacterAndSetAsEightBytes)
{
    const int first = indexOf ("Pad2Char1");
    const int hi[] { 72, 105, 32, 32, 32, 32, 32, 32 };
    for (int j = 0; j < 8; ++j)
        state.setValue (first + j, hi[j]);
    // The six blanks that fill up the name are not part of the text.
    EXPECT_EQ (nameText (state, first), "Hi");

    state.setValue (first, 65);
    state.setValue (first + 1, 10);
    state.setValue (first + 2, 66);
    // The line feed (10) in second place ends the name, so the B after it is not read.
    EXPECT_EQ (nameText (state, first), "A");

    listener.changes.clear();
    EXPECT_TRUE (setName (state, first, "Bass"));
    const int bass[] { 66, 97, 115, 115, 32, 32, 32, 32 };
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ (state.getValue (first + j), bass[j]);
    // The result tells whether anything changed, which lets a caller skip sending a name that is
    // already stored.
    EXPECT_FALSE (setName (state, first, "Bass"));
}

TEST_F (ModelFixture, TheTableHasItsGroupsDefaultsAndAResetAnnouncesOnlyChanges)
{
    EXPECT_EQ (parameterTable().size(), numParameters);
    struct Case { const char* name; int index, defaultValue; };
    // The groups follow one another without gaps where they repeat: each Daw entry has 19
    // parameters, so Daw15 starts at 860 + 14 * 19 = 1126 and the group after Daw20 at 860 + 20 *
    // 19 = 1240. Names rely on this order too, since their eight characters are reached as first +
    // j.
    const Case cases[] {
        { "Knob1Mode", 0, 0 }, { "Fader1Mode", 180, 0 }, { "Drawbar1Channel", 297, 1 }, { "Part1Mode", 333, 0 },
        { "Pad1Mode", 429, 0 }, { "RibbonMode", 845, 0 }, { "Daw1Mode", 860, 0 }, { "Daw15Mode", 860 + 14 * 19, 3 },
        { "KeyBoardMode", 1240, 0 }, { "PadLedBrightness", 1273, 0 }, { "Reserve", 1274, 0 },
        { "Part1MidiNote", 333 + 11, 60 }, { "Knob1Char1", 1, 32 }, { "RibbonPitchBendSensitivity", 847, 10 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (indexOf (c.name), c.index) << c.name;
        EXPECT_EQ (state.getValue (c.index), c.defaultValue) << c.name;
    }

    state.setValue (indexOf ("Knob1Char1"), 70);
    state.setValue (indexOf ("Daw15Mode"), 3);   // already the default
    listener.changes.clear();
    state.resetToDefaults();
    // Knob1Char1 went from 32 to 70 and is reported with its default; Daw15Mode already had its
    // default of 3 and must not appear.
    EXPECT_EQ (listener.changes, (std::vector<std::pair<int, int>> { { indexOf ("Knob1Char1"), 32 } }));
}

TEST (CastelProtocol, TheSyncListHoldsTheFirstParameterOfEachBlockInTableOrder)
{
    const auto list = castelBuildSyncList();
    // 9 knobs, 9 faders, 4 parts, 16 pads, the ribbon, 20 Daw entries and 8 single blocks make 67.
    // The drawbars add none because they travel in the fader blocks, which is why Part1Mode
    // follows directly at entry 18.
    ASSERT_EQ (list.size(), 67u);
    const auto& table = parameterTable();
    EXPECT_EQ (table[list[0]].key, "Knob1Mode");
    EXPECT_EQ (table[list[9]].key, "Fader1Mode");
    EXPECT_EQ (table[list[18]].key, "Part1Mode");
    EXPECT_EQ (table[list[22]].key, "Pad1Mode");
    EXPECT_EQ (table[list[38]].key, "RibbonMode");
    EXPECT_EQ (table[list[39]].key, "Daw1Mode");
    EXPECT_EQ (table[list[59]].key, "KeyBoardMode");
    EXPECT_EQ (table[list[66]].key, "UserMidiChannel");
}

//==============================================================================
TEST_F (KeyboardFixture, TheDispatcherTakesVersionsFromTwelveBytesOnlyAndSurvivesShortMessages)
{
    // Seven header bytes and these five make the twelve. The last three are the version, one byte
    // each: 01 02 03 becomes 0x010203. The 0x7F before them plays no part in it.
    receive (fromKeyboard ({ 0x09, 0x7f, 0x01, 0x02, 0x03 }));
    EXPECT_EQ (sender.versions, (std::vector<std::pair<int, int>> { { 0x010203, 0x010203 } }));

    // 0x09 in another length is a block message, which no block has.
    receive (fromKeyboard ({ 0x09, 0x00, 0x01, 0x02, 0x03, 0x04 }));
    EXPECT_EQ (sender.versions.size(), 1u);

    // A factory reset of all presets awaits its answer.
    auto* page = dynamic_cast<CastelDeviceSettings*> (device->getPage (1));
    ASSERT_NE (page, nullptr);
    // The answer is queued before the click, because the question comes up while the message loop
    // runs below.
    dialogs.addOkCancelAnswer (true);
    page->getResetButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_TRUE (page->isFactoryResetPending());
    EXPECT_EQ (bytesOf (sender.sent.back().message), framed ({ 0x44, 0x0b }));
    EXPECT_EQ (sender.sent.back().description, "Factory Reset");
    // The reset question and anything before it are left out of the count, so later checks see
    // just the boxes that the incoming messages bring up.
    const auto boxesBefore = dialogs.getMessageBoxes().size();

    // 7, 8 and 9 data bytes, a foreign maker, a non-SysEx message: nothing read beyond the end.
    receive (sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00 }));
    receive (fromKeyboard ({ 0x44 }));
    // Names the right preset but lacks the result byte, so it is not taken as the answer and the
    // reset stays pending until the full one arrives below.
    receive (fromKeyboard ({ 0x44, 0x0b }));
    receive (sysEx ({ 0x00, 0x20, 0x33, 0x00, 0x01, 0x6b, 0x00, 0x36, 0x00, 0x04 }));
    receive (juce::MidiMessage::controllerEvent (1, 7, 100));
    EXPECT_EQ (value ("Knob1Mode"), 0);

    // The seventh header byte is not compared; a parameter reply is no reset answer.
    receive (sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x55, 0x36, 0x00, 0x04 }));
    EXPECT_EQ (value ("Knob1Mode"), 4);
    EXPECT_EQ (dialogs.getMessageBoxes().size(), boxesBefore);

    // The answer shows one box; a second answer within the time shows none.
    receive (fromKeyboard ({ 0x44, 0x0b, 0x00 }));
    receive (fromKeyboard ({ 0x44, 0x0b, 0x00 }));
    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), boxesBefore + 1);
    EXPECT_EQ (boxes.back().title, "Device reset Successful");
    EXPECT_EQ (boxes.back().text, "All presets are reseted");
    EXPECT_FALSE (page->isFactoryResetPending());
}

TEST_F (KeyboardFixture, PagesAndVersionsFollowTheDevice)
{
    EXPECT_EQ (device->getNumPages(), 2);
    EXPECT_EQ (device->getPageName (0), "Device Map");
    EXPECT_EQ (device->getPageName (1), "Device Settings");
    EXPECT_EQ (device->getPageName (2), "NoName");
    EXPECT_EQ (device->getPage (2), nullptr);
    EXPECT_EQ (device->getModelName(), "Castel");
    EXPECT_EQ (device->getMidiInputName(), "VARLOWE Castel");
    // The running keyboard's id; its bootloader answers to 12DA instead.
    EXPECT_EQ (device->getMidiInputIdentifier(), "pid_12DB");
    EXPECT_EQ (device->getProjectFileExtension(), ".castel");
    EXPECT_EQ (device->getFirmwareFileFilter(), "*.syx");
    EXPECT_EQ (device->getImplementationVersion(), 0x10000);

    // Pictures: a small and a large PNG; no other kind.
    for (auto [kind, width, height] : { std::tuple { 0, 720, 224 }, std::tuple { 2, 1920, 607 } })
    {
        int size = 0;
        const char* data = device->getPicture (kind, size);
        ASSERT_NE (data, nullptr);
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        EXPECT_EQ (image.getWidth(), width);
        EXPECT_EQ (image.getHeight(), height);
    }
    // Starts at a value other than 0, so the check below proves that the call wrote the size even
    // though it has no picture to return.
    int size = 5;
    EXPECT_EQ (device->getPicture (1, size), nullptr);
    EXPECT_EQ (size, 0);

    device->stopSync();   // before any sync: nothing
    device->requestProductInfo();
    // One message in total, which also shows that stopSync() without a running sync sent nothing.
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (sender.sent[0].description, "Product Info Request");
}
