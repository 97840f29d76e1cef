#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinDeviceSeqV010100.h"
#include <limits>

using namespace Lumenstation;
using namespace KelpinTest;
using finchwork::widgets::PianoGridNote;

namespace
{
    using Bytes = std::vector<std::vector<int>>;

    /** A Kelpin whose sequence page is open; reset first unless told otherwise. */
    struct OpenSequencePage : KelpinOnASender
    {
        explicit OpenSequencePage (bool reset = true)
        {
            if (reset)
                imp().resetToDefaults();
            page = dynamic_cast<KelpinDeviceSeqV010100*> (imp().getPage (1));
        }

        KelpinSeqGridV010100& grid (int seq) { return page->getGrid (seq); }
        finchwork::widgets::PianoGrid& piano (int seq) { return grid (seq).getPianoGrid(); }

        /** Sets a sequence's length as the user does, then forgets what was sent. */
        void setLength (int seq, int steps)
        {
            grid (seq).getTabBar().getLengthSlider().setValue (steps, juce::sendNotificationSync);
            sender.sent.clear();
        }

        /** Draws a note as the user does (the grid asks the page first). */
        PianoGridNote* insert (int seq, int row, float start, float level = 1.0f)
        {
            auto* note = new PianoGridNote (&piano (seq));
            note->setNote (row, start, 0.9f, level);
            if (piano (seq).addNoteItem (note))
                return note;
            delete note;
            return nullptr;
        }

        /** What was sent after the header: command and data bytes, and forgets it. */
        Bytes takeSent()
        {
            Bytes out;
            for (auto& s : sender.sent)
            {
                auto b = bytesOf (s.message);
                EXPECT_TRUE (s.description.isEmpty());
                out.push_back (std::vector<int> (b.begin() + 6, b.end() - 1));
            }
            sender.sent.clear();
            return out;
        }

        KelpinDeviceSeqV010100* page = nullptr;
    };
}

TEST (KelpinDeviceSeqV010100, EightTabsShowTheStoredSequences)
{
    OpenSequencePage k;
    ASSERT_NE (k.page, nullptr);
    ASSERT_EQ (k.page->getTabs().getNumTabs(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (k.page->getTabs().getTabNames()[i], juce::String (i + 1));

    auto& bar = k.grid (2).getTabBar();
    EXPECT_EQ (bar.getSwingSlider().getValue(), 50.0);
    EXPECT_EQ (bar.getGateComboBox().getText(), "90%");
    EXPECT_EQ (bar.getLengthSlider().getMaximum(), 64.0);
    EXPECT_EQ (bar.getGateComboBox().getNumItems(), 5);

    // Properties and notes from the device are shown and not sent back.
    k.receive (kelpin ({ 0x6f, 0x01, 0x10, 0x4b, 0x32 }));
    EXPECT_EQ (k.grid (1).getTabBar().getLengthSlider().getValue(), 16.0);
    EXPECT_EQ (k.piano (1).getNumSteps(), 16);
    EXPECT_EQ (k.grid (1).getTabBar().getSwingSlider().getValue(), 50.0);
    EXPECT_EQ (k.grid (1).getTabBar().getGateComboBox().getText(), "75%");
    k.receive (kelpin ({ 0x68, 0x01, 0x03, 0x3c }));
    ASSERT_EQ (k.piano (1).getNumItems(), 1);
    EXPECT_EQ (k.piano (1).getNote (0)->getRow(), 67);
    EXPECT_TRUE (k.sender.sent.empty());

    // A note the device adds far along is scrolled into view, not past.
    k.receive (kelpin ({ 0x68, 0x01, 0x0e, 0x3c }));
    const auto noteX = k.piano (1).getNote (1)->getX();
    const auto view = k.grid (1).getPianoGrid().getParentComponent()->getParentComponent();   // the roll's viewport
    ASSERT_NE (dynamic_cast<juce::Viewport*> (view), nullptr);
    const auto area = dynamic_cast<juce::Viewport*> (view)->getViewArea();
    EXPECT_TRUE (area.getX() <= noteX && noteX < area.getRight()) << area.toString() << " " << noteX;
    EXPECT_GT (area.getX(), 0);

    // A report equal to what is shown changes nothing and swallows no later edit.
    k.receive (kelpin ({ 0x6b, 0x01, 0x10 }));
    k.grid (1).getTabBar().getLengthSlider().setValue (20, juce::sendNotificationSync);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x6b, 0x01, 0x14 } }));
}

// A page built before anything gave the sequences a length has one step in every grid and its
// length sliders show 1, so a note goes on step 0 at once; a reset then gives the stored default,
// no steps.
TEST (KelpinDeviceSeqV010100, ANewPageHasOneStepInEveryGrid)
{
    OpenSequencePage k (false);
    for (int seq = 0; seq < 8; ++seq)
    {
        EXPECT_EQ (k.piano (seq).getNumSteps(), 1) << seq;
        EXPECT_EQ (k.grid (seq).getTabBar().getLengthSlider().getValue(), 1.0) << seq;
    }

    ASSERT_NE (k.insert (3, 67, 0.0f), nullptr);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x68, 3, 0, 0x3c }, { 0x6e, 3, 0, 0x3c, 3 }, { 0x69, 3, 0, 0x3c, 0x7f }, { 0x58, 3, 0, 1 } }));

    k.imp().resetToDefaults();
    EXPECT_EQ (k.piano (3).getNumSteps(), 0);
    EXPECT_EQ (k.grid (3).getTabBar().getLengthSlider().getValue(), 0.0);
    EXPECT_TRUE (k.takeSent().empty());
}

// A sequence-information report scrolls its grid so that the sequence's end is in view, with
// the notes before it.
TEST (KelpinDeviceSeqV010100, ASequenceReportScrollsItsNotesIntoView)
{
    OpenSequencePage k;
    k.receive (kelpin ({ 0x6f, 0x02, 0x40, 0x5a, 0x32 }));
    ASSERT_EQ (k.piano (2).getNumSteps(), 64);

    auto* view = dynamic_cast<juce::Viewport*> (k.piano (2).getParentComponent()->getParentComponent());
    ASSERT_NE (view, nullptr);
    view->setViewPosition (0, view->getViewPositionY());

    // A step record with one note on step 62 (record: sequence, step, ratchet, then eight notes,
    // velocities and attributes) is shown without scrolling.
    std::vector<int> record { 0x71, 0x02, 0x3e, 0x01 };
    for (int part : { 60, 100, 3 })
    {
        record.push_back (part);
        record.insert (record.end(), 7, 0);
    }
    k.receive (kelpin (record));
    ASSERT_EQ (k.piano (2).getNumItems(), 1);
    const auto noteX = k.piano (2).getNote (0)->getX();
    ASSERT_GE (noteX, view->getViewArea().getRight());

    k.receive (kelpin ({ 0x6f, 0x02, 0x40, 0x5a, 0x32 }));
    const auto area = view->getViewArea();
    EXPECT_TRUE (area.getX() <= noteX && noteX < area.getRight()) << area.toString() << " " << noteX;
    EXPECT_EQ (area.getRight(), k.piano (2).getWidth());
    EXPECT_TRUE (k.sender.sent.empty());
}

TEST (KelpinDeviceSeqV010100, TabBarControlsSendTheirProperty)
{
    OpenSequencePage k;
    auto& bar = k.grid (2).getTabBar();
    bar.getLengthSlider().setValue (16, juce::sendNotificationSync);
    EXPECT_EQ (k.piano (2).getNumSteps(), 16);
    bar.getSwingSlider().setValue (60, juce::sendNotificationSync);
    bar.getGateComboBox().setSelectedId (2, juce::sendNotificationSync);   // "25%"
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x6b, 0x02, 0x10 }, { 0x6c, 0x02, 0x3c }, { 0x6d, 0x02, 0x19 } }));
    EXPECT_EQ (k.imp().getParameterValue (3, 107), juce::var (16));
    EXPECT_EQ (k.imp().getParameterValue (3, 108), juce::var (60));
    EXPECT_EQ (k.imp().getParameterValue (3, 109), juce::var (25));
}

TEST (KelpinDeviceSeqV010100, NoteEditsSendTheirMessages)
{
    OpenSequencePage k;
    k.setLength (0, 16);

    // Insert: add, attribute, velocity, ratchet; top and bottom rows; level 0.5.
    ASSERT_NE (k.insert (0, 67, 0.0f), nullptr);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x68, 0, 0, 0x3c }, { 0x6e, 0, 0, 0x3c, 3 }, { 0x69, 0, 0, 0x3c, 0x7f }, { 0x58, 0, 0, 1 } }));
    k.insert (0, 0, 1.0f, 0.5f);
    k.insert (0, 127, 1.0f);
    const auto sent = k.takeSent();
    ASSERT_EQ (sent.size(), 8u);
    EXPECT_EQ (sent[0], (std::vector<int> { 0x68, 0, 1, 127 }));
    EXPECT_EQ (sent[2], (std::vector<int> { 0x69, 0, 1, 127, 63 }));
    EXPECT_EQ (sent[4], (std::vector<int> { 0x68, 0, 1, 0 }));

    // Legato and back.
    auto* note = k.piano (0).getNote (0);
    k.grid (0).noteAction (2, 0, note);
    k.grid (0).noteAction (3, 0, note);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x6e, 0, 0, 0x3c, 2 }, { 0x6e, 0, 0, 0x3c, 3 } }));

    // Velocity.
    note->setLevel (0.5f);
    k.grid (0).noteAction (8, 0, note);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x69, 0, 0, 0x3c, 63 } }));
    EXPECT_EQ (k.imp().getSequences()[0].notes[0].level, 0.5f);

    // Ratchet: every note of the step takes it, one message.
    auto* other = k.piano (0).getNote (1);
    other->setStepValue (3);
    k.grid (0).noteAction (7, 3, other);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x58, 0, 1, 3 } }));
    EXPECT_EQ (k.piano (0).getNote (2)->getStepValue(), 3);

    // Remove.
    k.piano (0).removeItem (note, true);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x6a, 0, 0, 0x3c } }));
    EXPECT_EQ (k.imp().getSequences()[0].notes.size(), 2u);

    // Delete with the selected notes: one removal each.
    k.piano (0).selectItem (k.piano (0).getNote (0), true);
    k.piano (0).selectItem (k.piano (0).getNote (1), false);
    EXPECT_TRUE (k.grid (0).keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &k.grid (0)));
    k.piano (0).sendPendingRemovals();
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x6a, 0, 1, 127 }, { 0x6a, 0, 1, 0 } }));
    EXPECT_TRUE (k.imp().getSequences()[0].notes.empty());
    EXPECT_TRUE (k.grid (0).keyPressed (juce::KeyPress ('a'), &k.grid (0)));   // every key stays in the grid
}

TEST (KelpinDeviceSeqV010100, StepAndSequenceLimitsHoldForInsertsAndMoves)
{
    OpenSequencePage k;
    k.setLength (0, 64);
    for (int row = 0; row < 8; ++row)
        ASSERT_NE (k.insert (0, row, 2.0f), nullptr);
    k.takeSent();
    EXPECT_EQ (k.insert (0, 8, 2.0f), nullptr);   // a ninth note on the step
    EXPECT_TRUE (k.takeSent().empty());

    // A note moved onto the full step stays where it is (nothing sent).
    auto* loose = k.insert (0, 20, 5.0f);
    k.takeSent();
    k.piano (0).moveNote (loose, 20, 2.0f);
    EXPECT_EQ (loose->getStart(), 5.0f);
    EXPECT_TRUE (k.takeSent().empty());

    // 512 notes fill a sequence (eight on each of its 64 steps): the next is refused.
    auto& seq = k.imp().getSequences()[1];
    seq.length = 64;
    for (int step = 0; step < 64; ++step)
        for (int row = 0; row < 8; ++row)
            seq.notes.push_back ({ row, (float) step, 0.9f, 1.0f, 3, 1 });
    k.page->showSequence (1);
    ASSERT_EQ (k.piano (1).getNumItems(), 512);
    EXPECT_EQ (k.insert (1, 101, 63.0f), nullptr);
    EXPECT_EQ (k.piano (1).getNumItems(), 512);
    EXPECT_TRUE (k.takeSent().empty());
}

TEST (KelpinDeviceSeqV010100, MovedNotesAreResentAndShareTheirNewStepsRatchet)
{
    OpenSequencePage k;
    k.setLength (0, 16);
    auto* note = k.insert (0, 60, 2.0f);
    k.takeSent();
    k.piano (0).moveNote (note, 58, 5.0f);
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x6a, 0, 2, 67 }, { 0x68, 0, 5, 69 }, { 0x6e, 0, 5, 69, 3 },
                                      { 0x69, 0, 5, 69, 0x7f }, { 0x58, 0, 5, 1 } }));
    EXPECT_EQ (note->getStart(), 5.0f);
    EXPECT_EQ (k.imp().getSequences()[0].notes[0].row, 58);

    // Onto a step whose notes ratchet 3 times: the moved note does too.
    auto* there = k.insert (0, 10, 8.0f);
    there->setStepValue (3);
    k.grid (0).noteAction (7, 3, there);
    k.takeSent();
    k.piano (0).moveNote (note, 58, 8.0f);
    const auto sent = k.takeSent();
    ASSERT_EQ (sent.size(), 5u);
    EXPECT_EQ (sent[4], (std::vector<int> { 0x58, 0, 8, 3 }));
    EXPECT_EQ (note->getStepValue(), 3);
}

TEST (KelpinDeviceSeqV010100, TiesMakeOrChainTheNextStepsNote)
{
    OpenSequencePage k;
    k.setLength (0, 16);
    auto* note = k.insert (0, 67, 3.0f);
    k.takeSent();

    ASSERT_TRUE (k.grid (0).noteAction (4, 0, note));
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x68, 0, 4, 0x3c }, { 0x6e, 0, 4, 0x3c, 6 }, { 0x69, 0, 4, 0x3c, 0x7f },
                                      { 0x58, 0, 4, 1 }, { 0x6e, 0, 3, 0x3c, 4 }, { 0x6e, 0, 4, 0x3c, 6 } }));
    ASSERT_EQ (k.piano (0).getNumItems(), 2);
    EXPECT_EQ (note->getState(), 4);
    EXPECT_EQ (k.piano (0).getNote (1)->getState(), 6);

    // A note already on the next step joins the chain: two attribute messages only.
    auto* standard = k.insert (0, 30, 6.0f);
    auto* next = k.insert (0, 30, 7.0f);
    k.takeSent();
    ASSERT_TRUE (k.grid (0).noteAction (4, 0, standard));
    EXPECT_EQ (k.takeSent(), (Bytes { { 0x6e, 0, 6, 97, 4 }, { 0x6e, 0, 7, 97, 6 } }));
    EXPECT_EQ (next->getState(), 6);

    // Extending the tie end; nothing at the last step.
    ASSERT_TRUE (k.grid (0).noteAction (6, 0, next));
    const auto sent = k.takeSent();
    ASSERT_EQ (sent.size(), 6u);
    EXPECT_EQ (sent[4], (std::vector<int> { 0x6e, 0, 7, 97, 5 }));
    EXPECT_EQ (sent[5], (std::vector<int> { 0x6e, 0, 8, 97, 6 }));

    auto* last = k.insert (0, 40, 15.0f);
    k.takeSent();
    EXPECT_FALSE (k.grid (0).noteAction (4, 0, last));
    EXPECT_FALSE (k.grid (0).noteAction (6, 0, last));
    EXPECT_EQ (last->getState(), 3);
    EXPECT_TRUE (k.takeSent().empty());
}

TEST (KelpinDeviceSeqV010100, HelpTextIsPainted)
{
    OpenSequencePage k;
    auto& bar = k.grid (0).getTabBar();
    bar.setSize (1100, 60);
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
    int white = 0, background = 0;
    for (int y = 12; y < 54; ++y)
        for (int x = 500; x < 1100; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            white += c.getBrightness() > 0.9f;
            background += c.getARGB() == 0xff605e5fu;
        }
    EXPECT_GT (white, 300);
    EXPECT_GT (background, white);
}

TEST (KelpinSequenceFiles, ExportedSequenceImportsIntoAnotherTab)
{
    OpenSequencePage k;
    k.device.setStatus (DeviceStatus::DEVICE_READY);
    EXPECT_EQ (k.page->getFilePattern(), "*.Kelpinseq");

    k.setLength (0, 16);
    k.grid (0).getTabBar().getSwingSlider().setValue (66, juce::sendNotificationSync);
    k.insert (0, 67, 0.0f);
    k.insert (0, 50, 3.0f, 0.5f);
    k.takeSent();

    juce::TemporaryFile dir;
    dir.getFile().createDirectory();
    const auto file = dir.getFile().getChildFile ("one.Kelpinseq");
    file.replaceWithText ("an older file, longer than the sequence it is replaced by ......................................"
                          "..........................................................................................");
    ASSERT_EQ (k.page->exportSequence (0, file), "");
    EXPECT_EQ (dir.getFile().getNumberOfChildFiles (juce::File::findFiles), 1);

    juce::FileInputStream in (file);
    const auto tree = juce::ValueTree::readFromStream (in);
    EXPECT_TRUE (tree.hasType ("Sequence"));
    EXPECT_EQ (tree.getProperty ("name"), juce::var ("SeqExp"));
    EXPECT_EQ (tree.getProperty ("Kelpin-0048"), juce::var (16.0));
    EXPECT_EQ (in.getTotalLength(), in.getPosition());   // nothing of the older file is left

    ASSERT_EQ (k.page->importSequence (4, file), "");
    const auto& seqs = k.imp().getSequences();
    EXPECT_EQ (seqs[4].notes, seqs[0].notes);
    EXPECT_EQ (seqs[4].length, 16);
    EXPECT_EQ (seqs[4].swing, 66);
    EXPECT_EQ (k.piano (4).getNumItems(), 2);
    EXPECT_EQ (k.grid (4).getTabBar().getLengthSlider().getValue(), 16.0);
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::DEVICE_BUSY);   // the sequence is being written
    EXPECT_TRUE (k.sender.sent.empty());   // nothing sent by the page itself

    // An empty sequence has no notes property and empties the target.
    const auto empty = dir.getFile().getChildFile ("empty.Kelpinseq");
    ASSERT_EQ (k.page->exportSequence (7, empty), "");
    juce::FileInputStream emptyIn (empty);
    EXPECT_FALSE (juce::ValueTree::readFromStream (emptyIn).hasProperty ("notes"));
    ASSERT_EQ (k.page->importSequence (4, empty), "");
    EXPECT_TRUE (seqs[4].notes.empty());
}

TEST (KelpinSequenceFiles, ForeignOrBrokenFilesAreRefused)
{
    OpenSequencePage k;
    k.setLength (2, 8);
    k.insert (2, 10, 1.0f);
    k.takeSent();
    const auto before = k.imp().getSequences()[2].notes;

    juce::TemporaryFile dir;
    dir.getFile().createDirectory();
    juce::MemoryOutputStream project;
    juce::ValueTree ("root").setProperty ("Kelpin-0048", 4, nullptr).writeToStream (project);
    const auto bytes = [] (std::vector<juce::uint8> b) { return juce::MemoryBlock (b.data(), b.size()); };
    const std::vector<std::pair<const char*, juce::MemoryBlock>> files {
        { "project", project.getMemoryBlock() },
        { "text", juce::MemoryBlock ("hello, not a tree", 17) },
        { "empty", juce::MemoryBlock() },
        // "Sequence" announcing 0x7fffffff properties in 14 bytes: the reader would never return.
        { "property count", bytes ({ 0x53, 0x65, 0x71, 0x75, 0x65, 0x6e, 0x63, 0x65, 0x00, 0x04, 0xff, 0xff, 0xff, 0x7f }) },
        // One property "notes", an array announcing 0x7fffffff elements.
        { "array count", bytes ({ 0x53, 0x65, 0x71, 0x75, 0x65, 0x6e, 0x63, 0x65, 0x00, 0x01, 0x01, 0x6e, 0x6f, 0x74, 0x65,
                                  0x73, 0x00, 0x01, 0x06, 0x07, 0x04, 0xff, 0xff, 0xff, 0x7f, 0x00 }) },
    };
    for (const auto& [name, content] : files)
    {
        const auto file = dir.getFile().getChildFile (name);
        file.replaceWithData (content.getData(), content.getSize());
        EXPECT_TRUE (k.page->importSequence (2, file).isNotEmpty()) << name;
    }
    EXPECT_TRUE (k.page->importSequence (2, dir.getFile().getChildFile ("missing")).isNotEmpty());
    EXPECT_EQ (k.imp().getSequences()[2].notes, before);
    EXPECT_EQ (k.imp().getSequences()[2].length, 8);
    EXPECT_NE (k.device.getStatus(), DeviceStatus::DEVICE_BUSY);

    // A write that cannot be made is reported.
    EXPECT_TRUE (k.page->exportSequence (2, dir.getFile().getChildFile ("no/such/folder/x.Kelpinseq")).isNotEmpty());
}

TEST (KelpinSequenceFiles, NumbersOutOfRangeAreDroppedBeforeConversion)
{
    OpenSequencePage k;
    juce::TemporaryFile dir;
    dir.getFile().createDirectory();

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const auto note = [] (double row, double start, double level, double state, double stepValue)
    {
        return juce::var (juce::Array<juce::var> { row, start, level, state, stepValue });
    };
    juce::ValueTree tree ("Sequence");
    tree.setProperty ("Kelpin-0048", 1.0e20, nullptr);
    tree.setProperty ("Kelpin-0049", -inf, nullptr);
    tree.setProperty ("notes", juce::Array<juce::var> {
        note (1.0e20, 0, 1.0, 3, 1), note (5, inf, 1.0, 3, 1), note (5, 0, nan, 3, 1), note (5, 0, 1.0, -1.0e20, 1),
        note (5, 0, 1.0, 3, 1.0e300), note (5, 64, 1.0, 3, 1), note (128, 0, 1.0, 3, 1),
        note (60, 7, 0.5, 2, 4) }, nullptr);
    const auto file = dir.getFile().getChildFile ("range.Kelpinseq");
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    file.replaceWithData (out.getData(), out.getDataSize());

    ASSERT_EQ (k.page->importSequence (3, file), "");
    const auto& s = k.imp().getSequences()[3];
    EXPECT_EQ (s.length, 0);
    EXPECT_EQ (s.swing, 50);
    ASSERT_EQ (s.notes.size(), 1u);
    EXPECT_EQ (s.notes[0].row, 60);
    EXPECT_EQ (s.notes[0].start, 7.0f);
    EXPECT_EQ (s.notes[0].level, 0.5f);
    EXPECT_EQ (s.notes[0].state, 2);
    EXPECT_EQ (s.notes[0].stepValue, 4);
}

// The strip's Import and Export buttons on the sequence page of a Kelpin connected through the
// device manager: the modal chooser and any warning go through the dialog layer, so the test
// scripts the chosen file and sees the box counted. An imported sequence is written to the
// keyboard; a file that is no sequence changes nothing and is reported once. When the keyboard
// answers with another firmware version while the chooser is open, the implementation and its
// pages are replaced: the chosen file is then dropped (the address sanitizer sees any use of the
// deleted strip or page).
TEST (KelpinSequenceFiles, ImportAndExportButtonsGoThroughTheDialogLayer)
{
    enum class File { sequence, broken, none };
    struct Case { const char* name; bool exporting; File file; bool replacedWhileChoosing; };
    const Case cases[] {
        { "import",                  false, File::sequence, false },
        { "import of a broken file", false, File::broken,   false },
        { "import while replaced",   false, File::sequence, true  },
        { "export",                  true,  File::none,     false },
        { "export while replaced",   true,  File::none,     true  },
    };
    constexpr int tab = 2;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KelpinOnTheDeviceManager m;
        ASSERT_TRUE (m.connectAndSync());
        m.manager->showPage (1);
        auto* page = dynamic_cast<KelpinDeviceSeqV010100*> (m.manager->getCurrentPage());
        ASSERT_NE (page, nullptr);
        juce::Component::SafePointer<juce::Component> oldPage (page);

        // Sequence 3 as a file holds it: 8 steps, swing 60, gate 50%, one note on row 60
        // (note 67) at step 2 with full velocity.
        juce::TemporaryFile dir;
        dir.getFile().createDirectory();
        const auto chosen = dir.getFile().getChildFile ("chosen.Kelpinseq");
        if (c.file == File::sequence)
        {
            juce::ValueTree tree ("Sequence");
            tree.setProperty ("Kelpin-0048", 8, nullptr);
            tree.setProperty ("Kelpin-0049", 60, nullptr);
            tree.setProperty ("Kelpin-0050", "50%", nullptr);
            tree.setProperty ("notes", juce::Array<juce::var> { juce::Array<juce::var> { 60, 2.0, 1.0, 3, 1 } }, nullptr);
            juce::FileOutputStream out (chosen);
            tree.writeToStream (out);
        }
        else if (c.file == File::broken)
        {
            chosen.replaceWithText ("hello, not a tree");
        }
        m.dialogs.addChooserAnswer (chosen);

        bool replaced = false;
        m.dialogs.setWhileShown ([&]
        {
            m.dialogs.setWhileShown (nullptr);
            if (! c.replacedWhileChoosing)
                return;
            m.emulated.setVersions (1, 0x010300);
            m.manager->selectDevice ("Kelpin");
            replaced = m.tickUntil ([&] { return oldPage == nullptr && m.device->isSyncedFromDevice()
                                                 && m.device->getStatus() == DeviceStatus::DEVICE_READY; });
        });

        const auto boxesBefore = DialogLayer::boxesShown();
        const auto before = m.emulated.getSequence (tab);
        auto& bar = page->getGrid (tab).getTabBar();
        (c.exporting ? bar.getExportButton() : bar.getImportButton()).triggerClick();
        ASSERT_TRUE (m.tickUntil ([&] { return ! m.dialogs.getChooserRequests().empty(); }, 10));

        const auto requests = m.dialogs.getChooserRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].kind, c.exporting ? ScriptedDialogLayer::ChooserKind::save : ScriptedDialogLayer::ChooserKind::open);
        EXPECT_EQ (requests[0].title, c.exporting ? "Choose a Sequence to export ..." : "Choose a Sequence to import ...");
        EXPECT_EQ (requests[0].start, ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()));
        EXPECT_EQ (requests[0].patterns, "*.Kelpinseq");
        EXPECT_EQ (replaced, c.replacedWhileChoosing);

        const bool written = c.file == File::sequence && ! c.replacedWhileChoosing;
        if (written)
        {
            ASSERT_TRUE (m.tickUntil ([&] { return m.device->isSentToDevice()
                                                   && m.device->getStatus() == DeviceStatus::DEVICE_READY; }));
        }
        else
        {
            m.tickUntil ([] { return false; }, 3);
        }

        const auto after = m.emulated.getSequence (tab);
        if (written)
        {
            EXPECT_EQ (after.length, 8);
            EXPECT_EQ (after.swing, 60);
            EXPECT_EQ (after.gate, 50);
            EXPECT_EQ (after.steps[2].notes[0], 67);
            EXPECT_EQ (after.steps[2].velocities[0], 127);
            EXPECT_EQ (after.steps[2].attributes[0], 3);
        }
        else
        {
            EXPECT_EQ (after.length, before.length);
            EXPECT_EQ (after.steps, before.steps);
        }

        const auto boxes = m.dialogs.getMessageBoxes();
        EXPECT_EQ (DialogLayer::boxesShown() - boxesBefore, boxes.size());
        if (c.file == File::broken)
        {
            ASSERT_EQ (boxes.size(), 1u);
            EXPECT_EQ (boxes[0].title, "Sequence file");
            EXPECT_TRUE (boxes[0].text.contains (chosen.getFullPathName()));
        }
        else
        {
            EXPECT_TRUE (boxes.empty());
        }

        // An export writes the sequence as one "Sequence" tree; a dropped one writes nothing.
        EXPECT_EQ (chosen.existsAsFile(), c.file != File::none || ! c.replacedWhileChoosing);
        if (c.exporting && ! c.replacedWhileChoosing)
        {
            juce::FileInputStream in (chosen);
            const auto tree = juce::ValueTree::readFromStream (in);
            EXPECT_TRUE (tree.hasType ("Sequence"));
            EXPECT_EQ (tree.getProperty ("name"), juce::var ("SeqExp"));
        }
    }
}
