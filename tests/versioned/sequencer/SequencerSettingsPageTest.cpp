/*
 * Drives the Halvo and Merrow settings pages through their real controls and compares what they
 * send with whole expected messages. A user change goes from a control through the page and its
 * model to a recording sender; a device value enters through updateParameter and must move the
 * control without sending. Other tests cover the knob and preset tables behind the controls, the
 * confirmation dialogs, saving to and loading from value trees, and the flex layout. The fixture
 * restores defaults and empties the recorder first, so a test sees just the messages it causes.
 */
#include <gtest/gtest.h>
#include "../pages/PageTestSupport.h"
#include "devices/versioned/halvo/HalvoDeviceSettingsV010400.h"
#include "devices/versioned/merrow/MerrowDeviceSettingsV010800.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;
using pagetest::pump;

namespace
{
    using Bytes = std::vector<int>;

    // Wraps a body in the full message, including the family byte: 0x40 for the Halvo tests and
    // 0x41 for the Merrow ones. Comparing whole messages means that a page which sends the right
    // body under the wrong family still fails.
    Bytes message (int family, std::initializer_list<int> body)
    {
        Bytes m { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, family, 0x7f };
        m.insert (m.end(), body);
        m.push_back (0xf7);
        return m;
    }

    /** A control changed by the user: a combo box to an item index, or a slider to a value. */
    struct Row { int number; int itemOrValue; int sent; const char* description; };

    // The rows both panels have: the command is the parameter number; the value sent is the
    // device value the tables give for the chosen item.
    const Row commonRows[] = {
        { 0x16, 1, 2, "Output Channel" },                      // "2"
        { 0x07, 16, 65, "MIDI Channel Settings In Channel" },  // "User"
        { 0x08, 1, 1, "MIDI Channel Settings Thru" },          // "On"
        { 0x10, 0, 1, "Sustain Pedal Function" },              // "Hold Keys"
        { 0x09, 1, 1, "Sustain Pedal Mode" },                  // "Toogle"
        { 0x0a, 0, 1, "Sustain Pedal User" },
        { 0x0f, 1, 2, "Hold Switch Function" },                // "Sustain Message"
        { 0x0e, 1, 1, "Hold Switch Mode" },
        { 0x1a, 3, 3, "After Touch Curve" },                   // "Soft"
        { 0x13, 0, 1, "Mod MIDI Ch" },
        { 0x15, 15, 16, "Pitch Pitch" },
        { 0x19, 2, 2, "Velocity Curve" },
        { 0x29, 1, 1, "Velocity Value" },                      // "fixed"
        { 0x78, 3, 3, "Status Sync Mode" },                    // "TRIG"
        { 0x25, 1, 1, "status Arm to Start" },
        { 0x20, 4, 4, "Clock Mode" },                          // "48 ppq"
        { 0x23, 1, 1, "Clock Start" },
        { 0x22, 0, 0, "TapTempo Count" },                      // "2 taps"
        { 0x24, 2, 2, "Play Next Seq" },
        { 0x2b, 127, 127, "Transposition Center Pitch" },      // "G8"
        { 0x27, 0, 0, "Transposition Input Port" },
        { 0x21, 17, 126, "Transposition Input Channel" },      // "None"
        { 0x26, 1, 1, "Transposition Latch" },                 // "OFF"
        { 0x47, 2, 2, "Gate Output" },
        { 0x46, 1, 1, "Gate Output" },                         // "Herz per volt": the same text
        { 0x4a, 60, 60, "Gate ZeroVMidiNote" },                // "C3"
        { 0x4c, 30, 30, "Gate OneVMidiNote" },                 // "F#0"
        { 0x4d, 2, 2, "Gate NotePriority" },
        { 0x4f, 7, 12, "Gate Max Voltage" },                   // "12 V"
        { 0x4e, 2, 2, "Gate Source" },
        { 0x60, 2, 2, "Mode Mode" },                           // "MMC"
        { 0x63, 3, 4, "Play MIDI Ch" },
        { 0x62, 4, 5, "Rec MIDI Ch" },
        { 0x61, 5, 6, "Stop MIDI Ch" },
    };

    // Sliders send their value unchanged, so both numbers of a row agree. A value must lie inside
    // the slider's range, as 24 does at the top of 0x50, because a slider clamps what it is given.
    // It must also differ from the default: setting the same value again notifies nobody and no
    // message would be recorded.
    const Row commonSliders[] = {
        { 0x14, 64, 64, "Mod CCNum" },
        { 0x2a, 5, 5, "Velocity Fixed value" },
        { 0x50, 24, 24, "Gate Range" },
        { 0x66, 7, 7, "Play CC num" },
        { 0x65, 8, 8, "Rec CC num" },
        { 0x64, 9, 9, "Stop CC num" },
        { 0x57, 127, 127, "Luminosity" },
    };

    // Rows for controls that only the Merrow test runs. Here the item index and the value sent are
    // equal, unlike common rows such as 0x16, where item 1 sends 2.
    const Row merrowRows[] = {
        { 0x7a, 1, 1, "Programmable CC BANK" },
        { 0x5d, 1, 1, "Internal Sound" },
        { 0x7b, 1, 1, "Sequence Preset & Effects Saving" },
        { 0x7c, 1, 1, "Sequence Preset Saving Mode" },
    };

    // The effects run from 0x2e to 0x35 without a gap, and neighbouring rows use different values,
    // so a slider wired to its neighbour's value is noticed.
    const Row merrowSliders[] = {
        { 0x5f, 100, 100, "Sound Volume" },
        { 0x2e, 11, 11, "Audio Effect Filter" }, { 0x2f, 12, 12, "Audio Effect Resonance" },
        { 0x30, 13, 13, "Audio Effect Reverb" }, { 0x31, 14, 14, "Audio Effect Chorus" },
        { 0x32, 15, 15, "Audio Effect Attack" }, { 0x33, 16, 16, "Audio Effect Release" },
        { 0x34, 17, 17, "Audio Effect EQ Low" }, { 0x35, 18, 18, "Audio Effect EQ High" },
    };

    // Shared by both pages. The base class depends on the template parameter, so its members need
    // this-> in here, while the tests on the concrete aliases can name them directly.
    template <typename Page>
    struct SequencerPage : pagetest::PageFixture<Page>
    {
        // Defaults come first and the recorder is emptied after them, so that later counts start
        // from zero.
        SequencerPage()
        {
            this->page.setDefaults();
            this->sender.sent.clear();
        }

        // The cast to a reference throws std::bad_cast if a page has another kind of model, so the
        // test fails at once instead of working on a wrong object.
        SequencerSettingsModel& model() { return dynamic_cast<SequencerSettingsModel&> (this->page.getModel()); }

        // The number must belong to a combo box of this panel. Knob controls use two-byte numbers:
        // the high byte is the command and the low byte the knob counted from 0, so 0x5a02 is the
        // channel of knob 3. A knob's layer box is 0x590a plus the knob, so 0x590b belongs to knob
        // 2.
        juce::ComboBox& comboOf (int number)  { return *this->page.getPanel().findControl (number)->combo; }
        // The same numbering as comboOf, for numbers that belong to a slider.
        juce::Slider& sliderOf (int number)   { return *this->page.getPanel().findControl (number)->slider; }

        /** Changes each row's control as the user would and checks the one message it sends. */
        void expectRowsSend (const Row* rows, size_t count, bool sliders, int family)
        {
            for (size_t i = 0; i < count; ++i)
            {
                const auto& row = rows[i];
                SCOPED_TRACE (row.description);
                // Emptied for each row, so that the count of one below belongs to this row alone.
                this->sender.sent.clear();
                // Synchronous notification makes the page react inside the call, so the message
                // can be checked without running the message loop.
                if (sliders)
                    sliderOf (row.number).setValue (row.itemOrValue, juce::sendNotificationSync);
                else
                    comboOf (row.number).setSelectedItemIndex (row.itemOrValue, juce::sendNotificationSync);

                // The assertion guards the access to sent[0]. When it fails it leaves this helper
                // and skips the remaining rows, but the calling test carries on with its next
                // statement.
                ASSERT_EQ (this->sender.sent.size(), 1u);
                EXPECT_EQ (this->sender.sent[0].bytes, message (family, { row.number, row.sent }));
                EXPECT_EQ (this->sender.sent[0].description, row.description);
            }
        }

        // Returns a marker text when the name is unknown or is not a label, so a comparison fails
        // with a readable value instead of going through a null pointer.
        juce::String textOf (const juce::String& name)
        {
            auto* label = dynamic_cast<juce::Label*> (this->page.getPanel().findChild (name));
            return label != nullptr ? label->getText() : juce::String ("<none>");
        }

        // JUCE reports a component as enabled only when its parents are enabled too, so a disabled
        // row also makes the controls inside it read as disabled.
        bool enabled (const juce::String& name) { return this->page.getPanel().findChild (name)->isEnabled(); }
    };

    using HalvoPage = SequencerPage<HalvoDeviceSettingsV010400>;
    using MerrowPage = SequencerPage<MerrowDeviceSettingsV010800>;
}

// Runs the shared tables under family 0x40, then the knob controls, whose messages carry one more
// byte than the table rows.
TEST_F (HalvoPage, EveryRowSendsItsBytesAndDescription)
{
    expectRowsSend (commonRows, std::size (commonRows), false, 0x40);
    expectRowsSend (commonSliders, std::size (commonSliders), true, 0x40);

    // The knobs: 59-5C (knob + shift) value, with the knob's number in the text.
    sender.sent.clear();
    sliderOf (0x5900).setValue (33, juce::sendNotificationSync);
    // Item 1 sends 2 because channels count from 1. The middle byte 0x02 is the knob index, while
    // the description counts from 1 and says Knob3.
    comboOf (0x5a02).setSelectedItemIndex (1, juce::sendNotificationSync);
    sliderOf (0x5b03).setValue (4, juce::sendNotificationSync);
    sliderOf (0x5c01).setValue (100, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 4u);
    EXPECT_EQ (sender.sent[0].bytes, message (0x40, { 0x59, 0x00, 33 }));
    EXPECT_EQ (sender.sent[0].description, "Programmable Knob1 CC");
    EXPECT_EQ (sender.sent[1].bytes, message (0x40, { 0x5a, 0x02, 2 }));
    EXPECT_EQ (sender.sent[1].description, "Programmable Knob3 Channel");
    EXPECT_EQ (sender.sent[2].bytes, message (0x40, { 0x5b, 0x03, 4 }));
    EXPECT_EQ (sender.sent[2].description, "Programmable Knob4 RangeLow");
    EXPECT_EQ (sender.sent[3].bytes, message (0x40, { 0x5c, 0x01, 100 }));
    EXPECT_EQ (sender.sent[3].description, "Programmable Knob2 RangeHigh");
}

// The shared tables must give the same bodies under family 0x41 before the Merrow's own rows are
// tried.
TEST_F (MerrowPage, EveryRowSendsItsBytesAndDescription)
{
    expectRowsSend (commonRows, std::size (commonRows), false, 0x41);
    expectRowsSend (commonSliders, std::size (commonSliders), true, 0x41);
    expectRowsSend (merrowRows, std::size (merrowRows), false, 0x41);
    expectRowsSend (merrowSliders, std::size (merrowSliders), true, 0x41);

    sender.sent.clear();
    comboOf (0x51).setSelectedItemIndex (2, juce::sendNotificationSync);   // "Device": no question
    ASSERT_EQ (sender.sent.size(), 1u);
    // The value is followed by a fixed 0x01, so this command does not fit the two-byte rows of the
    // tables and is checked by itself.
    EXPECT_EQ (sender.sent[0].bytes, message (0x41, { 0x51, 0x02, 0x01 }));
    EXPECT_EQ (sender.sent[0].description, "USB Detection Settings");
}

TEST_F (HalvoPage, NothingIsSentWhileNotReadyOrBusyAndTheHiddenControlsStayOut)
{
    page.setDefaults();
    EXPECT_TRUE (sender.sent.empty());   // restoring the defaults sends nothing

    // The controls still move while the device is busy; only the sending is held back. Both values
    // differ from the defaults, so a change really happens and an empty list means something.
    device.setStatus (DeviceStatus::DEVICE_BUSY);
    comboOf (0x08).setSelectedItemIndex (1, juce::sendNotificationSync);
    sliderOf (0x14).setValue (12, juce::sendNotificationSync);
    EXPECT_TRUE (sender.sent.empty());

    // 156 children: the tie row and the play/pause box are built but never shown.
    EXPECT_EQ (page.getPanel().getNumChildComponents(), 156);
    // The components can still be found by name, but they have no parent and empty bounds, so
    // adding one to the layout by accident fails here and in the child count.
    for (auto* name : { "SeqSeq", "Sequencer_RandomModeLabel", "Sequencer_RandomMode", "TrasportMode_PlayPauseLabel", "TrasportMode_PlayPause" })
    {
        auto* c = page.getPanel().findChild (name);
        ASSERT_NE (c, nullptr) << name;
        EXPECT_EQ (c->getParentComponent(), nullptr) << name;
        EXPECT_EQ (c->getBounds(), juce::Rectangle<int>()) << name;
    }
    // Reading the parameters of the hidden controls must give 0 rather than fail.
    EXPECT_EQ (page.getParameterValue (0x2c), 0);
    EXPECT_EQ (page.getParameterValue (0x67), 0);

    // Ranges and start values.
    EXPECT_EQ (sliderOf (0x57).getMinimum(), 20.0);
    EXPECT_EQ (sliderOf (0x50).getMinimum(), 1.0);
    EXPECT_EQ (sliderOf (0x50).getMaximum(), 24.0);
    EXPECT_EQ (sliderOf (0x2a).getValue(), 78.0);
    EXPECT_EQ (textOf ("Status_BPM"), "--");
    EXPECT_EQ (page.getParameterValue (0x7004), 0);
}

// The Merrow has its own hidden controls; they too must exist without a parent and read as 0.
TEST_F (MerrowPage, ChildCountsAndHiddenControls)
{
    EXPECT_EQ (page.getPanel().getNumChildComponents(), 200);
    for (auto* name : { "Program_knobRespLabel", "program_KnobRespModeComboLabel", "program_KnobRespMode" })
        EXPECT_EQ (page.getPanel().findChild (name)->getParentComponent(), nullptr) << name;
    EXPECT_EQ (page.getParameterValue (0x7e), 0);
    EXPECT_EQ (sliderOf (0x5f).getMaximum(), 100.0);
}

TEST_F (HalvoPage, AKnobShowsTheLayerItsModeSelectsAndEditsStayInTheTable)
{
    // Knob 2's shifted layer (slot 5) holds other values than its normal one.
    model().setKnobByte (0, 5, 0, 40);
    model().setKnobByte (0, 5, 1, 3);
    // Writing to the shifted slot must not disturb what the normal layer, slot 1, is showing.
    EXPECT_EQ (sliderOf (0x5901).getValue(), 0.0);   // the normal layer is shown

    // Choosing a layer changes only what the page displays, so no message may go out even though
    // the user made the choice.
    comboOf (0x590b).setSelectedItemIndex (1, juce::sendNotificationSync);   // "Shifted"
    EXPECT_TRUE (sender.sent.empty());
    // The layer box reports 4, the offset that is added to the knob index to find the slot.
    EXPECT_EQ (page.getParameterValue (0x590b), 4);
    EXPECT_EQ (sliderOf (0x5901).getValue(), 40.0);
    EXPECT_EQ (comboOf (0x5a01).getText(), "3");

    sliderOf (0x5901).setValue (74, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    // The message names slot 5 and not knob 1, so the layer travels in the middle byte; 74 is
    // 0x4a. The description stays Knob2 in both layers.
    EXPECT_EQ (sender.sent[0].bytes, message (0x40, { 0x59, 0x05, 0x4a }));
    EXPECT_EQ (sender.sent[0].description, "Programmable Knob2 CC");

    // The edit is kept for the layer: back and forth shows it, and a saved tree carries it.
    comboOf (0x590b).setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (sliderOf (0x5901).getValue(), 0.0);
    comboOf (0x590b).setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (sliderOf (0x5901).getValue(), 74.0);
    juce::ValueTree tree ("root");
    page.getValueTree (tree, false);
    // The digits behind the 9 are bank, slot and field: bank 0, slot 5, field 0 gives 9050. The
    // key starts with MERROW on the Halvo page as well.
    EXPECT_EQ ((int) tree.getProperty ("MERROW-9050"), 74);
    // Still the one message from the edit: neither switching layers nor saving has added another.
    EXPECT_EQ (sender.sent.size(), 1u);
}

// The Merrow puts a bank in front of the slot, so the value a knob shows depends on two choices,
// the bank and the layer.
TEST_F (MerrowPage, BanksKnobSlotsAndChannelPresets)
{
    // Bank index 1 is B, and knob 3 shifted is slot 2 + 4 = 6.
    model().setKnobByte (1, 6, 0, 99);     // bank B, knob 3 shifted
    model().setKnobByte (1, 6, 1, 65);
    comboOf (0x7a).setSelectedItemIndex (1, juce::dontSendNotification);
    // The box above was set silently, so the page has to be told the new bank before it can show
    // the right table.
    page.updateParameter (0x7a, 1, juce::dontSendNotification);
    comboOf (0x590c).setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (sliderOf (0x5902).getValue(), 99.0);
    // The stored channel 65 is shown as a name, not as a number.
    EXPECT_EQ (comboOf (0x5a02).getText(), "User");
    EXPECT_TRUE (sender.sent.empty());

    // Knob 2's channel with bank A and knob 2 shifted: 5A 00 05 value.
    page.updateParameter (0x7a, 0, juce::dontSendNotification);
    comboOf (0x590b).setSelectedItemIndex (1, juce::sendNotificationSync);
    // Item 6 is channel 7. The body is command, bank 0, slot 5 and value 7, one byte longer than
    // the Halvo form because of the bank.
    comboOf (0x5a01).setSelectedItemIndex (6, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (sender.sent[0].bytes, message (0x41, { 0x5a, 0x00, 0x05, 0x07 }));
    EXPECT_EQ (sender.sent[0].description, "Programmable Knob2 Channel");

    // Presets: "Pre-Sequence", sequence 3, channel 2, value 5.
    sender.sent.clear();
    // The controls open one after the other: 0x5d enables the saving mode, and saving mode 1
    // enables the choice of sequence.
    page.updateParameter (0x5d, 1, juce::dontSendNotification);
    EXPECT_TRUE (enabled ("sequence_savingMode"));
    page.updateParameter (0x7c, 1, juce::dontSendNotification);
    EXPECT_TRUE (enabled ("channel_sequnece"));
    // Sequence and channel only select which preset is edited. They go out together with the
    // value, so choosing them must send nothing.
    comboOf (0x5e01).setSelectedItemIndex (2, juce::sendNotificationSync);
    comboOf (0x5e02).setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (sender.sent.empty());
    sliderOf (0x5e).setValue (5, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    // The last three bytes are sequence 3, channel 2 and value 5, the first two being item index
    // plus one.
    EXPECT_EQ (sender.sent[0].bytes, message (0x41, { 0x5e, 0x01, 0x03, 0x02, 0x05 }));
    EXPECT_EQ (sender.sent[0].description, "Channel Preset value");
    // The label follows General MIDI program names counted from 0, where 5 is the second electric
    // piano and 30 the distortion guitar.
    EXPECT_EQ (textOf ("Channel_valueLabel"), "E.Piano 2");
    // Presets are kept per row and channel: row 0 is the global set, and the sequences use their
    // own number as the row.
    EXPECT_EQ (model().getPreset (3, 2), 5);          // the edit is kept for save and send

    // Channel 10 shows "Standard Drum" and takes no value; another channel shows its preset.
    comboOf (0x5e02).setSelectedItemIndex (9, juce::sendNotificationSync);
    EXPECT_EQ (textOf ("Channel_valueLabel"), "Standard Drum");
    EXPECT_FALSE (enabled ("channel_value"));
    comboOf (0x5e02).setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (enabled ("channel_value"));
    // The 5 must come back after the detour over channel 10, which shows that passing through the
    // locked channel did not overwrite it.
    EXPECT_EQ (sliderOf (0x5e).getValue(), 5.0);

    // The global mode: 7C 00, the sequence box back to "1", the global preset of channel 2.
    model().setPreset (0, 2, 30);
    sender.sent.clear();
    comboOf (0x7c).setSelectedItemIndex (0, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (sender.sent[0].bytes, message (0x41, { 0x7c, 0x00 }));
    EXPECT_EQ (comboOf (0x5e01).getText(), "1");
    EXPECT_EQ (sliderOf (0x5e).getValue(), 30.0);
    EXPECT_EQ (textOf ("Channel_valueLabel"), "DistortionGuitar");
}

// Choosing item 1 opens a question before anything is sent. Both answers end in exactly one
// message: "No" sends 0 and puts the box back to "Auto", "Yes" sends 1 and leaves "Host".
TEST_F (MerrowPage, HostModeIsAskedAndARefusalShowsWhatWasSent)
{
    ScriptedDialogLayer dialogs;
    struct Case { bool yes; int sent; const char* shown; };
    for (auto c : { Case { false, 0, "Auto" }, Case { true, 1, "Host" } })
    {
        // Goes back to "Auto" without notifying, so that choosing "Host" is a real change in the
        // second round too.
        comboOf (0x51).setSelectedItemIndex (0, juce::dontSendNotification);
        page.updateParameter (0x51, 0, juce::dontSendNotification);
        sender.sent.clear();
        dialogs.clear();
        // The answer has to be queued before the choice that opens the dialog.
        dialogs.addOkCancelAnswer (c.yes);

        comboOf (0x51).setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_TRUE (sender.sent.empty());    // nothing before the answer
        // The answer arrives through the message loop, so the loop must run before the result can
        // be read.
        pump (50);

        const auto boxes = dialogs.getMessageBoxes();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].text, "When the device enters the host mode, it will disconnect from the Lumenstation. Are you sure?");
        EXPECT_EQ (boxes[0].button, "Yes");
        EXPECT_EQ (boxes[0].cancelButton, "No");
        ASSERT_EQ (sender.sent.size(), 1u);
        EXPECT_EQ (sender.sent[0].bytes, message (0x41, { 0x51, c.sent, 0x01 }));
        EXPECT_EQ (sender.sent[0].description, "USB Detection Settings");
        EXPECT_EQ (comboOf (0x51).getText(), c.shown);
    }
}

// Each button must ask first and send its command only after the confirming answer.
TEST_F (HalvoPage, ResetButtonsConfirmThenSend)
{
    ScriptedDialogLayer dialogs;
    device.setStatus (DeviceStatus::DEVICE_BUSY);   // the buttons are not held back

    // A command of -1 stands for a case in which nothing may be sent.
    struct Case { const char* button; bool ok; const char* title; const char* okText; int command; };
    const Case cases[] = {
        { "Restore Settings", false, "Reset", "Restore Settings", -1 },
        { "Restore Settings", true,  "Reset", "Restore Settings", 0x76 },
        { "Erase All Data",   true,  "Reset", "Factory Reset",    0x7d },
    };

    for (const auto& c : cases)
    {
        sender.sent.clear();
        dialogs.clear();
        dialogs.addOkCancelAnswer (c.ok);
        // triggerClick only posts the click, so neither the dialog nor the message exists until
        // the loop has been pumped.
        dynamic_cast<juce::Button*> (page.getPanel().findChild (c.button))->triggerClick();
        pump (80);

        const auto boxes = dialogs.getMessageBoxes();
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, c.title);
        EXPECT_EQ (boxes[0].button, c.okText);
        EXPECT_EQ (boxes[0].cancelButton, "Cancel");
        if (c.command < 0)
        {
            // After a cancel there must be no message, and the checks below would read sent[0]
            // from an empty list, hence the continue.
            EXPECT_TRUE (sender.sent.empty());
            continue;
        }
        ASSERT_EQ (sender.sent.size(), 1u);
        // The two buttons differ in the command byte, but both send 0x01 after it and share one
        // description.
        EXPECT_EQ (sender.sent[0].bytes, message (0x40, { c.command, 0x01 }));
        EXPECT_EQ (sender.sent[0].description, "Restore settings");
    }

    EXPECT_EQ (dialogs.getMessageBoxes().empty(), false);
}

// updateParameter takes device values, not item indexes, so 65 selects "User" and 126 selects
// "None".
TEST_F (HalvoPage, DeviceValuesMoveControlsWithoutSendingAndTheEnableRulesFollow)
{
    struct Case { int number; int value; const char* shown; };
    // The order matters. 126 must come before 64 to show that an unknown value leaves the
    // selection alone, whereas 0 on 0x16 empties the box. The closing 0x46 row sets up the enable
    // checks after the loop.
    const Case cases[] = {
        { 0x07, 65, "User" }, { 0x21, 126, "None" }, { 0x21, 64, "None" },   // 64 is no item: unchanged
        { 0x16, 16, "16" }, { 0x16, 0, "" }, { 0x25, 1, "On" }, { 0x46, 1, "Herz per volt" },
    };
    for (const auto& c : cases)
    {
        page.updateParameter (c.number, c.value, juce::dontSendNotification);
        EXPECT_EQ (comboOf (c.number).getText(), c.shown) << std::hex << c.number << " " << c.value;
    }

    // 0x46 now stands at 1, "Herz per volt", which locks the zero-volt note and opens the one-volt
    // note. Choosing item 0 further down swaps the two.
    EXPECT_FALSE (enabled ("Pitch_ZeroVMidiNote"));
    EXPECT_TRUE (enabled ("Pitch_OneVMidiNote"));
    page.updateParameter (0x60, 2, juce::dontSendNotification);
    // At 2, "MMC", the play CC number is locked; at 3 the channel and CC number of all three
    // transport functions are open.
    EXPECT_FALSE (enabled ("TrasportPlay_CCnum"));
    page.updateParameter (0x60, 3, juce::dontSendNotification);
    for (auto* name : { "TrasportPlay_MIDICh", "TrasportPlay_CCnum", "TrasportRec_MIDICh", "TrasportRec_CCnum",
                        "TrasportStop_MIDICh", "TrasportStop_CCnum" })
        EXPECT_TRUE (enabled (name)) << name;

    // The user's choice follows the same rule as the device's value.
    comboOf (0x46).setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (enabled ("Pitch_ZeroVMidiNote"));
    EXPECT_FALSE (enabled ("Pitch_OneVMidiNote"));

    sender.sent.clear();
    page.updateParameter (0x2a, 90, juce::dontSendNotification);
    EXPECT_EQ (sliderOf (0x2a).getValue(), 90.0);
    // Runs the message loop so that a message sent late would be recorded before the list is
    // checked.
    pump();
    EXPECT_TRUE (sender.sent.empty());
}

TEST_F (HalvoPage, ParameterValuesAndValueTrees)
{
    // Pairs an item index with the device value it must read back as, because the two often
    // differ: on 0x21 item 16 is 65 and item 17 is 126.
    struct Case { int number; int item; int value; };
    for (auto c : { Case { 0x16, 4, 5 }, Case { 0x07, 16, 65 }, Case { 0x21, 16, 65 }, Case { 0x21, 17, 126 },
                    Case { 0x26, 0, 0 }, Case { 0x26, 1, 1 }, Case { 0x4f, 7, 12 }, Case { 0x2b, 60, 60 }, Case { 0x2b, 127, 127 } })
    {
        comboOf (c.number).setSelectedItemIndex (c.item, juce::dontSendNotification);
        page.updateParameter (c.number, c.value, juce::dontSendNotification);
        EXPECT_EQ (page.getParameterValue (c.number), c.value) << std::hex << c.number;
    }
    // Numbers without a value on this page must read as 0; 0x51 is a control of the Merrow page.
    for (int number : { 0x7004, 0x5e03, 0x100, 0x51 })
        EXPECT_EQ (page.getParameterValue (number), 0) << std::hex << number;

    juce::ValueTree tree ("root");
    // The tree already holds a foreign property and a sequence child, and saving the settings must
    // add to them without removing either.
    tree.setProperty ("other", 1, nullptr);
    tree.appendChild (juce::ValueTree ("Seq1"), nullptr);
    page.getValueTree (tree, false);
    // The page writes 75 properties of its own, and the one that was there before makes 76.
    EXPECT_EQ (tree.getNumProperties(), 75 + 1);
    EXPECT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getProperty ("HALVO-0016").toString(), "");
    EXPECT_EQ (tree.getProperty ("HALVO-0035").toString(), "");
    // Keys 9000 to 9073 span bank 0, from slot 0 field 0 to slot 7 field 3. 9100 would open a
    // second bank, which the Halvo does not save.
    EXPECT_TRUE (tree.hasProperty ("MERROW-9000"));
    EXPECT_TRUE (tree.hasProperty ("MERROW-9073"));
    EXPECT_FALSE (tree.hasProperty ("MERROW-9100"));

    juce::ValueTree defaults ("root");
    // With true the page writes its defaults and ignores what the controls show at the moment.
    page.getValueTree (defaults, true);
    EXPECT_EQ (defaults.getNumProperties(), 75);
    EXPECT_EQ (defaults.getProperty ("HALVO-0028").toString(), "F0");
    // The type is checked as well as the number, because a double or a string would convert to the
    // same 100.
    EXPECT_TRUE (defaults.getProperty ("HALVO-0049").isInt());
    EXPECT_EQ ((int) defaults.getProperty ("HALVO-0049"), 100);
    EXPECT_TRUE (defaults.getProperty ("HALVO-0001").isInt());
    EXPECT_EQ ((int) defaults.getProperty ("HALVO-0001"), 1);
    // The same key holds an empty text in the ordinary save above and a real text among the
    // defaults.
    EXPECT_EQ (defaults.getProperty ("HALVO-0016").toString(), "Tie to next");
}

TEST_F (MerrowPage, AProjectRoundTripRestoresEveryKeyedControlAndBothTables)
{
    // The key is a fixed start, then the row, then the channel counted from 0, without padding. So
    // row 0 channel 10 ends in 010 and row 1 channel 0 ends in 10. The row is a single digit from
    // 0 to 8, which keeps the keys distinct.
    EXPECT_EQ (SequencerSettingsModel::presetKey (0, 0), "MERROW-3300");
    EXPECT_EQ (SequencerSettingsModel::presetKey (0, 10), "MERROW-33010");
    EXPECT_EQ (SequencerSettingsModel::presetKey (1, 0), "MERROW-3310");
    EXPECT_EQ (SequencerSettingsModel::presetKey (8, 15), "MERROW-33815");

    // Values that differ from the defaults everywhere.
    for (auto& row : commonRows)
        page.updateParameter (row.number, row.sent, juce::dontSendNotification);
    // As above, the rows are applied through their device value and not their item index, since
    // that is what updateParameter expects.
    for (auto& row : commonSliders)
        page.updateParameter (row.number, row.sent, juce::dontSendNotification);
    for (auto& row : merrowRows)
        page.updateParameter (row.number, row.sent, juce::dontSendNotification);
    for (auto& row : merrowSliders)
        page.updateParameter (row.number, row.sent, juce::dontSendNotification);
    page.updateParameter (0x51, 2, juce::dontSendNotification);
    // The formula runs from 1 to 64 (bank 1, slot 7, field 3 gives 32 + 28 + 3 + 1), so each table
    // entry has its own non-zero value and a swapped bank, slot or field shows up.
    for (int bank = 0; bank < 2; ++bank)
        for (int slot = 0; slot < 8; ++slot)
            for (int a = 0; a < 4; ++a)
                model().setKnobByte (bank, slot, a, (bank * 32 + slot * 4 + a + 1) % 100);
    // Channels count from 1 here. The remainder keeps values within 0 to 127: row 7 channel 16
    // reaches 128 and becomes 0, and row 8 starts again at 1.
    for (int row = 0; row < 9; ++row)
        for (int channel = 1; channel <= 16; ++channel)
            model().setPreset (row, channel, (row * 16 + channel) % 128);

    juce::ValueTree saved ("root");
    page.getValueTree (saved, false);
    // The knob table takes 2 * 8 * 4 = 64 keys and the presets 9 * 16 = 144, which leaves 58 for
    // the single controls.
    EXPECT_EQ (saved.getNumProperties(), 266);

    // The second page has its own sender and device, so the saved tree is the one thing that can
    // carry values across.
    pagetest::RecordingSender otherSender;
    Device otherDevice;
    MerrowDeviceSettingsV010800 other (&otherSender, &otherDevice);
    other.setDefaults();
    other.setFromValueTree (saved, juce::sendNotification);

    juce::ValueTree restored ("root");
    other.getValueTree (restored, false);
    EXPECT_TRUE (restored.isEquivalentTo (saved));
    // Reads the last knob entry from the model itself, so the table is checked and not only what
    // gets saved again.
    EXPECT_EQ (dynamic_cast<SequencerSettingsModel&> (other.getModel()).getKnobByte (1, 7, 3), saved.getProperty ("MERROW-9173").operator int());
}

TEST (SequencerPanelLayout, RowHeightsFollowTheWidth)
{
    pagetest::RecordingSender sender;
    Device device;
    HalvoDeviceSettingsV010400 halvo (&sender, &device);
    auto& panel = halvo.getPanel();

    // Finds a row by the component that comes first in its nested flex box and returns its
    // laid-out height in whole pixels, or -1 when no row starts with that label. The size check
    // must come before getReference (0).
    auto heightOf = [&panel] (const juce::String& rowLabel)
    {
        const auto& items = panel.getMainBox().items;
        for (const auto& item : items)
            if (item.associatedFlexBox != nullptr && item.associatedFlexBox->items.size() > 0
                && item.associatedFlexBox->items.getReference (0).associatedComponent == panel.findChild (rowLabel))
                return (int) item.currentBounds.getHeight();
        return -1;
    };

    // setSize lays the panel out, so it has to come before heights are read.
    panel.setSize (2000, 3000);
    EXPECT_EQ (panel.calculateSize(), 1330);
    EXPECT_EQ (panel.getRequiredWidth(), 1980);
    EXPECT_EQ (panel.getMainBox().items.size(), 30);

    panel.setSize (1000, 3000);
    // Narrowing makes rows wrap onto more lines: "Gate" needs 126 pixels at width 1000 and 266 at
    // width 400.
    EXPECT_EQ (heightOf ("SeqTransp"), 56);
    EXPECT_EQ (heightOf ("Program_Knob1PanelLabel"), 140);
    EXPECT_EQ (heightOf ("Gate"), 126);

    panel.setSize (400, 3000);
    EXPECT_EQ (heightOf ("Gate"), 266);
    const auto first = panel.findChild ("Pitch_Range")->getBounds();
    panel.setSize (400, 3000);
    // Setting the same size again does not trigger a layout, so resized is called by hand. A
    // second pass must give identical bounds, which fails if the layout adds to what the first
    // pass left behind.
    panel.resized();
    EXPECT_EQ (panel.findChild ("Pitch_Range")->getBounds(), first);

    // The bands: one per main-box item, alternating from the darker.
    panel.setSize (1000, 3000);
    const auto image = pagetest::paintOf (panel);
    const auto& items = panel.getMainBox().items;
    for (int i = 0; i < 4; ++i)
    {
        // Samples two pixels under the top edge of a band, at its horizontal centre. The bounds
        // come from the layout at width 1000, so painting has to follow that setSize.
        const auto b = items.getReference (i).currentBounds;
        EXPECT_EQ (image.getPixelAt ((int) b.getCentreX(), (int) b.getY() + 2), juce::Colour (i % 2 == 0 ? 0xff505050 : 0xff716e6e)) << i;
    }

    // A new page with its own panel; it only shares the sender and the device with the Halvo page
    // above.
    MerrowDeviceSettingsV010800 merrow (&sender, &device);
    auto& merrowPanel = merrow.getPanel();
    merrowPanel.setSize (1000, 4000);
    EXPECT_EQ (merrowPanel.getMainBox().items.size(), 42);
    for (const auto& item : merrowPanel.getMainBox().items)
        if (item.associatedFlexBox != nullptr
            && item.associatedFlexBox->items.getReference (0).associatedComponent == merrowPanel.findChild ("Audio_effectsPanelLabel"))
        {
            EXPECT_EQ ((int) item.currentBounds.getHeight(), 280);
        }
}

// The height is worked out from the item sizes alone, as these boxes are never laid out. With
// width 250, two items of 100 fit on a line. Heights 20, 20, 50 and 90 therefore form two lines,
// whose tallest items give 20 + 90 = 110.
TEST (SequencerPanelLayout, WrappedHeightIsTheSumOfEachLinesTallestItem)
{
    // Takes pairs of width and height, and adds the items in the order given, which decides where
    // lines break.
    auto box = [] (std::initializer_list<std::pair<float, float>> sizes)
    {
        juce::FlexBox b;
        for (auto [w, h] : sizes)
            b.items.add (juce::FlexItem().withWidth (w).withHeight (h));
        return b;
    };

    // A box without items must give 0 and not the height of an empty line.
    EXPECT_EQ (SettingsPanel::measureWrappedHeight (box ({}), 250.0f), 0.0f);
    // The third item would reach 300 and starts a new line: the tallest of the first two, 40, plus
    // 20.
    EXPECT_EQ (SettingsPanel::measureWrappedHeight (box ({ { 100, 30 }, { 100, 40 }, { 100, 20 } }), 250.0f), 60.0f);
    // A tall item later in a line counts with its line, not only when it beats the whole total.
    EXPECT_EQ (SettingsPanel::measureWrappedHeight (box ({ { 100, 20 }, { 100, 20 }, { 100, 50 }, { 100, 90 } }), 250.0f), 110.0f);
    // The fraction is dropped, so 27.5 counts as 27.
    EXPECT_EQ (SettingsPanel::measureWrappedHeight (box ({ { 100, 27.5f } }), 250.0f), 27.0f);
    // An item wider than the box takes a line of its own, and no empty line is counted before it:
    // 10 + 20 = 30.
    EXPECT_EQ (SettingsPanel::measureWrappedHeight (box ({ { 300, 10 }, { 100, 20 } }), 250.0f), 30.0f);
    // 125 + 125 equals the limit and still counts as one line; breaking there would give 30.
    EXPECT_EQ (SettingsPanel::measureWrappedHeight (box ({ { 125, 10 }, { 125, 20 } }), 250.0f), 20.0f);   // ends exactly at the width
}
