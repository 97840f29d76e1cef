#include "SeqUiTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;
using namespace SeqUiTest;

namespace
{
    template <typename Family>
    struct SequencerPageTest : ::testing::Test
    {
        OpenPage<Family> p;
        static bool merrow() { return Family::Page::family().merrow; }
    };

    using Families = ::testing::Types<Halvo, Merrow>;
    TYPED_TEST_SUITE (SequencerPageTest, Families);

    /** A click as the user makes it: the button reports it from the message loop. */
    void click (juce::Button& button)
    {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
}

TYPED_TEST (SequencerPageTest, EightTabsWithFreshTabBars)
{
    auto& p = this->p;
    auto& tabs = p.page.getTabbed().getTabs();
    ASSERT_EQ (tabs.getNumTabs(), 8);
    EXPECT_EQ (tabs.getTabbedButtonBar().getThickness(), 30);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (tabs.getTabNames()[i], juce::String (i + 1));
        EXPECT_EQ (p.grid (i).getSeqIndex(), i);

        auto& bar = p.bar (i);
        EXPECT_EQ (bar.getLengthSlider().getValue(), 1.0);
        EXPECT_EQ (bar.getSwingComboBox().getText(), "0FF");
        EXPECT_EQ (bar.getGateComboBox().getText(), "80%");
        EXPECT_EQ (p.piano (i).getNumSteps(), 1);
        EXPECT_EQ (bar.getSyncButton() != nullptr, this->merrow());
    }
    EXPECT_EQ (p.page.getSeqGrid (8), nullptr);
    EXPECT_EQ (p.page.getSeqGrid (-1), nullptr);
    EXPECT_TRUE (p.sender.sent.empty());
}

TYPED_TEST (SequencerPageTest, TabBarControlsSendTheirProperty)
{
    auto& p = this->p;
    auto& bar = p.bar (4);

    // The length of tab 5 goes out for sequence index 4, and the grid follows it.
    bar.getLengthSlider().setValue (12, juce::sendNotificationSync);
    EXPECT_EQ (p.piano (4).getNumSteps(), 12);
    EXPECT_EQ (p.descriptions(), (std::vector<juce::String> { "Sequencer Length" }));
    EXPECT_EQ (p.sender.changes, 1);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x6b, 0x04, 0x0c } }));

    struct Case { bool gate; const char* item; int value; const char* description; };
    const Case cases[] { { true, "RAND", 0, "Sequencer Gate" }, { true, "10%", 10, "Sequencer Gate" },
                         { true, "80%", 80, "Sequencer Gate" }, { false, "54%", 54, "Sequencer Swing" },
                         { false, "80%", 80, "Sequencer Swing" }, { false, "0FF", 0, "Sequencer Swing" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        auto& box = c.gate ? bar.getGateComboBox() : bar.getSwingComboBox();
        if (box.getText() == c.item)   // choosing the item shown changes nothing: show another first
            box.setSelectedItemIndex (c.gate ? 1 : 1, juce::dontSendNotification);
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == c.item)
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
        EXPECT_EQ (p.descriptions(), (std::vector<juce::String> { c.description }));
        EXPECT_EQ (p.takeSent(), (Bytes { { c.gate ? 0x6d : 0x6c, 0x04, c.value } }));
    }
}

TYPED_TEST (SequencerPageTest, SavedValuesAreShownWithoutSending)
{
    auto& p = this->p;

    // A saved length moves the slider and the grid; nothing is sent, and the user's next change
    // of that same value is sent (no guard is left behind to swallow it).
    p.page.setSeqControlValue (2, 107, 16.0);
    EXPECT_EQ (p.bar (2).getLengthSlider().getValue(), 16.0);
    EXPECT_EQ (p.piano (2).getNumSteps(), 16);
    p.page.setSeqControlValue (2, 107, 16.0);
    p.page.setSeqControlValue (2, 108, "56%");
    p.page.setSeqControlValue (2, 109, "40%");
    EXPECT_TRUE (p.sender.sent.empty());
    EXPECT_EQ (p.bar (2).getSwingComboBox().getText(), "56%");
    EXPECT_EQ (p.bar (2).getGateComboBox().getText(), "40%");

    p.bar (2).getLengthSlider().setValue (20, juce::sendNotificationSync);
    p.bar (3).getGateComboBox().setSelectedId (20, juce::sendNotificationSync);
    EXPECT_EQ (p.takeSent(), (Bytes { { 0x6b, 0x02, 0x14 }, { 0x6d, 0x03, 0x14 } }));

    // A text that names no item leaves the box as it is; the swing default "OFF" (letters) is
    // read as "0FF", as the sequencer state reads it from a project.
    p.page.setSeqControlValue (2, 109, "33%");
    EXPECT_EQ (p.bar (2).getGateComboBox().getText(), "40%");
    p.page.setSeqControlValue (2, 108, "OFF");
    EXPECT_EQ (p.bar (2).getSwingComboBox().getText(), "0FF");
    p.page.setSeqControlValue (9, 107, 3.0);   // no such tab
    EXPECT_TRUE (p.sender.sent.empty());
}

TYPED_TEST (SequencerPageTest, StateChangesAreShownWithoutSending)
{
    auto& p = this->p;
    auto& state = p.state();

    // Properties the device reports.
    state.setLength (3, 32);
    state.setSwing (3, SequencerState::swingItemForDeviceValue (56));
    state.setGate (3, SequencerState::gateItemForDeviceValue (0));
    EXPECT_EQ (p.bar (3).getLengthSlider().getValue(), 32.0);
    EXPECT_EQ (p.piano (3).getNumSteps(), 32);
    EXPECT_EQ (p.bar (3).getSwingComboBox().getText(), "56%");
    EXPECT_EQ (p.bar (3).getGateComboBox().getText(), "RAND");
    state.setSwing (3, SequencerState::swingItemForDeviceValue (57));
    EXPECT_EQ (p.bar (3).getSwingComboBox().getText(), "");

    // Notes the device adds and removes; a whole sequence replaced (a read, a project, a file).
    SequenceNote n;
    n.note = 64;
    n.start = 2.0f;
    n.level = 100.0f / 127.0f;
    n.ratchet = 2;
    ASSERT_TRUE (state.addNote (3, n));
    ASSERT_EQ (p.piano (3).getNumItems(), 1);
    auto* shown = p.piano (3).getNote (0);
    EXPECT_EQ (shown->getRow(), 63);
    EXPECT_EQ (shown->getStart(), 2.0f);
    EXPECT_EQ (shown->getStepValue(), 2);
    EXPECT_EQ (shown->getLevelText(), "100");

    Sequence replaced;
    replaced.length = 8;
    replaced.gate = 1;   // RAND
    n.length = 0.0f;     // a note whose length was never derived is still drawn
    replaced.notes = { n };
    n.note = 65;
    replaced.notes.push_back (n);
    state.replace (5, replaced);
    ASSERT_EQ (p.piano (5).getNumItems(), 2);
    EXPECT_FLOAT_EQ (p.piano (5).getNote (0)->getLength(), 0.99f);
    EXPECT_EQ (p.piano (5).getNumSteps(), 8);
    state.removeNote (5, 0);
    EXPECT_EQ (p.piano (5).getNumItems(), 1);
    EXPECT_EQ (p.piano (5).getNote (0)->getRow(), 62);

    state.clearAllNotes();
    EXPECT_EQ (p.piano (3).getNumItems(), 0);
    EXPECT_TRUE (p.sender.sent.empty());
    EXPECT_EQ (p.sender.changes, 0);

    // A page opened later shows what the state held before.
    CountingSender sender;
    typename TypeParam::Facade device (std::make_unique<typename TypeParam::Imp> (&sender));
    auto& imp = dynamic_cast<VersionedSequencerImp&> (*device.getImplementation());
    imp.getSequencerState().setLength (0, 12);
    ASSERT_TRUE (imp.getSequencerState().addNote (0, n));
    auto& page = dynamic_cast<typename TypeParam::Page&> (*device.getPage (1));
    EXPECT_EQ (page.getSeqGrid (0)->getPianoGrid().getNumItems(), 1);
    EXPECT_EQ (page.getSeqGrid (0)->getPianoGrid().getNumSteps(), 12);
    EXPECT_EQ (device.getPage (1), &page);
}

TYPED_TEST (SequencerPageTest, GateResizesNotesOnlyOnTheMerrow)
{
    auto& p = this->p;
    p.setLength (1, 8);
    p.insert (1, 60, 0);
    p.insert (1, 61, 3);

    struct Case { int id; float length; };
    for (auto c : { Case { 40, 0.4f }, Case { 1, 0.99f }, Case { 10, 0.1f } })
    {
        p.bar (1).getGateComboBox().setSelectedId (c.id, juce::sendNotificationSync);
        const float expected = this->merrow() ? c.length : 0.9f;
        EXPECT_FLOAT_EQ (p.piano (1).getDefaultNoteLength(), expected);
        for (int i = 0; i < p.piano (1).getNumItems(); ++i)
            EXPECT_FLOAT_EQ (p.piano (1).getNote (i)->getLength(), expected);
    }
}

TYPED_TEST (SequencerPageTest, LayoutAndHelpText)
{
    auto& p = this->p;
    auto& bar = p.bar (0);
    bar.setSize (1400, 60);

    auto bounds = [&bar] (const juce::Component& c) { return c.getBounds(); };
    EXPECT_EQ (bounds (bar.getLengthSlider()), juce::Rectangle<int> (0, 4, 104, 64));
    EXPECT_EQ (bounds (bar.getSwingComboBox()), juce::Rectangle<int> (150, 24, 60, 24));
    EXPECT_EQ (bounds (bar.getGateComboBox()), juce::Rectangle<int> (250, 24, 60, 24));
    EXPECT_EQ (bounds (bar.getImportButton()), juce::Rectangle<int> (330, 24, 60, 24));
    EXPECT_EQ (bounds (bar.getExportButton()), juce::Rectangle<int> (400, 24, 60, 24));
    if (auto* sync = bar.getSyncButton())
    {
        EXPECT_EQ (bounds (*sync), juce::Rectangle<int> (470, 24, 60, 24));
    }

    // "LEGATO" stands at (770, 26) on the Merrow and at (700, 26) on the Halvo, drawn in white.
    const int legatoX = this->merrow() ? 770 : 700;
    bool found = false;
    for (const auto& line : finchwork::widgets::PianoGrid::getGestureHelp (TypeParam::Page::family().helpColumn))
        if (juce::String (line.text) == "LEGATO: Shift + Right Click")
            found = line.x == legatoX && line.y == 26;
    EXPECT_TRUE (found);
    juce::Image image (juce::Image::ARGB, 1400, 60, true);
    {
        juce::Graphics g (image);
        bar.paintEntireComponent (g, true);
    }
    int white = 0;
    for (int y = 26; y < 40; ++y)
        for (int x = legatoX; x < legatoX + 200; ++x)
            white += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
    EXPECT_GT (white, 0);
    EXPECT_EQ (image.getPixelAt (legatoX + 195, 5), juce::Colour (0xff605e5f));

    // A grid: the tab bar takes the top 60 pixels, the piano roll the rest inset by 5; a grid
    // 50 high leaves the piano roll no height.
    p.grid (0).setSize (800, 400);
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 800, 60));
    EXPECT_EQ (p.grid (0).getPianoRoll().getBounds(), juce::Rectangle<int> (5, 65, 790, 330));
    p.grid (0).setSize (800, 50);
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 800, 50));
    EXPECT_EQ (p.grid (0).getPianoRoll().getHeight(), 0);
}

TEST (SequencerPage, ExportFromOneTabImportIntoAnother)
{
    OpenPage<Halvo> p;
    ScriptedDialogLayer dialogs;
    std::vector<int> written;
    p.page.setSequenceTransfers ([] (int) {}, [&written] (int seq) { written.push_back (seq); });

    // Tab 3 (sequence index 2) holds two notes and its own properties.
    p.setLength (2, 12);
    p.bar (2).getGateComboBox().setSelectedId (40, juce::sendNotificationSync);
    p.insert (2, 60, 1);
    p.insert (2, 70, 5);
    const auto exported = *p.state().get (2);

    juce::TemporaryFile target (".halvoseq");
    {
        // Whatever stood in the file before is gone afterwards, to the last byte.
        juce::FileOutputStream old (target.getFile());
        for (int i = 0; i < 4096; ++i)
            old.writeByte ('x');
    }
    dialogs.addChooserAnswer (target.getFile());
    p.forget();
    click (p.bar (2).getExportButton());

    auto requests = dialogs.getChooserRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, "Choose a Sequence to export ...");
    EXPECT_EQ (requests[0].patterns, "*.halvoseq");
    juce::FileInputStream in (target.getFile());
    const auto tree = juce::ValueTree::readFromStream (in);
    EXPECT_TRUE (in.isExhausted());
    EXPECT_EQ (tree.getType().toString(), "Sequence");
    EXPECT_EQ (tree["name"].toString(), "SeqExp");
    EXPECT_EQ (tree["HALVO-0050"].toString(), "40%");
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());

    // Into tab 5: sequence index 4 takes the exported sequence and is written to the device.
    dialogs.addChooserAnswer (target.getFile());
    click (p.bar (4).getImportButton());
    requests = dialogs.getChooserRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].title, "Choose a Sequence to import ...");
    EXPECT_EQ (p.state().get (4)->notes.size(), exported.notes.size());
    EXPECT_EQ (p.state().get (4)->length, 12);
    EXPECT_EQ (p.state().get (4)->gate, 40);
    EXPECT_EQ (p.piano (4).getNumItems(), 2);
    EXPECT_EQ (p.piano (4).getNumSteps(), 12);
    EXPECT_EQ (p.bar (4).getGateComboBox().getText(), "40%");
    EXPECT_EQ (written, (std::vector<int> { 4 }));
    EXPECT_EQ (*p.state().get (2), exported);

    // An empty file, and a cancelled chooser, change nothing and write nothing.
    juce::TemporaryFile empty (".halvoseq");
    empty.getFile().create();
    dialogs.addChooserAnswer (empty.getFile());
    click (p.bar (6).getImportButton());
    click (p.bar (6).getImportButton());
    EXPECT_EQ (p.state().get (6)->notes.size(), 0u);
    EXPECT_EQ (written.size(), 1u);
    EXPECT_TRUE (p.sender.sent.empty());
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
}

TEST (SequencerPage, MerrowReadsATabWhenItIsOpenedWhileTheDeviceIsReady)
{
    OpenPage<Merrow> p;
    ManualTaskRunner runner;
    p.imp.setTaskRunner (runner);
    auto& tabs = p.page.getTabbed().getTabs();
    auto select = [&tabs] (int index)
    {
        tabs.setCurrentTabIndex (index);
        tabs.getTabbedButtonBar().dispatchPendingMessages();
    };

    // Not ready: no read.
    select (1);
    EXPECT_TRUE (runner.getTitles().isEmpty());

    // Ready: exactly one read; while it runs the device is busy, so neither another tab nor the
    // Sync button starts a second one.
    p.device.setStatus (DeviceStatus::DEVICE_READY);
    select (4);
    ASSERT_EQ (runner.getTitles().size(), 1);
    select (5);
    click (*p.bar (5).getSyncButton());
    EXPECT_EQ (runner.getTitles().size(), 1);
    EXPECT_NE (p.device.getStatus(), DeviceStatus::DEVICE_READY);

    // The Halvo reads nothing on its own.
    OpenPage<Halvo> h;
    ManualTaskRunner halvoRunner;
    h.imp.setTaskRunner (halvoRunner);
    h.device.setStatus (DeviceStatus::DEVICE_READY);
    h.page.getTabbed().getTabs().setCurrentTabIndex (3);
    h.page.getTabbed().getTabs().getTabbedButtonBar().dispatchPendingMessages();
    EXPECT_TRUE (halvoRunner.getTitles().isEmpty());
}
