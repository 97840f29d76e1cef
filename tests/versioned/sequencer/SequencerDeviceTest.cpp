/*
 * Tests the two sequencer families from single messages up to whole sessions. The protocol tests
 * compare built messages and decoded tempo blocks byte by byte, then feed hand-made replies
 * straight into devices and look at the pages, the model tables and the status. The typed tests
 * run the same bodies for both families on the device manager with an emulated device: connect and
 * read, write back, edit and reset. There the emulator's own tables are the reference for what the
 * page and model should hold.
 */
#include <gtest/gtest.h>
#include "../support/FamilyOnTheDeviceManager.h"
#include "../support/VersionedTestSupport.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/versioned/halvo/HalvoDeviceSettingsV010400.h"
#include "devices/versioned/merrow/MerrowDeviceSettingsV010800.h"
#include "emulation/versioned/EmulatedSequencer.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    using Ints = std::vector<int>;

    // The messages are queued first, and the pending asynchronous update is then run on the spot.
    // Results can therefore be checked right after the call, without a message loop.
    void deliver (Device& device, std::initializer_list<juce::MidiMessage> messages)
    {
        for (auto& m : messages)
            device.addMidiMessage (m);
        device.handleUpdateNowIfNeeded();
    }

    // Puts the seven header bytes before the body, so the command lands at index 7 of the SysEx
    // data; F0 and F7 are added by JUCE. For example, family 0x40 with { 0x07, 65 } becomes F0 00
    // 20 32 00 01 40 7F 07 41 F7. Body values must stay below 0x80 to be valid SysEx data.
    juce::MidiMessage reply (int family, Ints body)
    {
        std::vector<juce::uint8> bytes { 0x00, 0x20, 0x32, 0x00, 0x01, (juce::uint8) family, 0x7f };
        for (auto b : body)
            bytes.push_back ((juce::uint8) b);
        return juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size());
    }

    juce::String textOf (SettingsPage& page, const juce::String& name)
    {
        auto* label = dynamic_cast<juce::Label*> (page.getPanel().findChild (name));
        return label != nullptr ? label->getText() : juce::String ("<none>");
    }

    // The number must belong to a control of the right kind, as nothing is checked here. It is
    // either a plain command such as 0x07, or a command in the high byte with a control index
    // below it: 0x5902 is command 0x59 on the third knob.
    juce::ComboBox& comboOf (SettingsPage& page, int number) { return *page.getPanel().findControl (number)->combo; }
    juce::Slider& sliderOf (SettingsPage& page, int number)  { return *page.getPanel().findControl (number)->slider; }
}

// Whole frames are compared, from F0 to F7. The families differ in the byte at offset 6: 0x40 for
// the Halvo, 0x41 for the Merrow.
TEST (SequencerProtocol, BuildersOfTheCommandTables)
{
    EXPECT_EQ (bytesOf (HalvoDeviceImpV010400::buildMIDIChannelSettingsThru (1, false)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x08, 0x01, 0xf7 }));
    // With true as the last argument the value byte is left out, which turns the setting into a
    // request for it.
    EXPECT_EQ (bytesOf (HalvoDeviceImpV010400::buildMIDIChannelSettingsThru (1, true)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x08, 0xf7 }));
    EXPECT_EQ (bytesOf (MerrowDeviceImpV010800::buildMIDIChannelSettingsThru (1, false)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x08, 0x01, 0xf7 }));
    EXPECT_EQ (bytesOf (MerrowDeviceImpV010800::buildUSBDetectionSettings (2)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x51, 0x02, 0x01, 0xf7 }));
    // Slot and layer are joined into one byte: 1 + 4 = 5, followed by 74 as 0x4a. The Merrow form
    // below has a bank byte, 01, before the slot.
    EXPECT_EQ (bytesOf (HalvoDeviceImpV010400::buildProgrammableKnobCC (74, 1, 4)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x59, 0x05, 0x4a, 0xf7 }));
    EXPECT_EQ (bytesOf (MerrowDeviceImpV010800::buildProgrammableKnobCC (74, 1, 1, 4)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x59, 0x01, 0x05, 0x4a, 0xf7 }));
    // Read in the layout of the preset replies further down, the payload 01 03 0a 01 is a sequence
    // preset for row 3, channel 10, value 1.
    EXPECT_EQ (bytesOf (MerrowDeviceImpV010800::buildChannelPresetValue (1, 1, 3, 10)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x5e, 0x01, 0x03, 0x0a, 0x01, 0xf7 }));
    EXPECT_EQ (bytesOf (HalvoDeviceImpV010400::buildFactoryReset (false)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x7d, 0x01, 0xf7 }));
    EXPECT_EQ (bytesOf (MerrowDeviceImpV010800::buildRestoreSettings (false)), (Ints { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x76, 0x01, 0xf7 }));

    // The sync lists: 41 settings; the Merrow's 55 start with the USB detection.
    const Ints halvo { 0x16, 0x07, 0x08, 0x10, 0x09, 0x0a, 0x0f, 0x0e, 0x1a, 0x13, 0x14, 0x15, 0x19, 0x29, 0x2a, 0x78, 0x25, 0x20, 0x23,
                       0x22, 0x24, 0x2b, 0x27, 0x21, 0x26, 0x47, 0x46, 0x4c, 0x4a, 0x4d, 0x50, 0x4f, 0x4e, 0x60, 0x63, 0x66, 0x62,
                       0x65, 0x61, 0x64, 0x57 };
    // The Merrow list is the Halvo's with one id in front and 13 behind: 1 + 41 + 13 = 55. Order
    // counts, because the vectors are compared element by element.
    Ints merrow { 0x51 };
    merrow.insert (merrow.end(), halvo.begin(), halvo.end());
    merrow.insert (merrow.end(), { 0x7a, 0x5d, 0x7b, 0x7c, 0x5f, 0x2e, 0x2f, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35 });
    // The ids are widened to int before comparing, so that both sides have the same vector type
    // and print as numbers.
    const auto& h = HalvoDeviceImpV010400::familyInfo().settingsIds;
    const auto& m = MerrowDeviceImpV010800::familyInfo().settingsIds;
    EXPECT_EQ (Ints (h.begin(), h.end()), halvo);
    EXPECT_EQ (Ints (m.begin(), m.end()), merrow);
}

TEST (SequencerProtocol, TempoBlocks)
{
    // 120.0 = 0x42F00000: unpacked 04 00 00 F0 42, packed 08 04 00 00 70 42.
    const juce::uint8 block120[] { 0x08, 0x04, 0x00, 0x00, 0x70, 0x42 };
    // The leading 0x08 carries the top bits of the bytes after it: its bit 3 belongs to the fourth
    // one, so 0x70 is restored to 0xF0.
    EXPECT_EQ (VersionedSequencerImp::tempoOfBlock (block120, 6), 120);

    // Builds blocks for tempos and first bytes of choice, so that a refusal can be traced to a
    // single change from a valid block.
    auto blockOf = [] (float bpm, juce::uint8 first)
    {
        juce::uint32 bits = 0;
        // Copying the bits keeps the exact float pattern, NaN included; the shifts below then lay
        // it out lowest byte first whatever the host's byte order.
        std::memcpy (&bits, &bpm, 4);
        const juce::uint8 raw[] { first, (juce::uint8) bits, (juce::uint8) (bits >> 8), (juce::uint8) (bits >> 16), (juce::uint8) (bits >> 24) };
        std::vector<juce::uint8> packed (8);
        // Five raw bytes pack into six: one byte of top bits and five of seven bits. The buffer
        // has room for eight and is cut to the used length afterwards.
        SevenBitCodec::pack (raw, packed.data(), 5);
        packed.resize (6);
        return packed;
    };
    // The fraction is dropped, not rounded: 99.9 gives 99.
    EXPECT_EQ (VersionedSequencerImp::tempoOfBlock (blockOf (99.9f, 4).data(), 6), 99);
    EXPECT_EQ (VersionedSequencerImp::tempoOfBlock (blockOf (300.0f, 4).data(), 6), 300);   // not wrapped to a byte
    // The first unpacked byte must be 4; with 3 the same tempo is refused as -1.
    EXPECT_EQ (VersionedSequencerImp::tempoOfBlock (blockOf (120.0f, 3).data(), 6), -1);
    // NaN has to be caught before the conversion, since turning it into an int is undefined in
    // C++.
    EXPECT_EQ (VersionedSequencerImp::tempoOfBlock (blockOf (std::numeric_limits<float>::quiet_NaN(), 4).data(), 6), -1);
    EXPECT_EQ (VersionedSequencerImp::tempoOfBlock (block120, 4), -1);   // cut short
}

TEST (SequencerProtocol, RepliesReachThePagesTablesAndStatus)
{
    // Declared before the devices, which are given its address, so it is destroyed after them.
    RecordingAppEnvironment env;
    HalvoDevice halvo (std::make_unique<HalvoDeviceImpV010400> (&env));
    MerrowDevice merrow (std::make_unique<MerrowDeviceImpV010800> (&env));
    auto& halvoPage = *dynamic_cast<HalvoDeviceSettingsV010400*> (halvo.getPage (0));
    auto& merrowPage = *dynamic_cast<MerrowDeviceSettingsV010800*> (merrow.getPage (0));
    halvoPage.setDefaults();
    merrowPage.setDefaults();
    auto& halvoModel = dynamic_cast<SequencerSettingsModel&> (halvoPage.getModel());
    auto& merrowModel = dynamic_cast<SequencerSettingsModel&> (merrowPage.getModel());

    // Settings replies; a tempo block; nothing goes back.
    deliver (halvo, { reply (0x40, { 0x07, 65 }), reply (0x40, { 0x21, 126 }), reply (0x40, { 0x70, 0x08, 0x04, 0x00, 0x00, 0x70, 0x42 }) });
    EXPECT_EQ (comboOf (halvoPage, 0x07).getText(), "User");
    EXPECT_EQ (comboOf (halvoPage, 0x21).getText(), "None");
    EXPECT_EQ (textOf (halvoPage, "Status_BPM"), "120");

    // Knob replies: slot 6 is stored and not shown while knob 3 shows its normal layer; slot 5
    // is shown once knob 2 shows its shifted layer; slot 9 and bank 2 are no entries.
    deliver (halvo, { reply (0x40, { 0x59, 6, 55 }), reply (0x40, { 0x59, 9, 55 }) });
    // The model is addressed by bank, slot and column, and the column follows the command: 0x59 is
    // column 0, 0x5a column 1 and 0x5c column 3. Slots run from 0 to 7, with the shifted layer
    // four above the normal one, so slot 6 is the third knob shifted.
    EXPECT_EQ (halvoModel.getKnobByte (0, 6, 0), 55);
    EXPECT_EQ (sliderOf (halvoPage, 0x5902).getValue(), 0.0);
    // The synchronous notification switches the layer before the next reply is delivered; a
    // deferred one would leave the normal layer in place when slot 5 arrives.
    comboOf (halvoPage, 0x590b).setSelectedItemIndex (1, juce::sendNotificationSync);
    deliver (halvo, { reply (0x40, { 0x5c, 5, 77 }), reply (0x40, { 0x5c, 1, 66 }) });
    EXPECT_EQ (sliderOf (halvoPage, 0x5c01).getValue(), 77.0);
    EXPECT_EQ (halvoModel.getKnobByte (0, 1, 3), 66);

    deliver (merrow, { reply (0x41, { 0x5a, 1, 2, 9 }), reply (0x41, { 0x5a, 2, 2, 9 }), reply (0x41, { 0x5a, 0, 2, 11 }) });
    // Merrow knob replies carry the bank before the slot: 5a 01 02 09 is bank 1, slot 2, value 9.
    // It is stored although bank 0 is on display.
    EXPECT_EQ (merrowModel.getKnobByte (1, 2, 1), 9);     // bank B, not shown
    EXPECT_EQ (comboOf (merrowPage, 0x5a02).getText(), "11");
    deliver (merrow, { reply (0x41, { 0x7a, 1 }) });       // bank B shown
    // No new knob reply came in: the switch of bank alone brings up the 9 stored earlier.
    EXPECT_EQ (comboOf (merrowPage, 0x5a02).getText(), "9");

    // Preset replies: the global row ignores the sequence byte; channel 0 and row 9 are none.
    deliver (merrow, { reply (0x41, { 0x5e, 0, 7, 1, 30 }), reply (0x41, { 0x5e, 1, 3, 1, 40 }),
                       reply (0x41, { 0x5e, 1, 9, 1, 50 }), reply (0x41, { 0x5e, 0, 0, 0, 50 }) });
    // A preset reply reads scope, sequence, channel, value. With scope 0 the value goes to row 0
    // whatever the sequence byte says, here 7; with scope 1 the sequence byte is the row.
    EXPECT_EQ (merrowModel.getPreset (0, 1), 30);
    EXPECT_EQ (merrowModel.getPreset (3, 1), 40);
    // The slider still shows row 0, channel 1, so the reply for row 3 changed the table without
    // disturbing the display.
    EXPECT_EQ (sliderOf (merrowPage, 0x5e).getValue(), 30.0);
    // Program numbers count from zero: 30 is Distortion Guitar in General MIDI.
    EXPECT_EQ (textOf (merrowPage, "Channel_valueLabel"), "DistortionGuitar");
    // Values coming from the device must not be sent back to it, or each reply would cause another
    // message.
    EXPECT_TRUE (env.sent.empty());

    // Status hand-overs: a waiting request (5, 6) is released by its own answer alone.
    const int knob1 = VersionedSequencerImp::knobReplyKey (0x59, 0, 1);
    // One reply per row: the status before it, the key of the answer being waited for (-1 for
    // none), and the status expected after it. A matching answer takes 5 or 6 to 4, while any
    // other reply leaves the waiting status alone.
    struct Case { Device* device; int family; Ints body; int before, awaited, after; };
    // The knob rows show the key at work: on the Merrow, 59 00 01 02 is bank 0, slot 1 and matches
    // knob1, whereas 59 01 01 02 names bank 1 and leaves the status at 6. In the last row the
    // tempo block unpacks to a first byte of 3, so it does not count as the awaited 0x70 answer.
    const Case cases[] = {
        { &halvo,  0x40, { 0x16, 5 }, 12, -1, 10 },        // a Halvo settings reply acknowledges a block
        { &merrow, 0x41, { 0x16, 5 }, 12, -1, 12 },
        { &halvo,  0x40, { 0x59, 1, 2 }, 5, knob1, 4 },
        { &halvo,  0x40, { 0x59, 1, 2 }, 6, 0x16, 6 },     // a knob turned while a setting is awaited
        { &merrow, 0x41, { 0x59, 0, 1, 2 }, 6, knob1, 4 },
        { &merrow, 0x41, { 0x59, 1, 1, 2 }, 6, knob1, 6 }, // the other bank's slot
        { &merrow, 0x41, { 0x59, 0, 1 }, 6, knob1, 6 },    // too short: ignored
        { &merrow, 0x41, { 0x5e, 0, 1, 3, 9 }, 6, VersionedSequencerImp::presetReplyKey (0, 3), 4 },
        { &merrow, 0x41, { 0x5e, 0, 1, 4, 9 }, 6, VersionedSequencerImp::presetReplyKey (0, 3), 6 },
        { &halvo,  0x40, { 0x74, 0 }, 6, VersionedStepper::modeAnswerKey, 4 },
        { &halvo,  0x40, { 0x74, 0 }, 6, 0x16, 6 },        // a second answer to the device check
        { &halvo,  0x40, { 0x74, 1 }, 8, -1, 7 },
        { &halvo,  0x40, { 0x6f, 2, 16, 0x3c, 0x32 }, 6, SequenceSyncStepper::infoAnswerKey (2), 4 },
        { &halvo,  0x40, { 0x6f, 1, 16, 0x3c, 0x32 }, 6, SequenceSyncStepper::infoAnswerKey (2), 6 },
        { &halvo,  0x40, { 0x70, 0x08, 0x03, 0x00, 0x00, 0x70, 0x42 }, 6, 0x70, 6 },
    };
    for (const auto& c : cases)
    {
        // The devices are shared by the rows, so status and awaited key are both set anew before
        // each reply; otherwise one row's outcome would leak into the next.
        c.device->setStatus (c.before);
        auto& answers = dynamic_cast<VersionedStandardImp&> (*dynamic_cast<VersionedDevice&> (*c.device).getImplementation()).getAwaitedAnswer();
        answers.expect (c.awaited);
        deliver (*c.device, { reply (c.family, c.body) });
        EXPECT_EQ (c.device->getStatus(), c.after) << std::hex << c.body[0] << " " << c.awaited;
    }
    // The refused tempo block of the last row must not have touched the tempo shown since the
    // first delivery.
    EXPECT_EQ (textOf (halvoPage, "Status_BPM"), "120");

    // The 12-byte product information form would put the second version past its end: not taken.
    env.versions.clear();
    // The data ends at index 11, while a second version takes bytes 11 to 13. The list is cleared
    // first, so being empty afterwards speaks for this message alone.
    deliver (halvo, { juce::MidiMessage::createSysExMessage (std::vector<juce::uint8> { 0x00, 0x20, 0x32, 0x00, 0x40, 0x40, 0x7f, 0x00, 0x00, 0x00, 0x02, 0x01 }.data(), 12) });
    EXPECT_TRUE (env.versions.empty());
}

// A typed test receives a single type parameter, so the types belonging to one family are bundled
// here.
template <typename FacadeType, typename ImpType, typename EmulatedType, typename PageType>
struct SequencerFamily
{
    using Imp = ImpType;
    using Page = PageType;
    using Setup = FamilyOnTheDeviceManager<FacadeType, ImpType, EmulatedType>;
};

// Left empty because each test builds its own setup, whose type and model name depend on the
// family.
template <typename F>
class SequencerOnTheDeviceManager : public ::testing::Test {};

using SequencerFamilies = ::testing::Types<SequencerFamily<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo, HalvoDeviceSettingsV010400>,
                                           SequencerFamily<MerrowDevice, MerrowDeviceImpV010800, EmulatedMerrow, MerrowDeviceSettingsV010800>>;
// Has to stand before the typed tests; it makes each of them run once per family.
TYPED_TEST_SUITE (SequencerOnTheDeviceManager, SequencerFamilies);

TYPED_TEST (SequencerOnTheDeviceManager, ConnectingReadsEverySettingKnobAndPresetAndWritingRestoresThem)
{
    using Imp = typename TypeParam::Imp;
    typename TypeParam::Setup setup (Imp::descriptor().modelName, 400);   // the Halvo also reads its eight sequences
    auto& emulated = setup.emulated;
    const auto& ids = Imp::familyInfo().settingsIds;

    ASSERT_TRUE (setup.connectAndSync());
    // The condition never holds, so this simply lets the clock run for the full limit of 2 after
    // the sync before the page is examined.
    setup.tickUntil ([] { return false; }, 2);
    auto* page = setup.template pageAs<typename TypeParam::Page>();
    ASSERT_NE (page, nullptr);
    auto& model = dynamic_cast<SequencerSettingsModel&> (page->getModel());
    const int banks = model.getTables().banks;

    // The page shows the device's values, its knob layers and presets, and the tempo it reported.
    for (auto id : ids)
        EXPECT_EQ (page->getParameterValue (id), emulated.getSetting (id)) << std::hex << (int) id;
    for (int bank = 0; bank < banks; ++bank)
        for (int slot = 0; slot < 8; ++slot)
            for (int a = 0; a < 4; ++a)
                EXPECT_EQ (model.getKnobByte (bank, slot, a), emulated.getKnob (bank, slot, a)) << bank << slot << a;
    // Row 0 holds the global presets and rows 1 to 8 those of the sequences; channels count from
    // 1. That makes 9 x 16 = 144 values, checked just for a family that has the table.
    if (model.getTables().channelPresets)
    {
        for (int row = 0; row < 9; ++row)
            for (int channel = 1; channel <= 16; ++channel)
                EXPECT_EQ (model.getPreset (row, channel), emulated.getPreset (row, channel)) << row << " " << channel;
    }
    EXPECT_EQ (sliderOf (*page, 0x5900).getValue(), (double) emulated.getKnob (0, 0, 0));
    EXPECT_EQ (textOf (*page, "Status_BPM"), "120");

    // Connecting sent no setting: every settings message was a request (the command alone).
    for (const auto& m : emulated.getReceivedMessages())
    {
        const auto body = EmulatedDevice::sysExBody (m);
        ASSERT_GE (body.size(), 8u);
        // Knob, preset and other commands have longer requests or none of these ids, so the length
        // rule is applied to settings alone.
        if (std::find (ids.begin(), ids.end(), body[7]) != ids.end())
        {
            EXPECT_EQ (body.size(), 8u) << std::hex << (int) body[7];
        }
    }
    // The second half of the proof: the emulator still holds its initial settings, so nothing was
    // overwritten while connecting.
    for (auto& [command, value] : emulated.getFamily().settings)
        EXPECT_EQ (emulated.getSetting (command), value);

    // Writing puts the page's values, knob layers and presets back into an overwritten device.
    for (int bank = 0; bank < banks; ++bank)
        for (int slot = 0; slot < 8; ++slot)
            emulated.setKnob (bank, slot, 0, 99);
    // Set for both families, but compared again below only where the model has channel presets.
    emulated.setPreset (4, 4, 99);
    // The device has to be overwritten before this call, since the values checked afterwards are
    // meant to come from the write.
    setup.expectWriteRestoresThePage (*page);
    // Only column 0 was overwritten above, so that is the column that proves the knobs were
    // written back.
    for (int bank = 0; bank < banks; ++bank)
        for (int slot = 0; slot < 8; ++slot)
            EXPECT_EQ (emulated.getKnob (bank, slot, 0), model.getKnobByte (bank, slot, 0));
    if (model.getTables().channelPresets)
    {
        EXPECT_EQ (emulated.getPreset (4, 4), model.getPreset (4, 4));
    }
}

TYPED_TEST (SequencerOnTheDeviceManager, AnEditReachesTheDeviceAndAResetReadsItBack)
{
    using Imp = typename TypeParam::Imp;
    typename TypeParam::Setup setup (Imp::descriptor().modelName, 400);   // the Halvo also reads its eight sequences
    ASSERT_TRUE (setup.connectAndSync());
    auto* page = setup.template pageAs<typename TypeParam::Page>();
    ASSERT_NE (page, nullptr);

    // A device value moved the control without being sent back; the user's edit is sent.
    const int received = setup.emulated.getNumReceived();
    setup.emulated.sendReply (0x2a, { 55 });
    ASSERT_TRUE (setup.tickUntil ([&] { return sliderOf (*page, 0x2a).getValue() == 55.0; }, 10));
    // An unchanged message count shows that moving the slider from a reply did not send the value
    // back as if the user had edited it.
    EXPECT_EQ (setup.emulated.getNumReceived(), received);

    // The synchronous notification makes this count as a user's edit: the listeners run and the
    // value goes out, unlike the move caused by the reply.
    sliderOf (*page, 0x2a).setValue (33, juce::sendNotificationSync);
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getSetting (0x2a) == 33; }, 10));

    // "Restore Settings", confirmed: the device puts its factory values back and answers, and the
    // program reads them again.
    const int factory = std::find_if (setup.emulated.getFamily().settings.begin(), setup.emulated.getFamily().settings.end(),
                                      [] (auto& s) { return s.first == 0x2a; })->second;
    // Connecting left this flag set. It is cleared so that the wait below can end only after a new
    // read has set it again.
    setup.device->setSyncedFromDevice (false);
    // The answer is queued before the click, because the confirmation is asked for while the click
    // is handled.
    setup.dialogs.addOkCancelAnswer (true);
    // JUCE delivers triggerClick asynchronously, so the reset takes its course during the ticks
    // that follow, not inside this call.
    dynamic_cast<juce::Button*> (page->getPanel().findChild ("Restore Settings"))->triggerClick();
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSyncedFromDevice() && sliderOf (*page, 0x2a).getValue() == factory; }));
    // Checks the emulator as well as the page: the slider should show the factory value because
    // the device really went back to it.
    EXPECT_EQ (setup.emulated.getSetting (0x2a), factory);
}
