/*
 * Drives the sequencer page through a fixture-built device and checks that the project data, the
 * controls that show it, the emulated device and the exported file agree. The tests act either
 * through a control, with synchronous notification, or by writing straight into the project, and
 * then read the other side. Unsaved edits are judged by fingerprint, so direct writes count as
 * edits as well. Dialog answers have to be queued before the call that asks for them, and
 * transfers and confirmed imports finish only while the test pumps messages.
 */
#include "FennickTestSupport.h"
#include "devices/fennick/FennickProjectFile.h"
#include "devices/fennick/FennickSequencer.h"

using namespace Lumenstation;
using namespace Lumenstation::Fennick;
using namespace FennickTest;

namespace
{
// Writing through project() changes the data the page works on without touching a control, so no
// change callback runs.
struct PageFixture : DirectFennick
{
    // Page 1 has to be a FennickSequencer, since the result of the cast is dereferenced directly.
    FennickSequencer& page() { return *dynamic_cast<FennickSequencer*> (device->getPage (1)); }
    ProjectData& project()   { return page().getProject(); }

    /** Whether a menu item with this id is enabled. */
    static bool enabled (const juce::PopupMenu& menu, int id)
    {
        // The iterator stays on the menu's top level; an item inside a submenu would not be found.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().isEnabled;
        // An id that is not in the menu counts as disabled.
        return false;
    }
};
} // namespace

TEST (FennickSequencerPage, DefaultStateAndLayout)
{
    PageFixture f;
    auto& page = f.page();
    EXPECT_EQ (f.device->getPageName (1), "Sequencer");
    EXPECT_EQ (page.getProjectBox().getText(), "1");
    EXPECT_EQ (page.getBpmSlider().getValue(), 100.0);
    EXPECT_EQ (page.getSwingSlider().getValue(), 50.0);
    EXPECT_FALSE (page.isSongMode());
    EXPECT_EQ (page.getButton ("SongMode").getButtonText(), "Pattern");
    EXPECT_EQ (page.getCurrentEditor(), &page.getTrackEditor());
    // Compares addresses: the editor has to work on the project's own pattern, as edits made to a
    // copy would not reach the project.
    EXPECT_EQ (page.getTrackEditor().getPattern(), &f.project().tracks[0].patterns[0]);
    EXPECT_EQ (page.getEditorTitle(), "Track 1  -  Pattern 1");
    EXPECT_FALSE (page.hasUnsavedChanges());

    // 1100 x 760: content less 8 px, a 40-px top bar, the matrix over a 260-px strip of editor and a 320-px inspector.
    EXPECT_EQ (page.getMatrixArea(), juce::Rectangle<int> (8, 56, 1084, 428));
    // The matrix ends at 56 + 428 = 484 and an 8-px gap puts the strip at 492; the editor gets
    // 1084 - 320 - 8 = 756 px.
    EXPECT_EQ (page.getEditorSection(), juce::Rectangle<int> (8, 492, 756, 260));
    EXPECT_EQ (page.getInspectorSection(), juce::Rectangle<int> (772, 492, 320, 260));
    // Both sections are inset by 6 px; below that the editor starts 30 px down (492 + 6 + 30 =
    // 528) and the inspector's viewport 22 px down (520).
    EXPECT_EQ (page.getEditorArea(), juce::Rectangle<int> (14, 528, 744, 218));
    EXPECT_EQ (page.getTrackEditor().getBounds(), page.getEditorArea());
    EXPECT_EQ (page.getInspectorViewport().getBounds(), juce::Rectangle<int> (778, 520, 308, 226));
    EXPECT_EQ (page.getButton ("Load").getBounds().getX() + 70, page.getButton ("Save").getBounds().getX());
    EXPECT_EQ (page.getButton ("Export").getBounds().getRight(), 1092 - 8);

    // A page whose content is at most 320 px wide gives the whole strip to the inspector.
    page.setSize (336, 600);
    // 336 less 8 px on either side leaves exactly 320, the upper end of that range.
    EXPECT_TRUE (page.getEditorSection().isEmpty());
    EXPECT_EQ (page.getInspectorSection().getWidth(), 320);
}

TEST (FennickSequencerPage, MatrixSelectionEditingAndMuteSolo)
{
    PageFixture f;
    auto& page = f.page();
    auto& matrix = page.getMatrix();

    // Row and column count from 0 while the titles count from 1, so cell (1, 4) is shown as track
    // 2, pattern 5.
    matrix.getCell (1, 4).onClick();
    EXPECT_EQ (f.project().tracks[1].curPattern, 4);
    EXPECT_TRUE (matrix.getCell (1, 4).getCurrent());
    EXPECT_TRUE (matrix.getCell (1, 4).getSelected());
    // Selection is one cell for the whole matrix, whereas each row keeps a current pattern of its
    // own; the click moves the first and leaves row 0's second alone.
    EXPECT_FALSE (matrix.getCell (0, 0).getSelected());
    EXPECT_TRUE (matrix.getCell (0, 0).getCurrent());   // still track 1's current pattern
    EXPECT_EQ (page.getTrackEditor().getPattern(), &f.project().tracks[1].patterns[4]);
    EXPECT_EQ (page.getEditorTitle(), "Track 2  -  Pattern 5");
    EXPECT_TRUE (page.hasUnsavedChanges());

    // Copy a drum pattern: paste is offered on the drum row only.
    f.project().drumTrack.patterns[2].active[3][5] = 1;
    // Row 4 is the drum track, whose patterns have another layout than the melodic ones, so the
    // copied kind decides where paste is offered.
    matrix.handleCellMenu (4, 2, FennickPatternMatrix::copy);
    EXPECT_TRUE (PageFixture::enabled (matrix.buildCellMenu (4, 9), FennickPatternMatrix::paste));
    EXPECT_FALSE (PageFixture::enabled (matrix.buildCellMenu (0, 9), FennickPatternMatrix::paste));
    // Calls the handler although the menu disables the item: it has to refuse by itself and keep
    // the copied pattern, which the next line still pastes.
    matrix.handleCellMenu (0, 9, FennickPatternMatrix::paste);   // nothing to paste on a melodic row
    matrix.handleCellMenu (4, 9, FennickPatternMatrix::paste);
    EXPECT_EQ (f.project().drumTrack.patterns[9].active[3][5], 1);

    // Duplicate overwrites the next pattern; the last one has no next.
    f.project().tracks[1].patterns[2].length = 33;
    matrix.handleCellMenu (1, 2, FennickPatternMatrix::duplicate);
    EXPECT_EQ (f.project().tracks[1].patterns[3].length, 33);
    f.project().tracks[1].patterns[15].length = 7;
    // Taken after the length was set to 7, so that a difference could come only from the duplicate
    // call.
    const auto before = page.computeFingerprint();
    matrix.handleCellMenu (1, 15, FennickPatternMatrix::duplicate);
    EXPECT_EQ (page.computeFingerprint(), before);

    // Cut on the selected cell clears it and the editor is bound to it again.
    f.project().tracks[1].patterns[4].length = 40;
    f.project().tracks[1].patterns[4].notes[0].type = noteNote;
    // Cut clears the pattern in place and its address stays the same. Unbinding the editor first
    // means the pointer check below passes only if cut binds it again.
    page.getTrackEditor().setPattern (nullptr);
    matrix.handleCellMenu (1, 4, FennickPatternMatrix::cut);
    EXPECT_EQ (f.project().tracks[1].patterns[4].length, 16);
    EXPECT_EQ (f.project().tracks[1].patterns[4].notes[0].type, noteInvalid);
    EXPECT_EQ (page.getTrackEditor().getPattern(), &f.project().tracks[1].patterns[4]);
    EXPECT_EQ (page.getTrackEditor().getLengthSlider().getValue(), 16.0);
    // The copy is taken before the clearing, so the paste brings back length 40 and not the reset
    // 16. It also replaces the drum pattern copied earlier, which a melodic row would refuse.
    matrix.handleCellMenu (1, 7, FennickPatternMatrix::paste);
    EXPECT_EQ (f.project().tracks[1].patterns[7].length, 40);

    // Mute and solo are independent bits of the row's byte.
    auto& header = matrix.getHeader (2);
    header.getMuteButton().setToggleState (true, juce::sendNotificationSync);
    header.getSoloButton().setToggleState (true, juce::sendNotificationSync);
    // 3 is both bits together; switching mute off has to leave soloBit standing.
    EXPECT_EQ (f.project().tracks[2].muteSolo, 3);
    header.getMuteButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (f.project().tracks[2].muteSolo, soloBit);
    matrix.getHeader (4).getMuteButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (f.project().drumTrack.muteSolo, muteBit);

    // Choosing the drum row shows its editor and binds the inspector to the drum track.
    matrix.getCell (4, 3).onClick();
    EXPECT_EQ (page.getCurrentEditor(), &page.getDrumEditor());
    // The two editors share one area, so the one not in use has to be hidden.
    EXPECT_FALSE (page.getTrackEditor().isVisible());
    EXPECT_EQ (page.getEditorTitle(), "Drum  -  Pattern 4");
    EXPECT_FALSE (page.getInspector().getModeBox().isVisible());
}

TEST (FennickSequencerPage, InspectorBindingsAndHeights)
{
    PageFixture f;
    FennickInspector inspector;
    // The inspector is used here without the page and writes through the pointer it is given;
    // being declared after the fixture, it is destroyed before the project.
    inspector.setDrumTrack (&f.project().drumTrack);
    inspector.setSize (308, 400);
    EXPECT_EQ (inspector.getSwingSlider().getY(), 10);
    EXPECT_EQ (inspector.getToneLabel().getY(), 42);
    EXPECT_EQ (inspector.getPreferredHeight (308), 264);
    EXPECT_FALSE (inspector.getPresetBox().isVisible());
    inspector.getToneKnob (7).setValue (100, juce::sendNotificationSync);
    EXPECT_EQ (f.project().drumTrack.presetConfig[7], 100);

    inspector.setTrack (&f.project().tracks[1]);
    // At the same width a melodic track takes 328 - 264 = 64 px more than the drum track, so the
    // height has to be asked for again after a change of track.
    EXPECT_EQ (inspector.getPreferredHeight (308), 328);
    inspector.setSize (100, 400);
    EXPECT_EQ (inspector.getToneKnob (0).getWidth(), 36);
    EXPECT_EQ (inspector.getModeBox().getWidth(), 16);

    inspector.getModeBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (f.project().tracks[1].seqArp, 1);
    // The edits above only change the project; reaching the device takes an explicit transfer.
    EXPECT_TRUE (f.sender.sent.empty());

    // On the page, a preset change reaches the matrix header at once.
    auto& page = f.page();
    page.getMatrix().getCell (1, 0).onClick();
    // The item index is stored as the preset number without an offset, so the 128 names run from 0
    // to 127.
    page.getInspector().getPresetBox().setSelectedItemIndex (31, juce::sendNotificationSync);
    EXPECT_EQ (f.project().tracks[1].preset, 31);
    EXPECT_EQ (page.getMatrix().getHeader (1).getPresetText(), "Guitar Hoarmonics");
    EXPECT_EQ (presetNames().size(), 128);
    EXPECT_EQ (presetNames()[127], "Gunshot");
}

TEST (FennickSequencerPage, SongArranger)
{
    PageFixture f;
    auto& page = f.page();
    // The toggle swaps the matrix and the pattern editor for the arranger, and back again at the
    // end of the test.
    page.getButton ("SongMode").setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (page.isSongMode());
    EXPECT_TRUE (page.getArranger().isVisible());
    EXPECT_FALSE (page.getMatrix().isVisible());
    EXPECT_FALSE (page.getTrackEditor().isVisible());

    auto& arranger = page.getArranger();
    f.project().songs[3][2][5] = { 20, 0 };
    // The songs are indexed by track, song and step. Only track and step are selected here, so the
    // selection outlives the change of song and the cell is bound to the new song's step.
    arranger.selectNode (3, 5);
    arranger.getSongBox().setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (f.project().curSong, 2);
    EXPECT_EQ (arranger.getCell (3, 5).getNode(), &f.project().songs[3][2][5]);
    EXPECT_TRUE (arranger.getCell (3, 5).getSelected());
    // Pattern 20 and repeat 0 lie outside what the boxes offer, so these show their nearest items,
    // 16 and 0, while the stored step keeps its value and still reads P20.
    EXPECT_EQ (arranger.getPatternBox().getSelectedItemIndex(), 16);
    EXPECT_EQ (arranger.getRepeatBox().getSelectedItemIndex(), 0);
    EXPECT_EQ (FennickSongNodeCell::textsOf (&f.project().songs[3][2][5]).first, "P20");

    // Repeats are stored as index + 1, so item 4 gives 5. The pattern has to stay at 20 here and
    // not take the 16 its box shows.
    arranger.getRepeatBox().setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (f.project().songs[3][2][5].repeat, 5);
    EXPECT_EQ (FennickSongNodeCell::textsOf (&f.project().songs[3][2][5]), std::make_pair (juce::String ("P20"), juce::String ("x5")));
    arranger.getPatternBox().setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (f.project().songs[3][2][5].pattern, 0);
    EXPECT_EQ (FennickSongNodeCell::textsOf (&f.project().songs[3][2][5]).first, "-");
    // A step played once gets no repeat text; only the pattern is named.
    const SongStep once { 3, 1 };
    EXPECT_EQ (FennickSongNodeCell::textsOf (&once), std::make_pair (juce::String ("P3"), juce::String()));

    page.getButton ("SongMode").setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (page.getTrackEditor().isVisible());
    EXPECT_FALSE (page.getArranger().isVisible());
}

TEST (FennickSequencerPage, TransfersAndUnsavedChanges)
{
    PageFixture f;
    auto& page = f.page();

    // The project number alone is no edit; a tempo change is.
    page.getProjectBox().setSelectedItemIndex (6, juce::sendNotificationSync);
    EXPECT_EQ (f.project().index, 6);
    bool ran = false;
    // Without edits the action runs at once, before any message is handled.
    page.confirmDiscardChanges ("Importing", [&] { ran = true; });
    EXPECT_TRUE (ran);
    page.getBpmSlider().setValue (120, juce::sendNotificationSync);
    EXPECT_EQ (f.project().bpm, 120);
    ran = false;
    // The refusal is queued first, as the box takes its answer from this list.
    f.dialogs.addOkCancelAnswer (false);
    page.confirmDiscardChanges ("Importing", [&] { ran = true; });
    LumenTest::handOverPostedMessages();   // the box's answer
    EXPECT_FALSE (ran);
    ASSERT_EQ (f.dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (f.dialogs.getMessageBoxes()[0].text,
               "This project has been edited since it was last loaded, saved or exported. Importing will discard those changes.");

    // Load reads the device's project, shows it and counts as saved.
    page.transferProject (true);
    EXPECT_EQ (f.runner.getTitles()[0], "Loading Sequencer...");
    // A pattern transfer while the whole load runs is dropped.
    page.transferPattern (0, 0, true);
    EXPECT_EQ (f.runner.getTitles().size(), 1);
    // The tempo edit left the page changed, so the second condition becomes true only once the
    // loaded project has been taken over as the saved state.
    ASSERT_TRUE (f.pollUntil ([&] { return f.imp().getRunningSeqSync() == nullptr && ! page.hasUnsavedChanges(); }, 5000));
    std::vector<juce::uint8> header (headerImageSize);
    writeHeaderImage (f.project(), header.data(), headerImageSize);
    // Encoding the loaded project again has to give the device's header byte for byte.
    EXPECT_EQ (header, f.emulated.getSequencerImage (0));
    // The chosen project number survives the load.
    EXPECT_EQ (f.project().index, 6);
    // The loaded tempo can lie outside the slider's 30 to 240, in which case the slider shows the
    // nearest end and the project keeps its value.
    EXPECT_EQ (page.getBpmSlider().getValue(), (double) juce::jlimit (30, 240, (int) f.project().bpm));

    // Send one pattern from the matrix menu: the device gets it, the fingerprint stays.
    f.project().tracks[0].patterns[1].length = 5;
    page.getMatrix().handleCellMenu (0, 1, FennickPatternMatrix::sendPattern);
    EXPECT_EQ (f.runner.getTitles()[1], "Sending Track 1 Pattern 2...");
    ASSERT_TRUE (f.pollUntil ([&] { return f.imp().getRunningSeqSync() == nullptr; }));
    EXPECT_EQ (f.emulated.getSequencerImage (7)[8], 5);
    // Sending one pattern does not store the whole project, so it must not clear the unsaved
    // state.
    EXPECT_TRUE (page.hasUnsavedChanges());
}

TEST (FennickSequencerPage, ExportAndImport)
{
    PageFixture f;
    auto& page = f.page();
    juce::TemporaryFile temporary ("");
    // Given the wrong extension on purpose: the export has to replace .txt with .fenseq.
    const auto chosen = temporary.getFile().withFileExtension ("txt");

    // Index 3 is written to the file as 3 but appears as 4 in the proposed file name.
    page.getProjectBox().setSelectedItemIndex (3, juce::sendNotificationSync);
    f.project().bpm = 77;
    f.dialogs.addChooserAnswer (chosen);
    page.exportProject();
    const auto written = chosen.withFileExtension (".fenseq");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_TRUE (f.dialogs.getChooserRequests()[0].start.isFile());
    EXPECT_EQ (f.dialogs.getChooserRequests()[0].start.proposedName(), "Fennick_Project4.fenseq");
    EXPECT_EQ (f.dialogs.getChooserRequests()[0].patterns, "*.fenseq");
    EXPECT_EQ ((int) juce::JSON::parse (written.loadFileAsString())["project"]["index"], 3);
    EXPECT_FALSE (page.hasUnsavedChanges());

    // Import into a changed page: asks first, then shows the file's project with the page's number.
    f.project().bpm = 200;
    page.getProjectBox().setSelectedItemIndex (9, juce::sendNotificationSync);
    // The answers serve two dialogs in turn, the confirmation and then the file chooser.
    f.dialogs.addOkCancelAnswer (true);
    f.dialogs.addChooserAnswer (written);
    page.importProject();
    ASSERT_TRUE (pumpUntil ([&] { return f.project().bpm == 77; }));
    // The file holds index 3; the page's own 9 wins, so an import does not change the project
    // number.
    EXPECT_EQ (f.project().index, 9);
    EXPECT_EQ (page.getBpmSlider().getValue(), 77.0);
    EXPECT_FALSE (page.hasUnsavedChanges());

    // A refused file: a box, the project as it was.
    written.replaceWithText ("{}");
    // Drops the boxes recorded so far. The page has no unsaved changes now, so no confirmation is
    // asked and the one box counted below is the failure message.
    f.dialogs.clear();
    f.dialogs.addChooserAnswer (written);
    page.importProject();
    ASSERT_EQ (f.dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (f.dialogs.getMessageBoxes()[0].title, "Import failed");
    EXPECT_EQ (f.dialogs.getMessageBoxes()[0].text, "This file is not a valid Fennick sequencer project.");
    EXPECT_EQ (f.project().bpm, 77);
    // The changed extension makes this a different file from the temporary one, which therefore
    // does not delete it.
    written.deleteFile();
}
