/*
 * Drives the pad settings views as a user would and reads back the PadData records they edit. Each
 * view works directly on records owned by the test, so a change to a combo, spinner or swatch
 * shows up in the record at once or after the message loop has run, and is reported through
 * onPadChanged. The later tests go through the custom mode page, where a dropped element opens its
 * view, and through the panel that swaps views with a placeholder.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselCustomMode.h"
#include "devices/brisel/BriselPadSettingsView.h"
#include "devices/brisel/BriselProtocol.h"

using namespace Lumenstation;
using namespace Lumenstation::Brisel;

namespace
{
    // Collects the reports of one view in the order they arrive. The callback captures this, so
    // the object must stay at its address for as long as the view can report.
    struct Reports
    {
        void attach (BriselPadSettingsView& v) { v.onPadChanged = [this] (int pad, PadData* r) { calls.push_back ({ pad, r }); }; }
        std::vector<std::pair<int, PadData*>> calls;
    };
}

TEST (BriselPadSettingsViews, CombosAndSpinnersShowAndStoreTheirFields)
{
    PadData pad;
    pad.type = 0;
    pad.channel = 16;
    // 200 lies beyond the spinner's limit: the spinner shows 127 while the record keeps 200.
    // Opening a view must not alter the record.
    pad.param1 = 200;
    pad.colour = 0xFF123456;   // none of the swatch colours
    BriselFaderSettingsView fader (12, &pad);
    Reports r;
    r.attach (fader);

    auto* channel = fader.findCombo ("FaderChannelCombo");
    ASSERT_NE (channel, nullptr);
    EXPECT_EQ (channel->getText(), "Global");
    EXPECT_EQ (fader.getSpinner (0)->getValue(), 127);
    EXPECT_EQ (pad.param1, 200);   // unchanged until the user changes the spinner
    EXPECT_TRUE (r.calls.empty());
    for (auto* s : fader.getSwatches())
        EXPECT_FALSE (s->getToggleState());

    // Item IDs of this combo are one above the stored channel, so ID 1 stores channel 0.
    channel->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (pad.channel, 0);
    fader.getSpinner (0)->setValue (5, true);
    EXPECT_EQ (pad.param1, 5);
    fader.getSwatches()[4]->triggerClick();
    // triggerClick only posts the click, so the message loop has to run before the record can be
    // checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (pad.colour, briselPadColours[4]);
    ASSERT_EQ (r.calls.size(), 3u);
    EXPECT_EQ (r.calls[0], std::make_pair (12, &pad));

    PadData cc;
    // Mode 3 has no item in the combo, which therefore stays blank. Here the item ID is the stored
    // value itself: ID 4 stores 4.
    cc.mode = 3;
    BriselCCButtonSettingsView ccView (3, &cc);
    auto* mode = ccView.findCombo ("ModeCombo");
    EXPECT_EQ (mode->getText(), "");
    mode->setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (cc.mode, 4);

    PadData note;
    // Note 14 is outside the twelve note names, so the combo is blank and the record keeps 14.
    // Stored octave 0 is shown as "-2".
    note.note = 14;
    BriselMidiNoteSettingsView noteView (3, &note);
    EXPECT_EQ (noteView.findCombo ("NoteCombo")->getText(), "");
    EXPECT_EQ (noteView.findCombo ("OctaveCombo")->getText(), "-2");
    EXPECT_EQ (note.note, 14);
}

TEST (BriselPadSettingsViews, KeyboardViewsEditTheSettingsRecordButReportThePrimary)
{
    PadData primary, settings;
    settings.octaves = 4;
    settings.colour = briselPadColours[2];
    primary.colour = briselPadColours[5];
    primary.type = settings.type = chromaticKeyboard;
    // The ordinary swatches show the primary's colour and the secondary ones that of the settings
    // record. The octave goes into settings, yet the report carries the primary's address.
    ChromaticKeyboardSettingsView view (40, &primary, &settings);
    Reports r;
    r.attach (view);
    EXPECT_TRUE (view.getSecondarySwatches()[2]->getToggleState());
    EXPECT_TRUE (view.getSwatches()[5]->getToggleState());

    view.findCombo ("OctaveCombo")->setSelectedId (8, juce::sendNotificationSync);   // "5"
    EXPECT_EQ (settings.octaves, 7);
    ASSERT_EQ (r.calls.size(), 1u);
    EXPECT_EQ (r.calls[0].second, &primary);

    bool removed = false;
    view.onRemoved = [&] { removed = true; };
    view.getRemoveButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (removed);
    // Removing empties the primary's type only; the settings record keeps its octave and colour.
    EXPECT_EQ (primary.type, emptyPad);
    EXPECT_EQ (settings.octaves, 7);
    EXPECT_EQ (settings.colour, briselPadColours[2]);
}

TEST (BriselPadSettingsViews, ThePageOpensTheElementsViewAndRemoveClearsTheElement)
{
    BriselCustomMode page (nullptr, nullptr);
    page.setSize (1000, 600);
    // Pad 9 is row 1, column 1, and becomes the top-left corner of a four by four grid. Its
    // bottom-left corner is pad 33.
    page.itemDropped ({ "drum_grid", &page, page.getPadEntry (9).bounds.getCentre() });
    auto* view = dynamic_cast<DrumGridSettingsView*> (page.getPadSettingsPanel().getCurrentView());
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->findCombo ("StartNoteCombo")->getText(), "C");   // bottom-left pad: note 36
    EXPECT_EQ (view->findCombo ("OctavesCombo")->getText(), "1");

    view->findCombo ("StartNoteCombo")->setSelectedId (3, juce::sendNotificationSync);   // D
    // Pad 9 lies three rows of four notes above the start note, hence the 12: start note D is 38,
    // so pad 9 plays 50.
    EXPECT_EQ (page.getAdapter()->getPad (9).octaves * 12 + page.getAdapter()->getPad (9).note, 38 + 12);

    // Cleared here so that the flag checked below can only have been set by the removal, not by
    // the drop.
    page.setUnsavedChanges (false);
    view->getRemoveButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (page.getPadSettingsPanel().getCurrentView(), nullptr);
    EXPECT_EQ (page.getSelectedPad(), -1);
    EXPECT_TRUE (page.hasUnsavedChanges());
    // The four corners of the grid, standing for its sixteen pads.
    for (int i : { 9, 12, 33, 36 })
        EXPECT_EQ (page.getAdapter()->getPad (i).type, emptyPad) << i;
}

TEST (BriselPadSettingsViews, ThePanelKeepsViewportAndPlaceholderInOneAreaBeforeAndAfterASelection)
{
    // Panel 250 x 300: the area is (0, 10, 250, 280) for the viewport and the placeholder, which
    // stays there while views come and go; a view gets the area's width and its preferred height
    // when that is taller (250 x 420 for a cc_button view), the area's height otherwise.
    BriselCustomMode::PadSettingsPanel panel;
    panel.setSize (250, 300);
    auto& placeholder = panel.getPlaceHolder();
    const juce::Rectangle<int> area (0, 10, 250, 280);
    EXPECT_EQ (panel.getViewport().getBounds(), area);
    EXPECT_EQ (placeholder.getBounds(), area);
    EXPECT_TRUE (placeholder.isVisible());

    PadData cc, note;
    cc.type = ccButton;
    note.type = midiNote;
    // The second round starts from what the first selection left behind, so a layout that drifts
    // after one use is caught.
    for (int round = 0; round < 2; ++round)
    {
        panel.showView (new BriselCCButtonSettingsView (3, &cc));
        EXPECT_FALSE (placeholder.isVisible()) << round;
        EXPECT_EQ (panel.getViewport().getBounds(), area) << round;
        ASSERT_NE (panel.getCurrentView(), nullptr);
        EXPECT_EQ (panel.getCurrentView()->getBounds(), juce::Rectangle<int> (0, 0, 250, 420)) << round;

        panel.showPlaceHolder();
        EXPECT_EQ (panel.getCurrentView(), nullptr);
        EXPECT_TRUE (placeholder.isVisible()) << round;
        EXPECT_EQ (panel.getViewport().getBounds(), area) << round;
        EXPECT_EQ (placeholder.getBounds(), area) << "after a selection, round " << round;
        // getBounds is relative to the parent, whichever that is. Converting to panel coordinates
        // also checks where the placeholder really appears.
        EXPECT_EQ (panel.getLocalArea (&placeholder, placeholder.getLocalBounds()), area) << round;
    }

    panel.setSize (250, 500);
    panel.showView (new BriselMidiNoteSettingsView (4, &note));
    // 500 less 10 above and 10 below leaves 480.
    EXPECT_EQ (panel.getCurrentView()->getBounds(), juce::Rectangle<int> (0, 0, 250, 480));
    EXPECT_EQ (placeholder.getBounds(), juce::Rectangle<int> (0, 10, 250, 480));
}
