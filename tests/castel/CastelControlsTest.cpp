/*
 * Checks the settings panels, the colour chooser and the device map against the parameter state
 * they share. Choosing an item in a panel changes the state and sends a message, which the
 * fixture's sender records; a message from the keyboard or a direct state change travels the other
 * way and updates the open controls. The map decides from the current preset which controls can be
 * picked, and shows the panel of the selected one. Controls are looked up by parameter key, while
 * panels are opened by an index that counts from 0.
 */
#include "CastelTestSupport.h"
#include "devices/castel/CastelColourBox.h"
#include "devices/castel/CastelControlPanels.h"
#include "devices/castel/CastelDeviceMap.h"

using namespace Lumenstation;
using namespace Lumenstation::Castel;
using namespace CastelTest;

namespace
{
    struct PanelFixture : KeyboardFixture
    {
        // Builds a panel over the fixture's own state and sender, so they must outlive it. The
        // height of 100 is the starting point for the growth checks.
        template <typename Panel>
        std::unique_ptr<Panel> open (int index)
        {
            auto panel = std::make_unique<Panel> (index, sender, *device, state());
            panel->setSize (700, 100);
            panel->setVisible (true);
            return panel;
        }

        // A parameter without a control in this panel counts as not shown. Only the control's own
        // visible flag is read, so no window is needed.
        static bool shown (CastelSettingsPanel& panel, const char* parameter)
        {
            auto* c = panel.findControl (indexOf (parameter));
            return c != nullptr && c->isVisible();
        }

        // The parameter must belong to a combo box of this panel, as the result of the cast is
        // dereferenced directly.
        static juce::ComboBox& combo (CastelSettingsPanel& panel, const char* parameter)
        {
            return *dynamic_cast<juce::ComboBox*> (panel.findControl (indexOf (parameter)));
        }
    };
}

TEST_F (PanelFixture, OnlyTheSelectedModesRowIsShownAndThePanelGrowsToFit)
{
    auto pad = open<PadSettingsPanel> (0);
    EXPECT_TRUE (shown (*pad, "Pad1Mode"));
    EXPECT_TRUE (shown (*pad, "Pad1Char1"));
    for (auto* p : { "Pad1MidiChannel", "Pad1SwitchedCC", "Pad1PatchProgram", "Pad1MMC", "Pad1MMCColor" })
        EXPECT_FALSE (shown (*pad, p)) << p;

    const int before = pad->getHeight();
    combo (*pad, "Pad1Mode").setSelectedItemIndex (3, juce::sendNotificationSync);   // "Patch Change"
    EXPECT_EQ (value ("Pad1Mode"), 3);
    for (auto* p : { "Pad1PatchChannel", "Pad1PatchProgram", "Pad1PatchBankLSB", "Pad1PatchBankMSB", "Pad1PatchColor" })
        EXPECT_TRUE (shown (*pad, p)) << p;
    EXPECT_FALSE (shown (*pad, "Pad1MidiChannel"));
    EXPECT_GT (pad->getHeight(), before);

    // Hiding again relays out but never shrinks the panel.
    const int grown = pad->getHeight();
    // Block 0x39 for pad index 0 with its first value, the mode, set to 0. The panel has to follow
    // a change made on the keyboard just as it follows its own combo box.
    receive (fromKeyboard ({ 0x39, 0x00, 0x00 }));
    EXPECT_FALSE (shown (*pad, "Pad1PatchProgram"));
    EXPECT_EQ (pad->getHeight(), grown);
}

TEST_F (PanelFixture, DawButtonModesSendTheirRawValuesAndTheHoldButtonHasOnlyHold)
{
    auto daw = open<DawButtonSettingsPanel> (0);
    combo (*daw, "Daw1Mode").setSelectedItemIndex (3, juce::sendNotificationSync);   // "Patch Change"
    // The raw value is not the item index here: item 3 is stored as 4 and item 4 as 5, whereas the
    // pad's item 3 is stored as 3.
    EXPECT_EQ (value ("Daw1Mode"), 4);
    EXPECT_TRUE (shown (*daw, "Daw1PatchProgram"));
    combo (*daw, "Daw1Mode").setSelectedItemIndex (4, juce::sendNotificationSync);   // "MMC"
    EXPECT_EQ (value ("Daw1Mode"), 5);
    EXPECT_TRUE (shown (*daw, "Daw1MMC"));
    // One message for each mode change, so opening the panel sent nothing.
    ASSERT_EQ (sender.sent.size(), 2u);
    // getSysExData leaves out the leading F0 byte. Offset 7 then holds the block command, 0x43 for
    // DAW buttons, and offset 9 the block's first value, the mode.
    EXPECT_EQ (sender.sent[1].message.getSysExData()[7], 0x43);
    EXPECT_EQ (sender.sent[1].message.getSysExData()[9], 5);

    // Index 14 is the button whose parameters start with Daw15. Its mode list has a single entry,
    // which must already be selected for the hold row to show.
    auto hold = open<DawButtonSettingsPanel> (14);
    EXPECT_EQ (combo (*hold, "Daw15Mode").getNumItems(), 1);
    EXPECT_EQ (combo (*hold, "Daw15Mode").getSelectedItemIndex(), 0);
    EXPECT_TRUE (shown (*hold, "Daw15HoldFunction"));

    struct Title { int index; const char* title; };
    for (auto t : { Title { 4, "Fast Forware Button Settings" }, Title { 14, "Hold Button Settings" } })
    {
        auto p = open<DawButtonSettingsPanel> (t.index);
        EXPECT_EQ (dynamic_cast<juce::Label*> (p->getChildComponent (0))->getText(), t.title);
    }
}

TEST_F (PanelFixture, RibbonScaleEnablesGlideOrBendRangeAndSlidersTakeTheirRanges)
{
    auto ribbon = open<RibbonSettingsPanel> (0);
    auto* glide = ribbon->findControl (indexOf ("RibbonThereminGlide"));
    auto* bend = ribbon->findControl (indexOf ("RibbonThereminPitchBendRange"));
    EXPECT_TRUE (glide->isEnabled());
    EXPECT_FALSE (bend->isEnabled());
    receive (fromKeyboard ({ 0x3c, 0x00, 0x02, 0x01, 0x0a, 0x00, 0x00, 0x01, 0x11 }));   // Theremin, Continuous
    EXPECT_FALSE (glide->isEnabled());
    EXPECT_TRUE (bend->isEnabled());
    // The scale only greys out the control that does not apply; unlike a mode change it does not
    // hide it.
    EXPECT_TRUE (glide->isVisible());

    auto* cc = dynamic_cast<juce::Slider*> (ribbon->findControl (indexOf ("RibbonModCCNumber")));
    auto* sensitivity = dynamic_cast<juce::Slider*> (ribbon->findControl (indexOf ("RibbonModSensitivity")));
    EXPECT_EQ (cc->getMinimum(), 1.0);
    EXPECT_EQ (cc->getMaximum(), 119.0);
    EXPECT_EQ (sensitivity->getInterval(), 10.0);
    EXPECT_EQ (sensitivity->getMinimum(), 10.0);

    // A key span from the device that its list does not hold leaves the stored value and shows 4 as item 1.
    state().setValue (indexOf ("RibbonThereminKeySpan"), 4);
    // Setting the state is enough to move the open combo box. Item indices count from 0, so 1 is
    // the second entry.
    EXPECT_EQ (combo (*ribbon, "RibbonThereminKeySpan").getSelectedItemIndex(), 1);

    auto knob = open<KnobSettingsPanel> (2);
    combo (*knob, "Knob3Mode").setSelectedItemIndex (3, juce::sendNotificationSync);   // "RELATIVE 2"
    EXPECT_TRUE (shown (*knob, "Knob3Rel2Channel"));
    EXPECT_TRUE (shown (*knob, "Knob3Rel2CC"));
    EXPECT_FALSE (shown (*knob, "Knob3Rel1CC"));
    // Item index 16 is the seventeenth entry, which carries a word instead of a channel number.
    EXPECT_EQ (combo (*knob, "Knob3Rel2Channel").getItemText (16), "USER");
}

TEST_F (PanelFixture, TheColourGridHasItsCellsAndChoosingPurpleStoresSixteen)
{
    auto pad = open<PadSettingsPanel> (0);
    combo (*pad, "Pad1Mode").setSelectedItemIndex (1, juce::sendNotificationSync);
    auto* box = dynamic_cast<CastelColourBox*> (pad->findControl (indexOf ("Pad1MidiColor")));
    ASSERT_NE (box, nullptr);
    // Drops what the mode change sent, so that the count below covers the colour choice alone.
    sender.sent.clear();
    box->setSelectedItemIndex (15, juce::sendNotificationSync);   // "Vivid Purple"
    // Stored colours count from 1 while items and castelColour count from 0, so item 15 is stored
    // as 16.
    EXPECT_EQ (value ("Pad1MidiColor"), 16);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (castelColour (15), juce::Colour (0xFFAA00FF));
    EXPECT_EQ (box->getText(), "Vivid Purple");

    // The swatch is drawn in the chosen colour; without a selection a grey outline.
    box->setBounds (0, 0, 128, 26);
    juce::Image image (juce::Image::ARGB, 128, 26, true);
    {
        juce::Graphics g (image);
        box->paintEntireComponent (g, false);
    }
    EXPECT_EQ (image.getPixelAt (60, 13), juce::Colour (0xFFAA00FF));

    CastelColourGrid grid (13, std::make_shared<int> (-1));
    EXPECT_EQ (CastelColourGrid::cellBounds (grid.getLocalBounds(), 0), juce::Rectangle<int> (6, 6, 24, 24));
    // Cells are 24 pixels wide with gaps of 4, four to a row, after a margin of 6. Cell 13 is in
    // row 3, column 1: x = 6 + 28 = 34 and y = 6 + 3 * 28 = 90.
    EXPECT_EQ (CastelColourGrid::cellBounds (grid.getLocalBounds(), 13), juce::Rectangle<int> (34, 90, 24, 24));
    EXPECT_EQ (grid.getCellAt ({ 34, 90 }), 13);
    // The last pixel inside: the cell starts at 34 and is 24 wide, so it covers 34 to 57 and x =
    // 58 is already outside.
    EXPECT_EQ (grid.getCellAt ({ 57, 113 }), 13);
    EXPECT_EQ (grid.getCellAt ({ 58, 100 }), -1);   // the gap between two cells
    EXPECT_EQ (grid.getCellAt ({ 30, 10 }), -1);    // right edge of cell 0 is outside
    EXPECT_EQ (grid.getCellAt ({ 113, 113 }), 15);
    EXPECT_EQ (grid.getCellAt ({ 114, 113 }), -1);
}

TEST_F (PanelFixture, TheMapOffersOnlyTheControlsOfThePresetAndShowsTheirPanels)
{
    auto* map = dynamic_cast<CastelDeviceMap*> (device->getPage (0));
    ASSERT_NE (map, nullptr);
    map->setSize (1020, 700);
    juce::Image image (juce::Image::ARGB, 1020, 700, true);
    {
        juce::Graphics g (image);
        map->paintEntireComponent (g, false);
    }
    EXPECT_EQ (map->getPictureArea(), juce::Rectangle<float> (10, 10, 1000, 393.75f));

    auto centre = [&] (int n) { return map->getControlBounds (n).getCentre(); };
    // Control bounds are fractions of the picture, moved by its origin. With a picture 1000 wide,
    // a left edge of 0.1414 gives 10 + 141.4.
    EXPECT_EQ (map->getControlBounds (0), juce::Rectangle<float> (10 + 141.4f, 10 + 393.75f * 0.2530f, 23.4f, 393.75f * 0.0585f));

    // The DAW preset: knobs, faders, DAW buttons 1-11 and 14 are not offered; 7 and 16 never are.
    for (int n : { 0, 9, 17, 38, 48, 51, 44, 53 })
        EXPECT_EQ (map->getControlAt (centre (n)), -1) << n;
    for (int n : { 18, 22, 37, 49, 50, 52, 54, 57, 58, 59, 60, 61, 62, 63 })
        EXPECT_EQ (map->getControlAt (centre (n)), n) << n;
    EXPECT_EQ (map->getControlAt ({ 5, 5 }), -1);

    // Another preset brings control 0 back, while buttons 7 and 16 stay out.
    state().setValue (indexOf ("PresetIndex"), 2);
    EXPECT_EQ (map->getControlAt (centre (0)), 0);
    EXPECT_EQ (map->getControlAt (centre (44)), -1);
    EXPECT_EQ (map->getControlAt (centre (53)), -1);

    map->selectControl (22);
    auto* panel = dynamic_cast<PadSettingsPanel*> (map->getShownPanel());
    ASSERT_NE (panel, nullptr);
    auto* viewport = dynamic_cast<juce::Viewport*> (map->getChildComponent (0));
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (0, 415, 1020, 700 - 415 - 10));
    // The panel leaves room for the vertical scroll bar, so it needs no sideways scrolling, and it
    // fills at least the height of the viewport.
    EXPECT_EQ (panel->getWidth(), 1020 - viewport->getScrollBarThickness());
    EXPECT_GE (panel->getHeight(), viewport->getHeight());

    // A preset change clears the selection.
    state().setValue (indexOf ("PresetIndex"), 0);
    // The shown panel goes together with the selection, so getShownPanel has to be asked again
    // after a preset change.
    EXPECT_EQ (map->getSelectedControl(), -1);
    EXPECT_EQ (map->getShownPanel(), nullptr);
}
