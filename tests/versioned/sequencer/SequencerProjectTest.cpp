/*
 * Checks how sequencer state moves between memory, project value trees, device replies and
 * exported sequence files. A scripted family joins a device implementation to a recording
 * environment, so a test changes the state or feeds it bytes through deliver, then reads the same
 * state object back. Several tests end by requiring an empty list of sent messages, because
 * loading, resetting and incoming replies must not echo to the device. Sequence indexes start at 0
 * but the tree children are named from Seq1, so index 2 is Seq3.
 */
#include <gtest/gtest.h>
#include "SequenceNotes.h"
#include "../support/ScriptedFamily.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/sequencer/SequenceFile.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    using Ints = std::vector<int>;


    // Builds the value stored under "notes": an array whose elements are themselves five-element
    // arrays, which is why the elements are passed as juce::var.
    juce::var notesOf (std::initializer_list<juce::var> notes) { return juce::Array<juce::var> (notes); }
    // The order of the five elements is the saved format. There is no length among them, so
    // loading has to work it out from the gate and the state. The row runs opposite to the pitch:
    // 127 minus the note, so note 60 is saved as row 67.
    juce::var note (int row, double start, double level, int state, int ratchet) { return juce::Array<juce::var> { row, start, level, state, ratchet }; }

    // Feeds one reply through the same entry point as real MIDI input. createSysExMessage puts the
    // 0xf0 and 0xf7 around the data by itself. The tests read the state straight after this call,
    // so the reply has to be handled before processIncomingMidi returns.
    template <typename Family>
    void deliver (Family& family, Ints body)
    {
        const auto bytes = family.reply (body);
        std::vector<juce::uint8> raw (bytes.begin(), bytes.end());
        family.imp->processIncomingMidi (juce::MidiMessage::createSysExMessage (raw.data(), (int) raw.size()));
    }
}

//==============================================================================
TEST (SequencerProject, SaveWritesEachSequenceChildAndLoadReadsItBack)
{
    // Index 0 gets known settings and one note, so its child can be compared key by key while the
    // seven others stay empty.
    ScriptedFamily<HalvoDevice, HalvoDeviceImpV010400> family;
    auto& state = family.imp->getSequencerState();
    state.setLength (0, 16);
    state.setSwing (0, 50);
    state.setGate (0, 80);
    state.addNote (0, noteAt (60, 0));

    juce::ValueTree tree ("all");
    family.imp->saveState (tree, false);
    // A child is written for empty sequences too, which is why one filled sequence still gives
    // eight.
    ASSERT_EQ (tree.getNumChildren(), 8);
    const auto seq1 = tree.getChildWithName ("Seq1");
    EXPECT_EQ (seq1["name"].toString(), "Seq1");
    // The length must be stored as a double, not an int or a string; the value check alone would
    // accept an int 16.
    EXPECT_TRUE (seq1["HALVO-0048"].isDouble());
    EXPECT_EQ ((double) seq1["HALVO-0048"], 16.0);
    // Swing 50 is written as a text that begins with the digit zero. The comparison is exact, so a
    // letter O would fail here.
    EXPECT_EQ (seq1["HALVO-0049"].toString(), "0FF");
    EXPECT_EQ (seq1["HALVO-0050"].toString(), "80%");
    EXPECT_EQ (seq1["notes"], notesOf ({ note (67, 0.0, 1.0, 3, 0) }));
    // A sequence without notes leaves the property out instead of writing an empty array.
    EXPECT_FALSE (tree.getChildWithName ("Seq2").hasProperty ("notes"));

    // Saving again writes into the children there are and adds none.
    family.imp->saveState (tree, false);
    EXPECT_EQ (tree.getNumChildren(), 8);

    // Loading: the gate gives the notes their length, RAND or no gate 0.99; a missing child
    // leaves its sequence empty; an element that is no note is skipped.
    state.addNote (2, noteAt (40, 1));
    // Only the tree is edited, so a length of 0.4 after loading proves that it came from the saved
    // gate text and not from the gate of 80 still held in the state.
    tree.getChildWithName ("Seq1").setProperty ("HALVO-0050", "40%", nullptr);
    auto seq2 = tree.getChildWithName ("Seq2");
    seq2.setProperty ("HALVO-0050", "RAND", nullptr);
    // One of these three elements survives. Row 70 becomes note 127 - 70 = 57, the string is no
    // array, and row 300 would give a note below 0.
    seq2.setProperty ("notes", notesOf ({ note (70, 2.0, 0.5, 3, 1), juce::var ("junk"), note (300, 0.0, 1.0, 3, 0) }), nullptr);
    auto seq4 = tree.getChildWithName ("Seq4");
    seq4.removeProperty ("HALVO-0050", nullptr);
    // State 4 marks a tied note, which gets the full length 1.0 whatever the gate says; the state
    // 3 note beside it falls back to 0.99 because the gate is gone.
    seq4.setProperty ("notes", notesOf ({ note (70, 0.0, 1.0, 4, 0) , note (71, 1.0, 1.0, 3, 0) }), nullptr);
    // Index 2 was given a note above, so finding it empty after the load shows that a missing
    // child clears old content and does not just skip the sequence.
    tree.removeChild (tree.getChildWithName ("Seq3"), nullptr);

    EXPECT_TRUE (family.imp->loadState (tree));
    EXPECT_FLOAT_EQ (state.get (0)->notes[0].length, 0.4f);
    ASSERT_EQ (state.get (1)->notes.size(), 1u);
    EXPECT_FLOAT_EQ (state.get (1)->notes[0].length, 0.99f);
    EXPECT_EQ (state.get (1)->notes[0].note, 57);
    EXPECT_TRUE (state.get (2)->notes.empty());
    EXPECT_EQ (state.get (2)->length, 0);
    EXPECT_FLOAT_EQ (state.get (3)->notes[0].length, 1.0f);    // tied into the next step
    EXPECT_FLOAT_EQ (state.get (3)->notes[1].length, 0.99f);
    EXPECT_TRUE (family.env.sent.empty());
}

// Saving with true writes default values, and resetToDefaults puts the state itself back; neither
// may reach the device.
TEST (SequencerProject, DefaultsAndResetSendNothing)
{
    ScriptedFamily<MerrowDevice, MerrowDeviceImpV010800> family;
    juce::ValueTree tree ("all");
    family.imp->saveState (tree, true);
    EXPECT_EQ (tree["name"].toString(), "default");
    ASSERT_EQ (tree.getNumChildren(), 8);
    // Children are read by position here, so the order of the sequences in the tree is checked as
    // well as their names.
    const auto seq8 = tree.getChild (7);
    EXPECT_EQ (seq8.getType().toString(), "Seq8");
    EXPECT_EQ (seq8["MERROW-0048"], juce::var (0.0));
    // The default tree spells this with the letter O, while swingText below starts with a zero.
    // These are two separate texts, so changing one does not change the other.
    EXPECT_EQ (seq8["MERROW-0049"].toString(), "OFF");
    EXPECT_EQ (seq8["MERROW-0050"].toString(), "80%");

    auto& state = family.imp->getSequencerState();
    // Gives the reset something to remove; on an untouched state the empty-notes check would prove
    // nothing.
    state.addNote (5, noteAt (60, 0));
    family.imp->resetToDefaults();
    for (int seq = 0; seq < 8; ++seq)
    {
        EXPECT_TRUE (state.get (seq)->notes.empty());
        EXPECT_EQ (state.get (seq)->length, 0);
        EXPECT_EQ (SequencerState::swingText (state.get (seq)->swing), "0FF");
        EXPECT_EQ (SequencerState::gateText (state.get (seq)->gate), "80%");
    }
    EXPECT_TRUE (family.env.sent.empty());

    // A tree of another family (neither its settings nor its sequences) is refused.
    juce::ValueTree foreign ("root");
    // The property name has the usual shape but another prefix, so the refusal has to depend on
    // the family and not on the tree being empty.
    foreign.setProperty ("Kelpin-0048", 3, nullptr);
    EXPECT_FALSE (family.imp->loadState (foreign));
}

//==============================================================================
TEST (SequencerReplies, DeviceValuesReachTheStateAndAreNotSentBack)
{
    // Gate and swing start at values the replies do not carry, so a kept value and an overwritten
    // one can be told apart.
    ScriptedFamily<HalvoDevice, HalvoDeviceImpV010400> family;
    auto& state = family.imp->getSequencerState();
    state.setGate (1, 80);
    state.setSwing (1, 62);

    deliver (family, { 0x6b, 0x01, 0x10 });
    deliver (family, { 0x6c, 0x01, 0x33 });   // 51: no swing item
    deliver (family, { 0x6d, 0x01, 0x1e });   // 30: the gate stays
    deliver (family, { 0x6b, 0x09, 0x10 });   // no such sequence
    deliver (family, { 0x6b, 0x02, 0x10, 0x00 });   // too long
    EXPECT_EQ (state.get (1)->length, 16);
    // The swing of 62 is gone: a value without an item ends as 0, whereas the gate reply without
    // an item leaves 80 in place.
    EXPECT_EQ (state.get (1)->swing, 0);
    EXPECT_EQ (state.get (1)->gate, 80);
    // Had the reply been cut to its first three bytes instead of dropped, this would read 16.
    EXPECT_EQ (state.get (2)->length, 1);

    // A step reply beyond the length grows the sequence; the notes take the gate's length.
    deliver (family, { 0x71, 0x01, 0x14, 0x02,  0x3c, 0x40, 0,0,0,0,0,0,  0x7f, 0x3f, 0,0,0,0,0,0,  3, 4, 0,0,0,0,0,0 });
    // The body holds sequence 1, step 0x14 = 20 and ratchet 2, then eight notes, eight velocities
    // and eight states. Step 20 needs a length of 20 + 1 = 21. Zero notes are empty slots, so two
    // notes result: the first takes 0.8 from gate 80, the second has state 4 and gets 1.0.
    EXPECT_EQ (state.get (1)->length, 21);
    ASSERT_EQ (state.get (1)->notes.size(), 2u);
    EXPECT_FLOAT_EQ (state.get (1)->notes[0].length, 0.8f);
    EXPECT_FLOAT_EQ (state.get (1)->notes[1].length, 1.0f);
    EXPECT_EQ (state.get (1)->notes[1].ratchet, 2);
    EXPECT_EQ (state.get (1)->notes[1].velocity(), 0x3f);

    // The Halvo replaces the step's notes; a short reply reads only the bytes it has.
    deliver (family, { 0x71, 0x01, 0x14, 0x00,  0x30, 0x64, 0x05 });
    // Both earlier notes of step 20 are replaced by 0x30, and the two bytes behind it do not turn
    // into further notes.
    ASSERT_EQ (state.get (1)->notes.size(), 1u);
    EXPECT_EQ (state.get (1)->notes[0].note, 0x30);
    // Step 21 with no note bytes at all must leave the note on step 20 alone.
    deliver (family, { 0x71, 0x01, 0x15, 0x00 });
    EXPECT_EQ (state.get (1)->notes.size(), 1u);

    // A note added on the device: the gate's length, full level, state 3, the step's ratchet.
    state.setGate (1, 1);
    // Gate 1 gives 0.99 and not 0.01, the same length that loading gives for RAND.
    deliver (family, { 0x68, 0x01, 0x14, 0x3c });
    const auto added = state.get (1)->notes.back();
    EXPECT_EQ (added.note, 0x3c);
    EXPECT_FLOAT_EQ (added.length, 0.99f);
    EXPECT_FLOAT_EQ (added.level, 1.0f);
    EXPECT_EQ (added.state, 3);
    deliver (family, { 0x6a, 0x01, 0x14, 0x3c });
    // findNote takes the note before the step, the reverse of their order in the message, and
    // returns -1 when there is no such note.
    EXPECT_EQ (state.findNote (1, 0x3c, 0x14), -1);
    EXPECT_TRUE (family.env.sent.empty());

    // Nothing is held back after a device value: the user's next choice goes out, even one equal
    // to what the device reported.
    family.imp->getSequenceEditor().setLength (1, 21);
    // The editor is the path that sends; the direct state.setGate and state.setSwing calls above
    // left the list empty.
    ASSERT_EQ (family.env.sent.size(), 1u);
    EXPECT_EQ (family.env.sent[0].description, "Sequencer Length");
}

// Unlike the Halvo, the Merrow merges a step reply into what is there. The count of 2 rules out
// both mistakes: replacing would leave 1 note, and adding blindly twice would give 3.
TEST (SequencerReplies, AMerrowStepReplyAddsWithoutDoublingANote)
{
    ScriptedFamily<MerrowDevice, MerrowDeviceImpV010800> family;
    auto& state = family.imp->getSequencerState();
    state.addNote (0, noteAt (0x50, 0));
    const Ints step { 0x71, 0x00, 0x00, 0x00,  0x3c, 0,0,0,0,0,0,0,  0x7f, 0,0,0,0,0,0,0,  3, 0,0,0,0,0,0,0 };
    deliver (family, step);
    deliver (family, step);   // answered twice (a resent request)
    EXPECT_EQ (state.get (0)->notes.size(), 2u);
}

//==============================================================================
TEST (SequenceFiles, ExportFromOneTabImportIntoAnother)
{
    // TemporaryFile deletes its file when it goes out of scope, so it has to outlive the exports
    // and imports below.
    juce::TemporaryFile temp (".halvoseq");
    const auto file = temp.getFile();
    ScriptedFamily<HalvoDevice, HalvoDeviceImpV010400> family;
    auto& state = family.imp->getSequencerState();
    state.setLength (2, 8);
    state.setGate (2, 20);
    state.setSwing (2, 65);
    state.addNote (2, noteAt (60, 3, 0.5f, 2, 3));
    state.addNote (2, noteAt (61, 7));

    ASSERT_TRUE (family.imp->exportSequence (2, file).wasOk());
    juce::ValueTree exported;
    ASSERT_TRUE (SequenceFile::read (file, "HALVO", exported).wasOk());
    EXPECT_EQ (exported.getType().toString(), "Sequence");
    EXPECT_EQ (exported["name"].toString(), "SeqExp");
    juce::ValueTree all ("all");
    family.imp->saveState (all, false);
    auto child = all.getChildWithName ("Seq3").createCopy();
    // An export carries its own name, so the saved child gets that name before the two are
    // compared property by property.
    child.setProperty ("name", "SeqExp", nullptr);
    for (int i = 0; i < child.getNumProperties(); ++i)
        EXPECT_EQ (exported[child.getPropertyName (i)], child[child.getPropertyName (i)]) << child.getPropertyName (i).toString();

    // Imported on tab 5: sequence index 4 equals what was exported, the others are untouched.
    state.addNote (5, noteAt (70, 0));
    // The target index differs from the exported one, so the position must come from the argument
    // and not from the file.
    ASSERT_TRUE (family.imp->importSequence (4, file).wasOk());
    EXPECT_EQ (state.get (4)->length, 8);
    EXPECT_EQ (state.get (4)->swing, 65);
    EXPECT_EQ (state.get (4)->notes.size(), 2u);
    EXPECT_EQ (state.get (4)->notes[0].state, 2);
    EXPECT_EQ (state.get (5)->notes.size(), 1u);

    // A shorter export over the file leaves nothing of the longer one behind.
    state.clearNotes (2);
    // The size has to be read before the second export overwrites the file.
    const auto longer = file.getSize();
    ASSERT_TRUE (family.imp->exportSequence (2, file).wasOk());
    EXPECT_LT (file.getSize(), longer);
    juce::MemoryOutputStream expected;
    SequenceFile::makeTree (state, 2).writeToStream (expected);
    juce::MemoryBlock onDisk;
    file.loadFileAsData (onDisk);
    // The bytes on disk must equal a freshly serialised tree, which catches a leftover tail that a
    // reader might skip over.
    EXPECT_EQ (onDisk, expected.getMemoryBlock());
}

TEST (SequenceFiles, EmptyDamagedOrForeignFilesChangeNothing)
{
    ScriptedFamily<HalvoDevice, HalvoDeviceImpV010400> family;
    auto& state = family.imp->getSequencerState();
    state.addNote (4, noteAt (60, 0));
    // A full copy taken before the failed imports, so that a partly applied file shows up as a
    // difference in any compared field.
    const Sequence before = *state.get (4);

    // The tree type is the right one and only the key prefix is foreign, so the type alone must
    // not be enough to accept a file.
    juce::ValueTree merrowTree ("Sequence");
    merrowTree.setProperty ("MERROW-0048", 4.0, nullptr);
    juce::MemoryOutputStream foreign;
    merrowTree.writeToStream (foreign);

    juce::ValueTree halvoTree ("Sequence");
    halvoTree.setProperty ("HALVO-0048", 4.0, nullptr);
    juce::MemoryOutputStream valid;
    halvoTree.writeToStream (valid);
    // Both damaged variants start from the same well-formed bytes: one loses its last three, the
    // other gains two that belong to no tree.
    auto truncated = valid.getMemoryBlock();
    truncated.setSize (truncated.getSize() - 3);
    auto trailing = valid.getMemoryBlock();
    trailing.append ("xx", 2);

    for (auto& bytes : { juce::MemoryBlock(), foreign.getMemoryBlock(), truncated, trailing })
    {
        juce::TemporaryFile temp (".halvoseq");
        temp.getFile().replaceWithData (bytes.getData(), bytes.getSize());
        // The byte count is printed on failure to tell which of the four contents was accepted.
        EXPECT_TRUE (family.imp->importSequence (4, temp.getFile()).failed()) << (int) bytes.getSize();
        EXPECT_TRUE (*state.get (4) == before);
    }
    EXPECT_TRUE (family.imp->importSequence (4, juce::File ("/nonexistent/x.halvoseq")).failed());
    EXPECT_TRUE (family.env.sent.empty());
}
