/*
 * Tests the widgets that show and edit one chain of operations: the control for a single
 * operation, the row that places such controls between two plus buttons, the editor that keeps a
 * row in step with a chain, and the list item for choosing a chain. Most layout checks use fixed
 * sizes, so each expected rectangle can be worked out by hand. Mouse handlers and timer ticks are
 * called directly and act at once. Button clicks are posted, so the message loop has to run before
 * their effect shows.
 */
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"
#include "devices/brisel/lightfx/ui/ChainEditor.h"

using namespace Lumenstation::Brisel;
using namespace UiTest;

namespace
{
    void runPosted() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // Builds an event with chosen modifier keys and click count. The position is in the
    // component's own coordinates and equals the mouse-down position, so the event counts as a
    // click and not as a drag.
    juce::MouseEvent clickAt (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods, int clicks = 1)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p.toFloat(),
                 juce::Time::getCurrentTime(), clicks, false };
    }

    // A panel with a fixed preferred size and no operation behind it, so the expected layout does
    // not depend on any real panel.
    struct SizedEditor : DeviceEditor
    {
        SizedEditor (int w, int h) : DeviceEditor (nullptr), width (w), height (h) {}
        int preferredWidth() const override { return width; }
        int preferredHeight() const override { return height; }
        int width, height;
    };
}

TEST (DeviceControl, PreferredSizesAndLayout)
{
    DeviceControl plain ("Delay");
    EXPECT_EQ (plain.preferredWidth(), 160);
    EXPECT_EQ (plain.preferredHeight(), 120);
    plain.setSize (160, 120);
    EXPECT_EQ (plain.titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 160, 26));
    // The button sits 5 pixels from the right edge, 160 - 16 - 5 = 139, and is centred in the
    // 26-pixel header, (26 - 16) / 2 = 5.
    EXPECT_EQ (plain.closeButton.getBounds(), juce::Rectangle<int> (139, 5, 16, 16));

    DeviceControl withEditor ("Paint");
    withEditor.setEditor (std::make_unique<SizedEditor> (180, 90), 180, 90);
    // The panel has 8 pixels of space around it below the header: 8 + 180 + 8 = 196 wide and 26 +
    // 8 + 90 + 8 = 132 high.
    EXPECT_EQ (withEditor.preferredWidth(), 196);
    EXPECT_EQ (withEditor.preferredHeight(), 132);
    withEditor.setSize (196, 132);
    EXPECT_EQ (withEditor.editor->getBounds(), juce::Rectangle<int> (8, 34, 180, 90));

    int changes = 0;
    withEditor.onCollapsedChanged = [&] (bool) { ++changes; };
    withEditor.setCollapsed (true);
    withEditor.setCollapsed (true);                      // no change, no callback
    EXPECT_EQ (changes, 1);
    // The collapsed size is fixed at 30 x 220 and ignores the panel, so a collapsed control can be
    // taller than an expanded one.
    EXPECT_EQ (withEditor.preferredWidth(), 30);
    EXPECT_EQ (withEditor.preferredHeight(), 220);
    EXPECT_FALSE (withEditor.editor->isVisible());
    EXPECT_FALSE (withEditor.titleLabel.isVisible());
    withEditor.setSize (30, 220);
    EXPECT_EQ (withEditor.closeButton.getBounds(), juce::Rectangle<int> (6, 2, 18, 18));

    // A panel installed while collapsed stays hidden until the control expands.
    withEditor.setEditor (std::make_unique<SizedEditor> (100, 50), 100, 50);
    EXPECT_FALSE (withEditor.editor->isVisible());
    withEditor.setCollapsed (false);
    EXPECT_TRUE (withEditor.editor->isVisible());
    // 100 + 16 = 116 is less than the 160 of a control without a panel, so 160 is a default and
    // not a minimum.
    EXPECT_EQ (withEditor.preferredWidth(), 116);

    // No panel for a Preview; its own panel for every other operation.
    Preview preview;
    EXPECT_EQ (createDeviceEditor (&preview), nullptr);
    auto delay = createDevice ("Delay");
    auto panel = createDeviceEditor (delay.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->device, delay.get());
}

TEST (DeviceControl, MouseCollapsesAndOpensTheMenuOnlyFromTheHeaderOrTheBar)
{
    DeviceControl c ("Delay");
    c.setSize (160, 120);
    int menus = 0;
    c.onContextMenu = [&] { ++menus; };
    const auto right = juce::ModifierKeys::rightButtonModifier;
    const auto left = juce::ModifierKeys::leftButtonModifier;

    c.mouseDown (clickAt (c, { 80, 60 }, right));        // body
    EXPECT_EQ (menus, 0);
    // Row 26 still counts as header, although the title label covers only rows 0 to 25.
    c.mouseDown (clickAt (c, { 80, 26 }, right));        // header
    EXPECT_EQ (menus, 1);
    c.mouseDown (clickAt (c, { 80, 10 }, left));
    EXPECT_EQ (menus, 1);

    c.mouseDoubleClick (clickAt (c, { 80, 60 }, left, 2));
    EXPECT_FALSE (c.collapsed);
    c.mouseDoubleClick (clickAt (c, { 80, 20 }, left, 2));
    EXPECT_TRUE (c.collapsed);
    // The control does not resize itself when it collapses, as that is left to the row that holds
    // it. The test therefore sets the bar's size by hand.
    c.setSize (30, 220);
    c.mouseDown (clickAt (c, { 15, 200 }, right));       // anywhere on the bar
    EXPECT_EQ (menus, 2);
    c.mouseDoubleClick (clickAt (c, { 15, 200 }, left, 2));
    EXPECT_FALSE (c.collapsed);
}

TEST (DeviceControl, MutedTitleAndActivityFade)
{
    DeviceControl c ("Delay");
    c.setMuted (true);
    EXPECT_EQ (c.titleLabel.findColour (juce::Label::textColourId).getARGB(), 0xFF888888u);
    c.setMuted (false);
    EXPECT_EQ (c.titleLabel.findColour (juce::Label::textColourId).getARGB(), 0xFFFFB608u);

    c.flashActivity();
    EXPECT_FLOAT_EQ (c.activity, 1.0f);
    EXPECT_TRUE (c.isFading());
    // The ticks are made by hand, and since no message loop runs here, the real timer cannot add
    // any. The fade takes nine: after eight some activity is left, and the ninth brings it to
    // exactly zero and stops the timer.
    for (int tick = 1; tick <= 8; ++tick)
        c.timerCallback();
    EXPECT_GT (c.activity, 0.0f);
    c.flashActivity();                                  // lit again without a new timer
    EXPECT_FLOAT_EQ (c.activity, 1.0f);
    for (int tick = 1; tick <= 8; ++tick)
        c.timerCallback();
    // The second flash restarted the count, so the timer is still running after sixteen ticks in
    // all.
    EXPECT_TRUE (c.isFading());
    c.timerCallback();
    EXPECT_EQ (c.activity, 0.0f);
    EXPECT_FALSE (c.isFading());
}

TEST (ChainContent, WidthsHeightsAndPlacement)
{
    ChainContent empty;
    std::vector<int> requested;
    empty.onAddRequest = [&] (int i) { requested.push_back (i); };
    empty.rebuild();
    // An empty row is two 24-pixel buttons with gaps of 8 around them: 8 + 24 + 8 + 24 + 8 = 72.
    EXPECT_EQ (empty.preferredWidth(), 72);
    EXPECT_EQ (empty.getPreferredHeight(), 120);
    ASSERT_EQ (empty.plusButtons.size(), 2u);
    EXPECT_EQ (empty.plusButtons[1]->getX() - empty.plusButtons[0]->getRight(), 8);
    empty.plusButtons[0]->triggerClick();
    empty.plusButtons[1]->triggerClick();
    runPosted();
    // With no operations, the front and the end are the same place, so both buttons ask for index
    // 0.
    EXPECT_EQ (requested, (std::vector<int> { 0, 0 }));

    ChainContent two;
    two.setDeviceNames ({ "Delay", "Hold" });
    two.rebuild();
    // Only the two ends have a plus button, none sits between controls: 8 + 24 + 8 + 160 + 8 + 160
    // + 8 + 24 + 8 = 408.
    EXPECT_EQ (two.preferredWidth(), 408);
    EXPECT_EQ (two.getPreferredHeight(), 120);

    // One collapsed control and one with a 180 x 90 panel share the centre line of a 220 row.
    ChainContent mixed;
    mixed.setDeviceNames ({ "Delay", "Paint" });
    mixed.rebuild();
    mixed.controls[0]->setCollapsed (true);
    mixed.controls[1]->setEditor (std::make_unique<SizedEditor> (180, 90), 180, 90);
    // The size is set after the collapse and the panel, so that the layout uses the final widths.
    mixed.setSize (mixed.preferredWidth(), 300);
    EXPECT_EQ (mixed.getPreferredHeight(), 220);
    // The row is as high as its tallest control, 220, and is centred in 300: (300 - 220) / 2 = 40.
    // Within it the 132-high control moves down by (220 - 132) / 2 = 44 and the button by (220 -
    // 24) / 2 = 98.
    const int top = 40;
    EXPECT_EQ (mixed.controls[0]->getBounds(), juce::Rectangle<int> (40, top, 30, 220));
    EXPECT_EQ (mixed.controls[1]->getBounds(), juce::Rectangle<int> (78, top + 44, 196, 132));
    EXPECT_EQ (mixed.plusButtons[1]->getBounds(), juce::Rectangle<int> (282, top + 98, 24, 24));

    // A wider strip is centred; a Preview gets its own control.
    ChainContent wide;
    // The size is set before there are any controls, so rebuild has to place them itself without a
    // later resize.
    wide.setSize (1000, 200);
    wide.setDeviceNames ({ "Preview" });
    wide.rebuild();
    ASSERT_EQ (wide.previewControls.size(), 1u);
    // The preview list points at controls owned by the main list, so its pointers are valid only
    // until the next rebuild.
    EXPECT_EQ (wide.previewControls[0], wide.controls[0].get());
    const int left = (1000 - wide.preferredWidth()) / 2;
    EXPECT_EQ (wide.plusButtons[0]->getX(), left + 8);
    EXPECT_EQ (wide.controls[0]->getX(), left + 40);
}

TEST (ChainEditor, MirrorsTheChainAndEditsItThroughItsControls)
{
    auto chain = chainOf ({ "Delay", "Preview", "Hold" });
    // Both flags are set before the editor exists, to show that it reads them from the operations
    // when it builds its row.
    chain->devices[0]->enabled = false;
    chain->devices[2]->collapsed = true;

    ChainEditor editor (chain.get());
    editor.setSize (300, 200);
    int changes = 0;
    editor.onChanged = [&] { ++changes; };

    ASSERT_EQ (editor.content.controls.size(), 3u);
    EXPECT_TRUE (editor.viewport.isVisible());
    EXPECT_FALSE (editor.addButton.isVisible());
    EXPECT_TRUE (editor.content.controls[0]->muted);
    EXPECT_TRUE (editor.content.controls[2]->collapsed);
    EXPECT_NE (editor.content.controls[0]->editor, nullptr);
    EXPECT_EQ (editor.content.controls[1]->editor, nullptr);
    EXPECT_GT (editor.content.getWidth(), editor.viewport.getMaximumVisibleWidth());   // scrolls

    // Activity and the preview picture reach the controls.
    chain->devices[0]->onActivity();
    EXPECT_FLOAT_EQ (editor.content.controls[0]->activity, 1.0f);
    std::array<Color, numPads> colours;
    colours.fill (black);
    colours[11] = { 63, 0, 0 };
    dynamic_cast<Preview&> (*chain->devices[1]).onDisplay ({}, colours);
    EXPECT_EQ (editor.content.previewControls[0]->colours, colours);

    // Collapsing writes the flag back into the operation.
    editor.content.controls[2]->setCollapsed (false);
    EXPECT_FALSE (chain->devices[2]->collapsed);
    EXPECT_EQ (changes, 1);

    // Adding: unknown names do nothing, the index is limited to the chain.
    editor.addDevice (1, "delay");
    EXPECT_EQ (chain->devices.size(), 3u);
    editor.addDevice (99, "Fade");
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Delay", "Preview", "Hold", "Fade" }));
    EXPECT_EQ (editor.content.controls.size(), 4u);

    // Closing is posted; the row is rebuilt without the operation.
    editor.content.controls[1]->closeButton.triggerClick();
    runPosted();
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Delay", "Hold", "Fade" }));
    EXPECT_EQ (editor.content.controls.size(), 3u);
    EXPECT_TRUE (editor.content.previewControls.empty());

    // Removing the last operations empties the row too and shows the add button.
    for (int i = 0; i < 3; ++i)
    {
        // Each removal rebuilds the row, so the next operation moves to index 0. The loop must run
        // after each click, because the old control stays in place until the posted close is
        // handled.
        editor.content.controls[0]->closeButton.triggerClick();
        runPosted();
    }
    EXPECT_TRUE (chain->devices.empty());
    EXPECT_TRUE (editor.content.controls.empty());
    EXPECT_FALSE (editor.viewport.isVisible());
    EXPECT_TRUE (editor.addButton.isVisible());
    // The button is centred in the 300 x 200 editor: (300 - 24) / 2 = 138 and (200 - 24) / 2 = 88.
    EXPECT_EQ (editor.addButton.getBounds(), juce::Rectangle<int> (138, 88, 24, 24));
}

TEST (ChainEditor, APendingCloseOfADeletedEditorDoesNothing)
{
    auto chain = chainOf ({ "Delay", "Hold" });
    auto editor = std::make_unique<ChainEditor> (chain.get());
    editor->content.controls[0]->closeButton.triggerClick();
    // The chain is not owned by the editor and outlives it, so the test can still check that the
    // pending close removed nothing.
    editor.reset();
    runPosted();
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Delay", "Hold" }));

    // An editor without a chain is allowed: it shows the add button, and adding to it does
    // nothing.
    ChainEditor none (nullptr);
    none.addDevice (0, "Delay");
    EXPECT_TRUE (none.content.controls.empty());
    EXPECT_TRUE (none.addButton.isVisible());
}

TEST (ChainListItem, LayoutClicksAndSelectedLook)
{
    ChainListItem item ("Chain 2");
    item.setSize (120, 30);
    // 120 - 16 - 7 = 97 leaves 7 pixels on the right, the same as above and below the button in a
    // height of 30. The label takes the space from the dot's end at 16 up to 96.
    EXPECT_EQ (item.closeButton.getBounds(), juce::Rectangle<int> (97, 7, 16, 16));
    EXPECT_EQ (item.activityDot.getBounds(), juce::Rectangle<int> (6, 0, 10, 30));
    EXPECT_EQ (item.label.getBounds(), juce::Rectangle<int> (16, 0, 80, 30));

    int clicks = 0, deletes = 0, menus = 0;
    item.onClick = [&] { ++clicks; };
    item.onDelete = [&] { ++deletes; };
    item.onContextMenu = [&] { ++menus; };
    item.mouseDown (mouseAt (item, { 40, 15 }));
    item.mouseDown (clickAt (item, { 40, 15 }, juce::ModifierKeys::rightButtonModifier));
    item.closeButton.triggerClick();
    runPosted();
    // Each input triggers just one callback: a right click opens the menu without selecting, and
    // the close button deletes without counting as a click on the item.
    EXPECT_EQ (std::tie (clicks, deletes, menus), std::make_tuple (1, 1, 1));

    EXPECT_EQ (paintedImage (item).getPixelAt (60, 3).getARGB(), 0xFF3A3A3Au);
    item.setSelected (true);
    const auto image = paintedImage (item);
    EXPECT_EQ (image.getPixelAt (60, 15).getARGB(), 0xFF5A5A5Au);
    const auto outline = image.getPixelAt (60, 1);      // the accent outline, blended at its edge
    EXPECT_GT (outline.getRed(), 0xC0);
    EXPECT_LT (outline.getBlue(), 0x40);

    ChainListItem narrow ("Chain 1");   // too narrow for anything but part of the button slot
    narrow.setSize (10, 30);
    // Widths that would come out negative are limited to 0.
    EXPECT_EQ (narrow.label.getWidth(), 0);
    EXPECT_EQ (narrow.activityDot.getWidth(), 0);
}
