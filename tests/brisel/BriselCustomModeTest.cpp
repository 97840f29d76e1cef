/*
 * Exercises the custom mode page of the Brisel device without showing it: its geometry, hit
 * testing, selection, painting, presets, preset files and the messages it sends. Tests up to the
 * last one build a PageFixture, edit the layout through the page's adapter, call
 * refreshFromAdapter where the drawn entries must follow, then click or set controls and read back
 * adapter, entries, sender and dialogs. Controls that answer through the message loop need it
 * pumped before their effect can be checked. The last test runs against an emulated device instead
 * and compares what arrived in its layout slots.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselCustomMode.h"
#include "devices/brisel/BriselPresetModes.h"
#include "devices/brisel/BriselProtocol.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    /** A page of a device (status settable) on a recording sender, with scripted dialogs. */
    struct PageFixture
    {
        // The dialog layer is installed before the device exists, so whatever the page asks from
        // its construction on reaches the scripted answers. The size is fixed at 1000 by 600,
        // which the exact rectangles and pixel positions in the tests depend on.
        PageFixture()
        {
            DialogLayer::set (&dialogs);
            device = std::make_unique<BriselDevice> (std::make_unique<BriselDeviceImpl> (&sender));
            page = &dynamic_cast<BriselDeviceImpl&> (device->getImplementation()).getCustomModePage();
            page->setSize (1000, 600);
            page->getCustomSync().setShowsWindow (false);
        }

        ~PageFixture()
        {
            // The device goes first, taking its page with it, while the dialog layer and the
            // sender it was given are still there; only then is the layer unset, before the
            // dialogs member it points to is destroyed.
            device.reset();
            DialogLayer::set (nullptr);
        }

        // Indices follow the page's own numbering: 0 to 63 are pads, 64 to 71 the mode buttons,
        // and function buttons start at 72. Function button 3 is therefore 75 here and entry 11 of
        // getButtonEntry.
        juce::Point<int> centreOf (int index) const
        {
            const auto& e = index < 64 ? page->getPadEntry (index) : page->getButtonEntry (index - 64);
            return e.bounds.getCentre();
        }

        // Hands a left press straight to the page's mouseDown, so no window or real mouse is
        // needed. The point is in page coordinates, the same as the entries' bounds, and there is
        // no matching release.
        void click (juce::Point<int> p)
        {
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                                      juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      page, page, juce::Time::getCurrentTime(), p.toFloat(),
                                      juce::Time::getCurrentTime(), 1, false);
            page->mouseDown (e);
        }

        // Renders the page into an image at scale 1, so that a page coordinate is also the pixel's
        // coordinate.
        juce::Colour pixelAt (juce::Point<int> p)
        {
            auto image = page->createComponentSnapshot (page->getLocalBounds(), false, 1.0f);
            return image.getPixelAt (p.x, p.y);
        }

        std::vector<Bytes> sentData()
        {
            std::vector<Bytes> out;
            for (auto& s : sender.getSent())
                out.push_back (dataOf (s.message));
            return out;
        }

        // The device holds a plain pointer to this sender, so the sender has to be declared before
        // it: members are destroyed in reverse order.
        Sender sender;
        ScriptedDialogLayer dialogs;
        std::unique_ptr<BriselDevice> device;
        // Not owned: it points into the device's implementation and is valid only as long as the
        // device lives.
        BriselCustomMode* page = nullptr;
    };

    const Bytes header { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F };
    // Builds the data expected of a two-byte command: command (0x72, 73) gives 00 20 32 00 01 6D
    // 7F 72 49.
    Bytes command (int cmd, int value) { auto b = header; b.push_back (cmd); b.push_back (value); return b; }
}

TEST (BriselCustomMode, LayoutSplitsThePageAndKeepsTheDeviceAreaAtItsAspect)
{
    // The side column is 240 wide inside a margin of 10, which leaves 1000 - 20 - 240 - 10 = 730
    // for the toolbar and the device area. The area is centred in the height left over: 60 free
    // between the toolbar's bottom at 95 and its top at 155, and 60 from its bottom at 530 to the
    // margin at 590.
    PageFixture f;
    auto& p = *f.page;
    EXPECT_EQ (p.getGlobalSettings().getBounds(), juce::Rectangle<int> (750, 420, 240, 170));
    EXPECT_EQ (p.getPadSettingsPanel().getBounds(), juce::Rectangle<int> (750, 10, 240, 400));
    EXPECT_EQ (p.getToolbar().getBounds(), juce::Rectangle<int> (10, 10, 730, 85));
    EXPECT_EQ (p.getDeviceArea(), juce::Rectangle<int> (10, 155, 730, 375));

    // u = 0.0655 * 375: pad 0 starts 1.2 u right of the area and 2.68 u below its top, grown by 2.
    EXPECT_EQ (p.getPadEntry (0).bounds, juce::Rectangle<int> (37, 219, 69, 29));
    // Pad 9 is the second pad of the second row of eight, so it checks both steps at once: 78 to
    // the right of pad 0 and 37 below it.
    EXPECT_EQ (p.getPadEntry (9).bounds, juce::Rectangle<int> (115, 256, 69, 29));

    for (auto [w, h] : { std::pair { 1000, 600 }, { 700, 900 }, { 1600, 400 }, { 333, 777 } })
    {
        p.setSize (w, h);
        const auto a = p.getDeviceArea();
        ASSERT_GT (a.getHeight(), 0) << w << "x" << h;
        // The tolerance shrinks with the height because bounds are whole pixels: it lets the width
        // be 2 pixels off 1.95 times the height. At 730 by 375 the exact width would be 731.25,
        // which passes.
        EXPECT_NEAR ((double) a.getWidth() / a.getHeight(), 1.95, 2.0 / a.getHeight()) << w << "x" << h;
    }

    p.setSize (250, 600);   // the side column takes the whole inner width
    EXPECT_EQ (p.getPadSettingsPanel().getWidth(), 230);
    EXPECT_EQ (p.getDeviceArea().getWidth(), 0);

    p.switchPreset (1);
    p.setSize (1000, 105);  // no room below the toolbar: nothing of the controller can be hit
    EXPECT_EQ (p.getDeviceArea().getHeight(), 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (p.getButtonIndexAt (p.getPadEntry (i).bounds.getPosition()), -1);
}

TEST (BriselCustomMode, HitTestsSkipEmptyAndDisabledPadsAndClicksSelectOrDeselect)
{
    PageFixture f;
    auto& p = *f.page;
    p.switchPreset (1);
    auto& a = *p.getAdapter();
    a.getPad (10) = {};                       // empty
    a.getPad (11).enabled = false;            // disabled, typed
    a.getPad (11).type = Brisel::midiNote;
    a.getPad (12).enabled = true;
    a.getPad (12).type = Brisel::midiNote;
    a.getFunctionButton (3).enabled = true;
    p.refreshFromAdapter();

    // The two lookups differ: getButtonIndexAt finds just what can be used, so the empty pad 10
    // and the disabled pad 11 give -1, while getPadIndexAt goes by position alone and still
    // reports 10.
    EXPECT_EQ (p.getButtonIndexAt (f.centreOf (12)), 12);
    EXPECT_EQ (p.getButtonIndexAt (f.centreOf (10)), -1);
    EXPECT_EQ (p.getButtonIndexAt (f.centreOf (11)), -1);
    EXPECT_EQ (p.getPadIndexAt (f.centreOf (10)), 10);
    EXPECT_EQ (p.getButtonIndexAt (f.centreOf (72 + 3)), 75);
    // Bounds are half open: the top left corner belongs to the pad, the first column past its
    // right edge does not.
    const auto corner = p.getPadEntry (12).bounds;
    EXPECT_EQ (p.getButtonIndexAt (corner.getPosition()), 12);
    EXPECT_NE (p.getPadIndexAt ({ corner.getRight(), corner.getY() }), 12);

    f.click (f.centreOf (12));
    EXPECT_EQ (p.getSelectedPad(), 12);
    f.click (f.centreOf (75));              // function buttons do nothing
    EXPECT_EQ (p.getSelectedPad(), 12);
    // This point is right of and below the area, which ends at 740 and 530. It must keep the
    // selection, unlike a press on the background within the area, which clears it.
    f.click ({ 995, 595 });                 // outside the device area: nothing
    EXPECT_EQ (p.getSelectedPad(), 12);
    f.click (f.centreOf (11));              // a disabled pad counts as background
    EXPECT_EQ (p.getSelectedPad(), -1);
    EXPECT_EQ (p.getPadSettingsPanel().getCurrentView(), nullptr);
    // Selecting and deselecting is local to the page and sends the device nothing.
    EXPECT_TRUE (f.sender.getSent().empty());
}

TEST (BriselCustomMode, ThePlaceholderStaysWhereItWasAfterASelectionIsCleared)
{
    PageFixture f;
    auto& p = *f.page;
    p.switchPreset (1);
    auto& a = *p.getAdapter();
    a.getPad (12).enabled = true;
    a.getPad (12).type = Brisel::midiNote;
    a.getPad (11) = {};
    p.refreshFromAdapter();

    auto& panel = p.getPadSettingsPanel();
    auto& placeholder = panel.getPlaceHolder();
    // Measured in the panel's coordinates, whichever component is the placeholder's parent at the
    // time, so that positions before and after a selection can be compared.
    const auto placed = [&] { return panel.getLocalArea (&placeholder, placeholder.getLocalBounds()); };

    // Over the panel's viewport, 10 below the panel's top.
    const auto first = placed();
    EXPECT_EQ (first, juce::Rectangle<int> (0, 10, 240, 380));

    // Two rounds, so that an offset added at each deselection would show as well as one that
    // appears once.
    for (int round = 0; round < 2; ++round)
    {
        f.click (f.centreOf (12));
        ASSERT_NE (panel.getCurrentView(), nullptr);
        f.click (f.centreOf (11));   // the background: deselects
        ASSERT_EQ (panel.getCurrentView(), nullptr);
        EXPECT_TRUE (placeholder.isVisible());
        EXPECT_EQ (placed(), first) << "after deselection " << round + 1;
    }
}

TEST (BriselCustomMode, ModeButtonsSwitchTheirWholeGroupToTheClickedButtonsOppositeValue)
{
    PageFixture f;
    auto& p = *f.page;
    auto& a = *p.getAdapter();
    // Buttons 1 to 3 share group 2 with just button 2 on; button 4 is on but in group 0. Buttons 5
    // to 7 are disabled by the i < 5 below.
    const int groups[] { 0, 2, 2, 2, 0, 0, 0, 0 }, functions[] { 0, 0, 1, 0, 1, 0, 0, 0 };
    for (int i = 0; i < 8; ++i)
        a.getModeButton (i) = { i < 5, 0xFF333333, functions[i], groups[i] };
    p.refreshFromAdapter();

    f.click (f.centreOf (64 + 2));   // was on: the whole group goes off, also buttons already off
    for (int i : { 1, 2, 3 })
    {
        EXPECT_EQ (a.getModeButton (i).function, 0) << i;
        EXPECT_EQ (p.getButtonEntry (i).colour, 0xFF333333u) << i;
    }
    // Button 1 is off by now, so its opposite value turns the whole group on, which the entries
    // show by the lit colour. Button 4, outside the group, keeps its own value.
    f.click (f.centreOf (64 + 1));
    for (int i : { 1, 2, 3 })
        EXPECT_EQ (p.getButtonEntry (i).colour, 0xFF80D0FFu) << i;
    EXPECT_EQ (a.getModeButton (4).function, 1);

    f.click (f.centreOf (64 + 0));   // group 0 switches alone
    EXPECT_EQ (a.getModeButton (0).function, 1);
    EXPECT_EQ (a.getModeButton (4).function, 1);
    f.click (f.centreOf (64 + 6));   // disabled: nothing
    EXPECT_EQ (a.getModeButton (6).function, 0);
    EXPECT_TRUE (p.hasUnsavedChanges());
}

TEST (BriselCustomMode, PresetSwitchAsksAboutUnsavedChanges)
{
    PageFixture f;
    auto& p = *f.page;
    auto& selector = p.getToolbar().presetSelector;
    // Counts the questions asked so far and checks the wording of each one on the way. The boxes
    // pile up over the whole test, so callers compare with an earlier count.
    const auto questions = [&f]
    {
        int n = 0;
        for (const auto& box : f.dialogs.getMessageBoxes())
            if (box.title == "Unsaved Changes")
            {
                EXPECT_EQ (box.icon, DialogLayer::Icon::question);
                EXPECT_EQ (box.text, "You have unsaved changes. Do you want to save before switching presets?");
                EXPECT_EQ (box.button + "|" + box.middleButton + "|" + box.cancelButton, "Save|Don't Save|Cancel");
                ++n;
            }
        return n;
    };

    selector.setSelectedItemIndex (1, juce::sendNotificationSync);   // nothing unsaved: at once
    EXPECT_EQ (questions(), 0);
    EXPECT_EQ (p.getCurrentPreset(), 1);
    // The channel shown tells that the preset's settings have reached the panel: 10 for preset 1
    // here, and 1 for preset 4 at the end. It is waited for, as it may follow the switch through
    // the message loop.
    ASSERT_TRUE (Sender::pumpUntil ([&] { return p.getGlobalSettings().channelSelector.getText() == "10"; }));

    struct Case { int answer; std::optional<juce::File> chooser; int preset; bool saved; };
    // createTempFile only picks an unused name, so the file's existence later proves that the page
    // saved it. The saving case has to stay last in the table, since the file would remain for any
    // case after it.
    const auto file = juce::File::createTempFile (".brisel");
    const Case cases[] {
        { 0, std::nullopt, 1, false },   // Cancel
        { 1, std::nullopt, 1, false },   // Save, chooser cancelled
        { 2, std::nullopt, 4, false },   // Don't Save
        { 1, file, 4, true },            // Save, written, then switched
    };
    for (const auto& c : cases)
    {
        // Each case starts again from preset 1. Switching directly asks nothing, and the selector
        // is set silently to match, so the sole question comes from the selector change below.
        p.switchPreset (1);
        selector.setSelectedItemIndex (1, juce::dontSendNotification);
        // Note 7 marks the edited layout: it must still be there when the switch was called off
        // and be gone once preset 4 is loaded.
        p.getAdapter()->getPad (0).note = 7;
        p.setUnsavedChanges (true);
        f.dialogs.addThreeButtonAnswer (c.answer);
        // A chooser answer is scripted for Save alone, the one choice that leads to a file
        // chooser.
        if (c.answer == 1)
            f.dialogs.addChooserAnswer (c.chooser);
        const int asked = questions();
        selector.setSelectedItemIndex (4, juce::sendNotificationSync);
        ASSERT_TRUE (Sender::pumpUntil ([&] { return questions() == asked + 1; }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);   // the answer comes through the message loop
        EXPECT_EQ (p.getCurrentPreset(), c.preset) << c.answer;
        // When the switch is called off, the selector has to go back from 4 to 1, or it would name
        // a preset that is not loaded.
        EXPECT_EQ (selector.getSelectedItemIndex(), c.preset) << c.answer;
        EXPECT_EQ (p.getAdapter()->getPad (0).note == 7, c.preset == 1) << c.answer;
        EXPECT_EQ (file.existsAsFile(), c.saved) << c.answer;
    }
    ASSERT_TRUE (Sender::pumpUntil ([&] { return p.getGlobalSettings().channelSelector.getText() == "1"; }));
    file.deleteFile();
    EXPECT_EQ (questions(), 4);
}

TEST (BriselCustomMode, ResetRewritesOnlyThePresetsFieldsAndClearsTheSelection)
{
    PageFixture f;
    auto& p = *f.page;
    p.switchPreset (1);
    const auto fresh = FactoryMode1();
    auto& a = *p.getAdapter();
    // Looks for a pad whose param2 is 0 in the factory layout, as a place for a value that the
    // reset should leave alone.
    int outside = -1;
    for (int i = 0; i < 64 && outside < 0; ++i)
        if (fresh.getPad (i).param2 == 0)
            outside = i;
    ASSERT_GE (outside, 0);
    a.getPad (outside).param2 = 99;   // a field this preset's layout does not write
    a.getPad (0).colour = 0xFF123456;
    p.setUnsavedChanges (true);
    f.click (f.centreOf (0));

    p.getToolbar().resetButton.triggerClick();
    // triggerClick is delivered through the message loop, so the reset has not happened yet when
    // it returns; the cleared selection is the sign that it has.
    ASSERT_TRUE (Sender::pumpUntil ([&] { return p.getSelectedPad() == -1; }));
    EXPECT_EQ (a.getPad (0).colour, fresh.getPad (0).colour);
    EXPECT_EQ (p.getPadEntry (0).colour, fresh.getPad (0).colour);
    EXPECT_EQ (a.getPad (outside).param2, 99);
    EXPECT_FALSE (p.hasUnsavedChanges());
    EXPECT_EQ (p.getSelectedPad(), -1);
}

TEST (BriselCustomMode, ColourCodesDecodeToTheAllPadsOnColour)
{
    // The codes behave as seven bits: three of red, two of green, two of blue, each scaled to 255.
    // Code 85 is 101 01 01, so red is 5 * 255 / 7 = 182 (B6) and green and blue are 255 / 3 = 85
    // (55).
    const std::pair<int, juce::uint32> cases[] {
        { 0, 0xFF000000 }, { 3, 0xFF0000FF }, { 12, 0xFF00FF00 }, { 16, 0xFF240000 },
        { 112, 0xFFFF0000 }, { 85, 0xFFB65555 }, { 127, 0xFFFFFFFF } };
    for (auto [code, argb] : cases)
        EXPECT_EQ (BriselCustomMode::colourFromCode (code), argb) << code;

    PageFixture f;
    f.page->setUnsavedChanges (false);
    f.page->setAllPadsColourCode (0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (f.page->getAdapter()->getPad (i).onColour, 0xFF000000u);
    EXPECT_EQ (f.page->getToolbar().colourButton.buttonColour, 0xFF000000u);
    // Setting the colour of all pads changes their onColour but does not count as an unsaved edit.
    EXPECT_FALSE (f.page->hasUnsavedChanges());
}

TEST (BriselCustomMode, BrightnessAndLeavingProgramModeGoOutAtOnce)
{
    PageFixture f;
    auto& p = *f.page;
    auto& luminance = p.getPadSettingsPanel().getPlaceHolder().getLuminanceControl();
    luminance.getEditor().setText ("73", true);   // typing: one message per value change
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (f.sender.getSent().size(), 1u);
    EXPECT_EQ (dataOf (f.sender.getSent()[0].message), command (0x72, 73));
    EXPECT_EQ (f.sender.getSent()[0].description, "");
    f.sender.clear();

    juce::Component parent;
    // While the device is busy, putting the page into a parent must send nothing. The page is
    // taken out again so that the second add, with the device ready, is a new arrival and sends
    // the command.
    f.device->setStatus (DeviceStatus::DEVICE_BUSY);
    parent.addChildComponent (p);
    parent.removeChildComponent (&p);
    EXPECT_TRUE (f.sender.getSent().empty());

    f.device->setStatus (DeviceStatus::DEVICE_READY);
    parent.addChildComponent (p);
    ASSERT_EQ (f.sender.getSent().size(), 1u);
    EXPECT_EQ (dataOf (f.sender.getSent()[0].message), command (0x66, 0));
    EXPECT_EQ (f.sender.getSent()[0].description, "Exit Program Mode");
    parent.removeChildComponent (&p);
}

TEST (BriselCustomMode, PaintsTheLayoutsColoursAndNothingWithoutRoom)
{
    PageFixture f;
    auto& p = *f.page;
    p.switchPreset (1);
    auto& a = *p.getAdapter();
    a.getPad (20) = {};
    a.getPad (21).enabled = true;
    a.getPad (21).type = Brisel::midiNote;
    a.getPad (21).colour = 0xFF00A0FF;
    p.refreshFromAdapter();

    EXPECT_EQ (f.pixelAt (f.centreOf (21)), juce::Colour (0xFF00A0FF));
    EXPECT_EQ (f.pixelAt (f.centreOf (20)), juce::Colour (0xFF333333));
    // One pixel above the top row of pads, at the middle of the area's width: the controller's
    // body, drawn black.
    EXPECT_EQ (f.pixelAt (p.getDeviceArea().getCentre().withY (p.getPadEntry (0).bounds.getY() - 1)), juce::Colours::black);

    p.setSize (1000, 105);
    // The toolbar ends at 95 and the area has no height, so at 100 the page's plain background
    // must show.
    EXPECT_EQ (f.pixelAt ({ 370, 100 }), juce::Colour (0xFF605E5F));
}

TEST (BriselCustomMode, ImportKeepsTheSelectorAndFailuresChangeNothing)
{
    PageFixture f;
    auto& p = *f.page;
    const auto file = juce::File::createTempFile (".brisel");
    p.switchPreset (3);
    p.getAdapter()->getPad (2).note = 9;
    ASSERT_TRUE (p.exportPresetFile (file));

    p.switchPreset (5);
    // Loading a preset and showing it in the selector are separate steps here; the selector is put
    // on 5 to prove that a file exported from preset 3 does not move it.
    p.getToolbar().setPresetIndex (5);
    p.setUnsavedChanges (true);
    ASSERT_TRUE (p.importPresetFile (file));
    EXPECT_EQ (p.getAdapter()->getPad (2).note, 9);
    EXPECT_EQ (p.getToolbar().presetSelector.getSelectedItemIndex(), 5);
    EXPECT_FALSE (p.hasUnsavedChanges());

    // Well-formed JSON without a layout: the import must report failure, leave the unsaved mark
    // set and tell the user.
    file.replaceWithText ("{}");
    p.setUnsavedChanges (true);
    EXPECT_FALSE (p.importPresetFile (file));
    EXPECT_TRUE (p.hasUnsavedChanges());
    const auto boxes = f.dialogs.getMessageBoxes();
    ASSERT_FALSE (boxes.empty());
    EXPECT_EQ (boxes.back().title, "Cannot Import Preset");
    file.deleteFile();
}

TEST (BriselCustomMode, SaveUploadsTheEditedLayoutIntoTheChosenUserSlot)
{
    ManagerWithBrisel fixture;
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);
    auto& page = ManagerWithBrisel::implementationOf (*device).getCustomModePage();
    page.getCustomSync().setShowsWindow (false);

    page.switchPreset (4);
    // The values are chosen to be recognised on the device: note 5 and octave 6 on pad 27 should
    // come back from the stored slot.
    auto& pad = page.getAdapter()->getPad (27);
    pad.enabled = true;
    pad.type = Brisel::midiNote;
    pad.note = 5;
    pad.octaves = 6;
    page.getGlobalSettings().userModeSelector.setSelectedItemIndex (1, juce::dontSendNotification);
    page.getGlobalSettings().saveButton.triggerClick();
    // Two waits are needed: the click starts the upload through the message loop, so waiting only
    // for it to be not running could pass before it began.
    ASSERT_TRUE (Sender::pumpUntil ([&] { return page.getCustomSync().isRunning(); }));
    ASSERT_TRUE (Sender::pumpUntil ([&] { return ! page.getCustomSync().isRunning(); }));
    // The sync can finish while messages are still on their way, so the hub is drained before the
    // emulated device is read.
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));

    const auto stored = fixture.emulated.getLayout (1);
    EXPECT_TRUE (stored.complete);
    EXPECT_TRUE (stored.pads[27].hasNote);
    EXPECT_EQ (stored.pads[27].note, 5);
    EXPECT_EQ (stored.pads[27].octave, 6);
    // The upload went to slot 1 as selected; slot 0 must not even have been started.
    EXPECT_FALSE (fixture.emulated.getLayout (0).started);
}
