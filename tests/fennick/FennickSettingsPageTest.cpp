/*
 * Checks the settings page against the parameter state and the messages it sends. Controls are
 * looked up by component name and changed with synchronous notifications, while device reports
 * come in through receive or the emulated device. A change on the page goes into the state and out
 * as the message of its whole block; a report reaches the state and the controls without anything
 * being sent back. The last test runs over the device manager to follow an out-of-range value
 * through reading, showing and writing.
 */
#include "FennickTestSupport.h"
#include "devices/fennick/FennickDeviceSettings.h"

using namespace Lumenstation;
using namespace FennickTest;

namespace
{
    // Searches depth first and returns the first match: a child is compared before its own
    // descendants, and the root's name is not compared at all. Null means that nothing below the
    // root has the name.
    juce::Component* find (juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getName() == name)
                return child;
            if (auto* found = find (*child, name))
                return found;
        }
        return nullptr;
    }

    /** Searches the page and its four sections (only the front tab's section is on the page). */
    juce::Component* find (FennickDeviceSettings& page, const juce::String& name)
    {
        // The cast picks the overload for plain components. Without it the call would choose this
        // same function again and never end.
        if (auto* c = find (static_cast<juce::Component&> (page), name))
            return c;
        for (int i = 0; i < 4; ++i)
            if (auto* c = find (static_cast<juce::Component&> (page.getSection (i)), name))
                return c;
        return nullptr;
    }

    // Returns a reference or throws. The cast gives null both for a missing component and for one
    // of another type, and the exception then fails the calling test with the component's name
    // instead of crashing on a null pointer.
    template <typename Type>
    Type& get (FennickDeviceSettings& root, const juce::String& name)
    {
        auto* c = dynamic_cast<Type*> (find (root, name));
        if (c == nullptr)
            throw std::runtime_error (("no component " + name).toStdString());
        return *c;
    }

    struct PageSetup : DirectFennick
    {
        PageSetup() : DirectFennick (false)
        {
            page = dynamic_cast<FennickDeviceSettings*> (device->getPage (0));
            // The size gives the page a layout before a test looks at it.
            page->setSize (1100, 700);
        }

        juce::String comboText (const juce::String& name) { return get<juce::ComboBox> (*page, name).getText(); }

        // The device keeps the page and drops it when another firmware version is set, so this
        // pointer must not be used after that.
        FennickDeviceSettings* page = nullptr;
    };
}

TEST (FennickSettingsPage, ComponentNamesTextsAndParameters)
{
    PageSetup setup;
    auto& page = *setup.page;

    // A null text or a parameter of -1 leaves that check out. Captions are compared by their text,
    // controls by their component ID, which holds the parameter index as a string.
    struct Named { const char* name; const char* text; int parameter; };
    // The names are lookup keys and must match the page letter for letter, "Misi" and "Rount"
    // included.
    const Named named[] {
        { "MidiSettings", "MIDI Settings", -1 },       { "MidiAfterTouchCurve", "After Touch Curve", -1 },
        { "MidiAfterTouchCurveCombo", nullptr, 14 },   { "Midi2USB", "MIDI to USB", -1 },
        { "Midi2USBCombo", nullptr, 27 },              { "MidiFixedValueSlider", nullptr, 23 },
        { "MetronomeDiv", "Time Division", -1 },       { "MetronomeDivCombo", nullptr, 11 },
        { "MisiTranspose", "Transpose Latch", -1 },    { "MisiPitchBendSlider", nullptr, 34 },
        { "DrumMap", "Drum Map", -1 },                 { "Note3Label", "Note 3", -1 },
        { "Note3Slider", nullptr, 61 },                { "DrumMapLowNoteSlider", nullptr, 58 },
        { "MiscSettings", "Misc", -1 },                { "VolumeMetronomeSlider", nullptr, 45 },
        { "Bank A", "Bank A", -1 },                    { "Bank BChannel", "Channel", -1 },
        { "Knob1BankALabel", "Knob 1", -1 },           { "Knob1BankACCSlider", nullptr, 127 },
        { "Knob8BankBMaxSlider", nullptr, 174 },       { "Knob3BankBPortComboBox", nullptr, 105 },
        { "Knob8BankBChannelComboBox", nullptr, 126 }, { "GlobalChannelCombo", nullptr, 48 },
        { "MidiChannelTrack1", "Track 1", -1 },        { "MidiChannelDrum", "Drum", -1 },
        { "DrumMidiChannelOutput", "Output", -1 },     { "DrumMidiChannelOutputCombo", nullptr, 9 },
        { "Track2Settings", "Voice 2", -1 },           { "Track4PitchBend", "Pitch Bend Range", -1 },
        { "Track4PitchBendCombo", nullptr, 92 },       { "DrumGateSettings", "Drum Track", -1 },
        { "VoiceSettings", "CV Rount", -1 },           { "VoiceCVRount4", "CV Rount Voice 4", -1 },
        { "VoiceCVRount4Combo", nullptr, 38 },         { "DrumGateAccentSlider", nullptr, 94 },
    };

    for (const auto& n : named)
    {
        auto* c = find (page, n.name);
        // Has to stop the test, because the lines below dereference the pointer.
        ASSERT_NE (c, nullptr) << n.name;
        if (n.text != nullptr)
        {
            EXPECT_EQ (dynamic_cast<juce::Label&> (*c).getText(), n.text) << n.name;
        }
        if (n.parameter >= 0)
        {
            EXPECT_EQ (c->getComponentID(), juce::String (n.parameter)) << n.name;
        }
    }

    EXPECT_EQ (get<juce::TextButton> (page, "FactoryResetButton").getButtonText(), "Restore");
    auto& tabs = page.getTabs();
    EXPECT_EQ (tabs.getTabNames(), juce::StringArray ({ "Global", "Knobs", "MIDI Channel", "CV / Gate" }));

    auto& countIn = get<juce::ComboBox> (page, "MetronomeCountCombo");
    // The leading space belongs to the item's text.
    EXPECT_EQ (countIn.getItemText (2), " 2BAR");
    auto& baseNote = get<juce::ComboBox> (page, "Track1BaseNoteCombo");
    // One item for each MIDI note, with the index as note number: C-1 is 0 and G9 is 127, so C4 is
    // 5 * 12 = 60.
    EXPECT_EQ (baseNote.getNumItems(), 128);
    EXPECT_EQ (baseNote.getItemText (0), "C-1");
    EXPECT_EQ (baseNote.getItemText (127), "G9");
    // The number in the text runs one ahead of the index.
    EXPECT_EQ (get<juce::ComboBox> (page, "Track1PitchBendCombo").getItemText (23), "24 semitone");
    EXPECT_EQ (get<juce::Slider> (page, "MetronomeSignatureSlider").getMinimum(), 1.0);
}

TEST (FennickSettingsPage, DefaultsAndDeviceReportsShowOnTheControls)
{
    PageSetup setup;
    // GlobalChannel defaults to 16, one past the sixteen channels 0 to 15, and the box shows that
    // value as "OFF".
    EXPECT_EQ (setup.comboText ("GlobalChannelCombo"), "OFF");
    EXPECT_EQ (setup.comboText ("Knob5BankAChannelComboBox"), "GLOBAL");
    EXPECT_EQ (setup.comboText ("Knob2BankBPortComboBox"), "ALL");
    EXPECT_EQ (setup.comboText ("MiscBrightnessCombo"), "Medium");
    EXPECT_EQ (setup.comboText ("MetronomeDivCombo"), "1/16");
    EXPECT_EQ (setup.comboText ("Track3BaseNoteCombo"), "C4");
    EXPECT_EQ (get<juce::Slider> (*setup.page, "MetronomeSignatureSlider").getValue(), 4.0);

    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x74, 0x40, 0x02, 0x01, 0x00 });
    // The report's values 2, 1, 0 are brightness, transpose latch and a filler, so 2 selects
    // "High" and 1 selects "ON".
    EXPECT_EQ (setup.comboText ("MiscBrightnessCombo"), "High");
    EXPECT_EQ (setup.comboText ("MisiTransposeCombo"), "ON");
    EXPECT_TRUE (setup.sender.sent.empty());   // nothing goes back
}

TEST (FennickSettingsPage, EachControlChangeSendsItsWholeBlock)
{
    PageSetup setup;
    auto& slider = get<juce::Slider> (*setup.page, "MidiFixedValueSlider");
    // A synchronous notification runs the slider's listeners inside setValue, so the messages can
    // be checked without pumping. The two values differ because a slider does not notify for a
    // value it already has.
    slider.setValue (100.0, juce::sendNotificationSync);
    slider.setValue (101.0, juce::sendNotificationSync);
    ASSERT_EQ (setup.sender.sent.size(), 2u);
    // Parameter 23 lies in the block that starts at 13, so it has index 23 - 13 = 10 among twelve
    // values: ten zeros, 101 and one more zero.
    EXPECT_EQ (dataOf (setup.sender.sent[1].message),
               (std::vector<int> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x74, 0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 101, 0 }));
    // A single change goes out with an empty description, unlike the "Set ..." messages of a whole
    // send.
    EXPECT_EQ (setup.sender.sent[1].description, "");

    auto& combo = get<juce::ComboBox> (*setup.page, "Midi2USBCombo");
    combo.setSelectedItemIndex (1, juce::sendNotificationSync);
    ASSERT_EQ (setup.sender.sent.size(), 3u);
    // Parameter 27 opens its block. This message has 0x28 in the place where the slider's message
    // has 0x74.
    EXPECT_EQ (dataOf (setup.sender.sent[2].message), (std::vector<int> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x28, 1, 0, 0 }));
    EXPECT_EQ (setup.state().getValue (27), 1);
}

TEST (FennickSettingsPage, DrumMapModeShowsEitherTheLowNoteOrTheTenNotes)
{
    PageSetup setup;
    auto& page = *setup.page;
    // isVisible gives the component's own flag, so it also answers for a section whose tab is not
    // in front.
    auto shown = [&] (const char* name) { return find (page, name)->isVisible(); };

    EXPECT_TRUE (shown ("DrumMapLowNoteSlider"));
    EXPECT_TRUE (shown ("DrumMapLowNote"));
    EXPECT_FALSE (shown ("Note1Slider"));
    EXPECT_FALSE (shown ("Note10Label"));

    // From the device ...
    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x74, 0x21, 0x01 });
    // The report carried a single value, 1 for the mode, and that is enough to swap sliders and
    // labels together.
    EXPECT_FALSE (shown ("DrumMapLowNoteSlider"));
    EXPECT_FALSE (shown ("DrumMapLowNote"));
    EXPECT_TRUE (shown ("Note1Slider"));
    EXPECT_TRUE (shown ("Note10Label"));

    // ... and from the page.
    get<juce::ComboBox> (page, "DrumMapModeCombo").setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (shown ("DrumMapLowNoteSlider"));
    EXPECT_FALSE (shown ("Note5Slider"));

    // A page made later follows the state at once.
    setup.state().setValue (57, 1);
    // The new version drops the old page, which the page reference above still names; from here on
    // use fresh.
    setup.device->setFirmwareVersion (0x010001);
    auto* fresh = dynamic_cast<FennickDeviceSettings*> (setup.device->getPage (0));
    EXPECT_TRUE (find (*fresh, "Note7Slider")->isVisible());
    EXPECT_FALSE (find (*fresh, "DrumMapLowNoteSlider")->isVisible());
}

TEST (FennickSettingsPage, LayoutFigures)
{
    PageSetup setup;
    auto& section = setup.page->getSection (0);
    // The flex layout fills in currentBounds, so a height is up to date only after the section has
    // been laid out. The index picks the group: 0 is MIDI, 3 the drum map.
    auto groupHeight = [&] (int item) { return section.getFlexBox().items.getReference (item).currentBounds.getHeight(); };

    struct Case { int sectionWidth; float rowsWidth; float midiHeight; };
    // The rows get the section's width less 170, with 290 as the floor: 1040 gives 870, while 320
    // would leave 150 and 15 less than nothing. At 34 a line, 374 is eleven lines and 136 is four;
    // 870 is three times 290, and eleven cells in threes fill four lines.
    for (const auto& c : { Case { 320, 290.0f, 374.0f }, Case { 1040, 870.0f, 136.0f }, Case { 15, 290.0f, 374.0f } })
    {
        section.setSize (c.sectionWidth, 2000);
        // The width is a member of the page although a section's layout sets it, so it is read
        // right after that section is sized.
        EXPECT_EQ (setup.page->rowsWidth, c.rowsWidth) << c.sectionWidth;
        EXPECT_EQ (groupHeight (0), c.midiHeight) << c.sectionWidth;
    }
    EXPECT_EQ (setup.page->contentWidth, 0.0f);

    // Chromatic drum-map mode lists "Mode" and "Low Note", custom mode "Mode" and the ten notes.
    section.setSize (320, 2000);
    EXPECT_EQ (groupHeight (3), 2 * 34.0f);
    // Changing the mode lays the section out again by itself: the height grows from 68 to 374 with
    // no setSize in between.
    setup.state().setValue (57, 1);
    EXPECT_EQ (groupHeight (3), 11 * 34.0f);

    // A knob's five cells share a line only from a rows area of 700.
    auto& knobs = setup.page->getSection (1);
    for (auto [width, height] : { std::pair { 700, 34.0f }, { 690, 68.0f } })
    {
        // Adds the 170 that the layout takes off again, so width is the rows area itself. At 700
        // the five cells have 140 each and share one line; at 690 they wrap into two, 2 * 34 = 68.
        knobs.setSize (width + 150 + 20, 2000);
        EXPECT_EQ (knobs.getFlexBox().items.getReference (2).currentBounds.getHeight(), height) << width;
    }

    setup.page->setSize (400, 300);
    const auto button = setup.page->getRestoreButton().getBounds();
    // With the page 400 wide, 400 - 310 - 72 leaves 18 to the right of the button.
    EXPECT_EQ (button.getX(), 310);
    EXPECT_EQ (button.getY(), 4);
    EXPECT_EQ (button.getWidth(), 72);
}

// The device's own settings are kept as it reports them, in range or not: an input channel of 20
// has no item in its 17-item box, which then shows nothing, and the Set message of its block
// that a change of another channel sends carries 20 back, so the device keeps its setting.
TEST (FennickSettingsPage, DeviceValuesAreKeptAsSentAndGoBackUnchanged)
{
    FennickOnManager setup;
    // Set before connecting, so that the first read brings the 20 in.
    setup.emulated.setBlockValues (0, { 0x14, 0, 0, 0, 0 });   // 74 10: the five input channels
    ASSERT_TRUE (setup.connectAndSync());

    auto& state = setup.imp().getState();
    // A value from the device enters the state as it is, whereas loadState limits values from a
    // file to the parameter's range.
    EXPECT_EQ (state.getValue (0), 20);

    auto& page = *dynamic_cast<FennickDeviceSettings*> (setup.device->getPage (0));
    auto& track1 = get<juce::ComboBox> (page, "Track1MidiChannelInputCombo");
    // A JUCE combo box reports ID 0 when nothing is selected.
    EXPECT_EQ (track1.getSelectedId(), 0);
    EXPECT_EQ (track1.getText(), "");

    // A report of the device itself, as the text's example has it.
    setup.emulated.sendToProgram (juce::MidiMessage::createSysExMessage (
        std::vector<juce::uint8> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x74, 0x10, 0x14, 0x00, 0x00, 0x00 }.data(), 13));
    // The condition is never true, so the call runs to its limit and gives the report time to
    // arrive.
    setup.tickUntil ([] { return false; }, 2);
    EXPECT_EQ (state.getValue (0), 20);

    get<juce::ComboBox> (page, "Track2MidiChannelInputCombo").setSelectedItemIndex (3, juce::sendNotificationSync);
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    // The block is written whole: Track 2's new 3 goes out beside Track 1's untouched 20, which is
    // 0x14.
    EXPECT_EQ (setup.emulated.getBlockValues (0), (std::vector<uint8_t> { 0x14, 3, 0, 0, 0 }));
    EXPECT_EQ (state.getValue (0), 20);
    EXPECT_EQ (track1.getText(), "");

    // A whole write puts it back as it is too.
    setup.device->startSendToDevice();
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSentToDevice() && setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    EXPECT_EQ (setup.emulated.getBlockValues (0)[0], 0x14);
}
