/*
 * Drives a Kelpin device of firmware 1.0.0 without hardware and compares what it sends, stores and
 * shows with expected values. Each test builds its own rig, in which a recording sender collects
 * outgoing messages and a manual runner advances tasks when polled. Incoming messages enter
 * through the device facade, while sequences, state trees, JSON and pages are reached through the
 * implementation behind it. Bytes, stored values and grid rows describe the same notes, with a row
 * counted from the top as 127 minus the note number.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinDeviceImpV010000.h"
#include "devices/kelpin/KelpinDeviceSeqV010100.h"
#include "devices/kelpin/KelpinDeviceSettingsV010000.h"

using namespace Lumenstation;
using namespace KelpinTest;

namespace
{
    using Body = std::vector<int>;

    /** The raw bytes of a Kelpin message from its command and the bytes after it. */
    Body body (std::vector<int> tail)
    {
        // Six header bytes come first, so the command is at index 6 of a finished message; 0xf0
        // and 0xf7 are the MIDI start and end of a system exclusive message.
        Body b { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x42 };
        b.insert (b.end(), tail.begin(), tail.end());
        b.push_back (0xf7);
        return b;
    }

    /** A Kelpin facade over a firmware 1.0.0 implementation, its tasks polled by hand. */
    struct FirstGeneration
    {
        FirstGeneration() : device (std::make_unique<KelpinDeviceImpV010000> (&sender))
        {
            // The runner must be in place before a send starts, because the tests advance that
            // send through pollAll.
            device.setTaskRunner (runner);
        }

        // The cast to a reference throws std::bad_cast if the facade ever holds another
        // implementation, so a test cannot go on with the wrong one.
        KelpinDeviceImpV010000& imp() { return dynamic_cast<KelpinDeviceImpV010000&> (device.getImplementation()); }
        void receive (const juce::MidiMessage& m) { device.receiveMidiMessages ({ m }); }

        // Copies the messages from index from onwards as plain byte vectors, which compare by
        // value and in order; a from past the end gives an empty list.
        std::vector<Body> sentBodies (size_t from = 0) const
        {
            std::vector<Body> out;
            for (size_t i = from; i < sender.sent.size(); ++i)
                out.push_back (bytesOf (sender.sent[i].message));
            return out;
        }

        // The sender and runner are declared before the device, which is given both, so they are
        // constructed before it and destroyed after it.
        RecordingSender sender;
        ManualTaskRunner runner;
        TrailKelpinDevice device;
    };

    // Velocity is scaled to a level from 0 to 1, so 100 becomes about 0.787; velocityOf turns it
    // back. The note's length keeps its default.
    KelpinSequences::Note note (int row, float start, int velocity, int state)
    {
        KelpinSequences::Note n;
        n.row = row;
        n.start = start;
        n.level = (float) velocity / 127.0f;
        n.state = state;
        return n;
    }
}

TEST (KelpinV010000, WriteSyncSendsItsOwnSequenceOfMessages)
{
    FirstGeneration k;
    auto& seqs = k.imp().getSequences();
    // Property 107 is the sequence length. Two steps are enough to show one empty record and one
    // filled record, as the note starts at step 1.
    seqs.setProperty (0, 107, 2);
    seqs.addNote (0, note (127 - 60, 1.0f, 100, 2));

    k.device.setStatus (DeviceStatus::DEVICE_READY);
    k.device.startSendToDevice();
    // The limit of 400 polls makes a stalled send fail at the assertion below instead of hanging.
    // The task waits for an answer on its way, so the loop plays the device's part whenever the
    // status asks for one.
    for (int i = 0; i < 400 && k.runner.pollAll(); ++i)
        if (k.device.getStatus() == DeviceStatus::WAITING_ANSWER_OR_CONTINUE)
            k.receive (kelpin ({ 0x74, 0x00 }));   // not in its bootloader

    ASSERT_TRUE (k.device.isSentToDevice());
    EXPECT_EQ (k.device.getBootloaderState(), 0);   // this generation leaves it alone

    // The whole transfer is spelled out in order: the bootloader question, the one setting at its
    // default 120, a header for each of the eight sequences, then their contents and a closing
    // 0x72.
    std::vector<Body> expected { body ({ 0x74 }), body ({ 0x2a, 120 }) };
    for (int s = 0; s < 8; ++s)
        expected.push_back (body ({ 0x6f, s, s == 0 ? 2 : 0, 90, 50 }));
    // A step record is three groups of eight slots: notes from index 0, velocities from 8,
    // attributes from 16. Unused slots stay 0.
    std::vector<int> record (24, 0);
    expected.push_back (body ({ 0x73, 0, 0 }));
    std::vector<int> step0 { 0x71, 0, 0 };
    step0.insert (step0.end(), record.begin(), record.end());
    expected.push_back (body (step0));
    // Row 67 goes out as note 127 - 67 = 60. It takes the first slot of each group, hence indexes
    // 0, 8 and 16.
    record[0] = 60; record[8] = 100; record[16] = 2;
    std::vector<int> step1 { 0x71, 0, 1 };
    step1.insert (step1.end(), record.begin(), record.end());
    expected.push_back (body (step1));
    // Sequences of length 0 send their 0x73 message but no step records.
    for (int s = 1; s < 8; ++s)
        expected.push_back (body ({ 0x73, s, 0 }));
    expected.push_back (body ({ 0x72 }));

    EXPECT_EQ (k.sentBodies(), expected);
    for (const auto& sent : k.sender.sent)
        EXPECT_TRUE (sent.description.isEmpty()) << sent.description;
}

TEST (KelpinV010000, IncomingDifferences)
{
    // A step record without ratchet byte: notes, velocities, attributes follow seq and step.
    {
        FirstGeneration k;
        std::vector<int> msg { 0x71, 1, 4 };
        // Fills slot 0 of the three groups with 62, 90 and 4 and the other slots with 0, giving 24
        // bytes after the sequence and step numbers.
        for (int part : { 0, 1, 2 })
            for (int slot = 0; slot < 8; ++slot)
                msg.push_back (slot > 0 ? 0 : part == 0 ? 62 : part == 1 ? 90 : 4);
        k.receive (kelpin (msg));
        const auto& notes = k.imp().getSequences()[1].notes;
        // The seven slots that hold 0 must not turn into notes.
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].row, 127 - 62);
        EXPECT_EQ (notes[0].start, 4.0f);
        EXPECT_EQ (KelpinSequences::velocityOf (notes[0].level), 90);
        EXPECT_EQ (notes[0].state, 4);

        // Records too short or naming no sequence change nothing.
        k.receive (kelpin ({ 0x71, 2, 4 }));
        // Sequences are numbered 0 to 7, so 9 names none.
        k.receive (kelpin ({ 0x71, 9, 4, 60, 90, 3 }));
        k.receive (kelpin ({ 0x71, 2, 70, 60, 90, 3 }));
        // Starts at 2 because sequence 1 already holds the note received above.
        for (int s = 2; s < 8; ++s)
            EXPECT_TRUE (k.imp().getSequences()[s].notes.empty()) << s;
    }

    // Status hand-overs: no bootloader request to follow, only 12 leads to 10.
    struct Case { int before; std::vector<int> answer; int after; };
    // The last two cases feed the same answer to different waiting states, so the outcome depends
    // on the status before it.
    const Case cases[] = {
        { DeviceStatus::BOOTLOADER_STATUS_REQUESTED,           { 0x74, 0 }, DeviceStatus::BOOTLOADER_STATUS_REQUESTED },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE,       { 0x01, 0 }, DeviceStatus::FIRMWARE_UPDATING_READY },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, { 0x01, 0 }, DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE },
    };
    for (const auto& c : cases)
    {
        // A new rig for each case keeps one status from leaking into the next.
        FirstGeneration k;
        k.device.setStatus (c.before);
        k.receive (kelpin (c.answer));
        EXPECT_EQ (k.device.getStatus(), c.after) << c.before;
    }
}

TEST (KelpinV010000, PagesAndTheSettingTheyShow)
{
    FirstGeneration k;
    auto& imp = k.imp();
    EXPECT_EQ (imp.getPageName (0), "Device Settings");
    EXPECT_EQ (imp.getPageName (1), "Seq");
    EXPECT_EQ (imp.getVersion(), -1);

    // Two calls for the same page number must give two separate viewports with separate contents,
    // not one shared page.
    auto* first = dynamic_cast<juce::Viewport*> (imp.getPage (0));
    auto* second = dynamic_cast<juce::Viewport*> (imp.getPage (0));
    ASSERT_TRUE (first != nullptr && second != nullptr);
    EXPECT_NE (first, second);
    EXPECT_NE (first->getViewedComponent(), second->getViewedComponent());
    EXPECT_TRUE (first->isVerticalScrollBarShown() && first->isHorizontalScrollBarShown());
    auto* page = dynamic_cast<KelpinDeviceSettingsV010000*> (second->getViewedComponent());
    ASSERT_NE (page, nullptr);

    // A value from the device is shown on the newest page and not sent back.
    k.receive (kelpin ({ 0x2a, 77 }));
    // The slider is looked up by its component name, so renaming it on the page breaks this test.
    auto* slider = dynamic_cast<juce::Slider*> (page->findChild ("fixedVelocitySlider"));
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getValue(), 77.0);
    EXPECT_TRUE (k.sender.sent.empty());
    // Message command 0x2a is parameter 42 in decimal. The generation's own lookup finds it, while
    // getParameterValue has nothing under that number.
    EXPECT_EQ (imp.getGenerationParameterValue (0, 42).toString(), "77");
    EXPECT_TRUE (imp.getParameterValue (0, 42).isVoid());
    EXPECT_TRUE (imp.getGenerationParameterValue (-1, 107).isVoid());

    // An answer for a number the generation does not know is dropped.
    k.receive (kelpin ({ 0x5f, 3 }));
    EXPECT_TRUE (imp.getStoredValue (0x5f).isVoid());
}

TEST (KelpinV010000, StateKeepsOneSettingAndFourNumberNotes)
{
    FirstGeneration k;
    auto& imp = k.imp();

    // Saving into an empty tree without the second argument writes the setting alone; with it, as
    // below, the eight sequence children appear too.
    juce::ValueTree fresh ("root");
    imp.saveState (fresh, false);
    EXPECT_EQ (fresh.getNumChildren(), 0);
    EXPECT_EQ (fresh.getNumProperties(), 1);
    EXPECT_EQ (fresh.getProperty ("Kelpin-0022").toString(), "120");

    juce::ValueTree defaults ("root");
    imp.saveState (defaults, true);
    ASSERT_EQ (defaults.getNumChildren(), 8);

    imp.getSequences().setProperty (3, 107, 4);
    imp.getSequences().addNote (3, note (70, 2.0f, 64, 5));
    k.receive (kelpin ({ 0x2a, 33 }));
    // Saves over the tree that already has the sequence children, so their notes are filled in
    // even though the flag is now false.
    imp.saveState (defaults, false);
    // Stored names count from 1, so sequence 3 is found as Seq4.
    const auto* stored = defaults.getChildWithProperty ("name", "Seq4").getProperty ("notes").getArray();
    ASSERT_NE (stored, nullptr);
    ASSERT_EQ (stored->size(), 1);
    EXPECT_EQ (stored->getReference (0).size(), 4);

    FirstGeneration other;
    ASSERT_TRUE (other.imp().loadState (defaults));
    EXPECT_EQ (other.imp().getSequences()[3].notes, imp.getSequences()[3].notes);
    EXPECT_EQ (other.imp().getGenerationParameterValue (0, 42).toString(), "33");

    // An empty or unreadable stored text leaves the setting as it is; reset gives the default.
    for (const char* text : { "", "lots", "300" })
    {
        // The rejected texts must leave the 33 loaded earlier, not the default 120. 300 reads as a
        // number and is still refused, so parsing alone is not enough.
        defaults.setProperty ("Kelpin-0022", text, nullptr);
        other.imp().loadState (defaults);
        EXPECT_EQ (other.imp().getGenerationParameterValue (0, 42).toString(), "33") << text;
    }
    other.imp().resetToDefaults();
    EXPECT_EQ (other.imp().getGenerationParameterValue (0, 42).toString(), "120");
    EXPECT_TRUE (other.imp().getSequences()[3].notes.empty());
}

TEST (KelpinV010000, DocumentRoundTrip)
{
    FirstGeneration k;
    auto& imp = k.imp();
    imp.getSequences().setProperty (0, 107, 8);
    imp.getSequences().setProperty (0, 109, 50);
    imp.getSequences().addNote (0, note (127 - 64, 3.0f, 127, 2));

    juce::DynamicObject::Ptr document (new juce::DynamicObject());
    const auto text = imp.saveJson (*document, nullptr);
    const auto parsed = juce::JSON::parse (text);
    // The setting is the one entry in this object; sequences are stored elsewhere in the document.
    auto* controller = parsed.getProperty ("MidiControllerSettings", {}).getDynamicObject();
    ASSERT_NE (controller, nullptr);
    EXPECT_EQ (controller->getProperties().size(), 1);
    EXPECT_EQ (controller->getProperty ("Kelpin-0022").toString(), "120");

    FirstGeneration other;
    // The replacement relies on the exact spacing of the written JSON. If that changes, nothing is
    // replaced and the check for 99 fails.
    other.imp().loadJson (text.replace ("\"Kelpin-0022\": \"120\"", "\"Kelpin-0022\": \"99\""), "Kelpin");
    EXPECT_EQ (other.imp().getGenerationParameterValue (0, 42).toString(), "99");
    const auto& seq = other.imp().getSequences()[0];
    EXPECT_EQ (seq.length, 8);
    EXPECT_EQ (seq.gate, 50);
    ASSERT_EQ (seq.notes.size(), 1u);
    EXPECT_EQ (seq.notes[0].row, 63);
    EXPECT_EQ (seq.notes[0].start, 3.0f);
    EXPECT_EQ (seq.notes[0].state, 2);
    EXPECT_EQ (seq.notes[0].length, 0.5f);   // the gate that the document gave

    // Notes out of range are dropped; a missing note number is 64; other attributes are Standard.
    other.imp().loadJson (R"({"SeqSettings": {"Seq2": {"Grid": {"notes": [
        {"note": 200, "beat": 1, "velocity": 10}, {"beat": 99, "velocity": 10}, {"beat": 2.5, "velocity": 10},
        {"beat": 5, "velocity": 10, "attribute": "Odd"}]}}}})", "Kelpin");
    // One of four notes survives: 200 is above the note range, beat 99 is past the steps and 2.5
    // is not a whole step. The last lacks a note number, so it lands on row 127 - 64 = 63.
    const auto& second = other.imp().getSequences()[1].notes;
    ASSERT_EQ (second.size(), 1u);
    EXPECT_EQ (second[0].row, 63);
    EXPECT_EQ (second[0].start, 5.0f);
    EXPECT_EQ (second[0].state, 3);
}

TEST (KelpinV010000, SequencePageWithoutRatchets)
{
    FirstGeneration k;
    k.imp().resetToDefaults();
    auto* viewport = dynamic_cast<juce::Viewport*> (k.imp().getPage (1));
    ASSERT_NE (viewport, nullptr);
    auto* page = dynamic_cast<KelpinDeviceSeqV010000*> (viewport->getViewedComponent());
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->getFilePattern(), "*.Kelpin.seq");

    auto& grid = page->getGrid (0);
    auto& piano = grid.getPianoGrid();
    // The synchronous notification runs the listeners before the call returns, so the new length
    // is in force when notes are inserted.
    grid.getTabBar().getLengthSlider().setValue (64, juce::sendNotificationSync);

    auto insert = [&piano] (int row, float start)
    {
        // The grid keeps the note if it accepts it. A refused note still belongs to the caller, so
        // it is deleted here and null is returned.
        auto* n = new finchwork::widgets::PianoGridNote (&piano);
        n->setNote (row, start, 0.9f, 1.0f);
        if (piano.addNoteItem (n))
            return n;
        delete n;
        return (finchwork::widgets::PianoGridNote*) nullptr;
    };

    // A note is added, given its attribute and velocity; no ratchet message follows.
    k.sender.sent.clear();
    auto* first = insert (60, 0.0f);
    ASSERT_NE (first, nullptr);
    // Index 6 is the command byte, right after the six header bytes.
    std::vector<int> commands;
    for (const auto& s : k.sender.sent)
        commands.push_back (bytesOf (s.message)[6]);
    EXPECT_EQ (commands, (std::vector<int> { 0x68, 0x6e, 0x69 }));
    EXPECT_FALSE (grid.noteAction (7, 0, first));

    // At most 64 notes in a sequence.
    for (int i = 1; i < 64; ++i)
        ASSERT_NE (insert (60 - i % 8, (float) (i / 8)), nullptr) << i;
    // The loop fills an 8 by 8 block together with the first note, for example i = 9 at row 59,
    // step 1. This cell is free, so the refusal comes from the count of 64.
    EXPECT_EQ (insert (10, 20.0f), nullptr);

    // A gate change gives Standard notes the gate as their length.
    auto& gate = grid.getTabBar().getGateComboBox();
    gate.setSelectedItemIndex (2, juce::sendNotificationSync);   // 50%
    EXPECT_EQ (k.imp().getSequences()[0].gate, 50);
    // The note was created with 0.9 and 1.0, so 0.5 can only come from the 50% gate.
    EXPECT_EQ (first->getLength(), 0.5f);
    for (const auto& n : k.imp().getSequences()[0].notes)
        EXPECT_EQ (n.length, 0.5f);
}
