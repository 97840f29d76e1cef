/*
 * Checks the sequencer state on its own, then the sequence editor that works on such a state
 * inside a device implementation. The state tests call it directly and look at return values,
 * stored notes and what a listener heard. The editor tests build a Halvo or Merrow implementation
 * on a RecordingAppEnvironment, edit through its editor and compare the messages collected there,
 * in order, along with the state left behind. Notes are addressed by sequence number and index
 * within the sequence, so an expected index depends on the adds and removals before it.
 */
#include <gtest/gtest.h>
#include "SequenceNotes.h"
#include "../support/VersionedTestSupport.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/sequencer/SequencerState.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    using Ints = std::vector<int>;


    /** What a listener heard, one word per call. */
    struct Heard : SequencerState::Listener
    {
        void noteAdded (int seq, int index) override                          { calls.add ("added " + juce::String (seq) + ":" + juce::String (index)); }
        void noteRemoved (int seq, int index, const SequenceNote&) override   { calls.add ("removed " + juce::String (seq) + ":" + juce::String (index)); }
        void noteChanged (int seq, int index, const SequenceNote&) override   { calls.add ("changed " + juce::String (seq) + ":" + juce::String (index)); }
        void propertiesChanged (int seq) override                             { calls.add ("properties " + juce::String (seq)); }
        void sequenceReplaced (int seq) override                              { calls.add ("replaced " + juce::String (seq)); }
        juce::StringArray calls;
    };

    /** The message bodies after the 7-byte prefix, with their descriptions. */
    std::vector<std::pair<Ints, juce::String>> bodies (const RecordingAppEnvironment& env)
    {
        std::vector<std::pair<Ints, juce::String>> out;
        for (auto& s : env.sent)
        {
            // The data must hold at least 7 bytes, or the range below would start past its end.
            // The dropped prefix includes byte 5, which differs between the families, so the tests
            // check that byte separately.
            auto d = dataOf (s.message);
            out.push_back ({ Ints (d.begin() + 7, d.end()), s.description });
        }
        return out;
    }
}

TEST (SequencerState, RefusesTheNinthNoteAtAStepAndThe513thInASequence)
{
    SequencerState state ("HALVO");
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (state.addNote (0, noteAt (60 + i, 3)));
    EXPECT_FALSE (state.addNote (0, noteAt (80, 3)));
    // Indices follow the order of adding, so the eighth note is 7. The refused ninth left no
    // entry.
    EXPECT_EQ (state.notesAtStep (0, 3), (std::vector<int> { 7, 6, 5, 4, 3, 2, 1, 0 }));   // last added first

    // 512 notes fill a sequence (8 per step over 64 steps); the next one is refused anywhere.
    for (int step = 0; step < 64; ++step)
        for (int i = step == 3 ? 8 : 0; i < 8; ++i)
            ASSERT_TRUE (state.addNote (1, noteAt (40 + i, step))) << step;
    // Step 0 already holds eight notes, so this add fails, while the same pitch is accepted below
    // at the empty step 3.
    EXPECT_FALSE (state.addNote (1, noteAt (100, 0)));
    // 63 filled steps times 8 notes.
    EXPECT_EQ (state.get (1)->notes.size(), 504u);   // step 3 was left with no notes
    EXPECT_TRUE (state.addNote (1, noteAt (100, 3)));

    // Moving a note onto a full step is refused as well; outside notes and sequences are refused.
    SequencerState other ("HALVO");
    for (int i = 0; i < 8; ++i)
        other.addNote (0, noteAt (60 + i, 0));
    other.addNote (0, noteAt (30, 1));
    // Index 8 is the note just added at step 1; the eight notes at step 0 hold indices 0 to 7.
    EXPECT_FALSE (other.changeNote (0, 8, noteAt (30, 0)));
    // This call and the next two each go one past the last allowed value: sequence 7, pitch 127,
    // step 63.
    EXPECT_FALSE (other.addNote (8, noteAt (60, 0)));
    EXPECT_FALSE (other.addNote (0, noteAt (128, 0)));
    EXPECT_FALSE (other.addNote (0, noteAt (60, 64)));
}

TEST (SequencerState, ListenersHearEveryKindOfChange)
{
    SequencerState state ("MERROW");
    Heard heard;
    state.addListener (&heard);

    state.addNote (2, noteAt (60, 0));
    state.changeNote (2, 0, noteAt (62, 1));
    state.setLength (2, 16);
    state.setLength (2, 16);          // no change, nothing heard
    // Reported once for the sequence, with no "changed" entry for the note it holds.
    state.setGate (2, 40);
    state.removeNote (2, 0);
    // Sequence 5 never had a note, yet clearing it is still reported.
    state.clearNotes (5);

    EXPECT_EQ (heard.calls, juce::StringArray ({ "added 2:0", "changed 2:0", "properties 2", "properties 2", "removed 2:0", "replaced 5" }));
    // Being declared later, heard is destroyed before state, so it is unregistered while both
    // still exist.
    state.removeListener (&heard);
}

TEST (SequencerState, DeviceValuesAndItemTexts)
{
    struct Case { int device; int swingItem; const char* swingText; };
    for (auto c : { Case { 0, 50, "0FF" }, Case { 50, 50, "0FF" }, Case { 54, 54, "54%" }, Case { 51, 0, "" }, Case { 80, 80, "80%" } })
    {
        // Device values 0 and 50 both give item 50, while 51 matches no item and gives 0 with an
        // empty text.
        EXPECT_EQ (SequencerState::swingItemForDeviceValue (c.device), c.swingItem) << c.device;
        EXPECT_EQ (SequencerState::swingText (c.swingItem), c.swingText) << c.device;
    }

    EXPECT_EQ (SequencerState::gateItemForDeviceValue (0), 1);
    EXPECT_EQ (SequencerState::gateItemForDeviceValue (40), 40);
    EXPECT_EQ (SequencerState::gateItemForDeviceValue (30), -1);   // names no item: the gate stays
    EXPECT_EQ (SequencerState::gateText (1), "RAND");

    // Off is sent as 0, although 50 is also understood when it comes from the device.
    EXPECT_EQ (SequencerState::swingDeviceValue (50), 0);
    EXPECT_EQ (SequencerState::gateDeviceValue (1), 0);
    EXPECT_EQ (SequencerState::gateDeviceValue (10), 10);
    // The lookup takes the word with a letter O, while the text shown for item 50 starts with a
    // digit zero.
    EXPECT_EQ (SequencerState::swingItemForText ("OFF"), 50);
    EXPECT_EQ (SequencerState::gateItemForText ("80%"), 80);
    EXPECT_FLOAT_EQ (SequencerState::noteLengthForGate (80), 0.8f);
    // Item 1 stands for "RAND", not one percent, so its length is 0.99 and not 0.01.
    EXPECT_FLOAT_EQ (SequencerState::noteLengthForGate (1), 0.99f);
}

TEST (SequenceEditor, EachEditSendsItsMessagesInOrder)
{
    RecordingAppEnvironment env;
    HalvoDeviceImpV010400 halvo (&env);
    auto& editor = halvo.getSequenceEditor();

    editor.setLength (1, 16);
    ASSERT_TRUE (editor.addNote (0, noteAt (60, 3, 1.0f, 3, 2)));
    ASSERT_TRUE (editor.moveNote (0, 0, 62, 4.0f));
    ASSERT_TRUE (editor.removeNote (0, 0));

    // A move is sent as a removal at the old place and then the four messages of a full add: 0x6a
    // names step 3 and pitch 0x3c (60), the rest step 4 and, except in 0x58, pitch 0x3e (62). The
    // 3 and 2 given to noteAt go out again in 0x6e and 0x58, so a move must keep them.
    const std::vector<std::pair<Ints, juce::String>> expected {
        { { 0x6b, 0x01, 0x10 }, "Sequencer Length" },
        { { 0x68, 0x00, 0x03, 0x3c }, "" }, { { 0x6e, 0x00, 0x03, 0x3c, 0x03 }, "" },
        { { 0x69, 0x00, 0x03, 0x3c, 0x7f }, "" }, { { 0x58, 0x00, 0x03, 0x02 }, "" },
        { { 0x6a, 0x00, 0x03, 0x3c }, "" },
        { { 0x68, 0x00, 0x04, 0x3e }, "" }, { { 0x6e, 0x00, 0x04, 0x3e, 0x03 }, "" },
        { { 0x69, 0x00, 0x04, 0x3e, 0x7f }, "" }, { { 0x58, 0x00, 0x04, 0x02 }, "" },
        { { 0x6a, 0x00, 0x04, 0x3e }, "" },
    };
    EXPECT_EQ (bodies (env), expected);
    EXPECT_EQ (dataOf (env.sent[0].message)[5], 0x40);
    EXPECT_TRUE (halvo.getSequencerState().get (0)->notes.empty());
}

TEST (SequenceEditor, RefusedEditsSendNothing)
{
    RecordingAppEnvironment env;
    HalvoDeviceImpV010400 halvo (&env);
    auto& state = halvo.getSequencerState();
    auto& editor = halvo.getSequenceEditor();

    // The setup writes to the state directly, which sends nothing, so the check for an empty list
    // covers just the refused edits. Length 4 makes step 3 the last step.
    state.setLength (0, 4);
    for (int i = 0; i < 8; ++i)
        state.addNote (0, noteAt (60 + i, 2));
    state.addNote (0, noteAt (50, 3));

    EXPECT_FALSE (editor.addNote (0, noteAt (70, 2)));           // ninth note at the step
    EXPECT_FALSE (editor.setNoteState (0, 8, 4));                // a tie out of the last step
    // The nine notes have indices 0 to 8, so 9 names none.
    EXPECT_FALSE (editor.removeNote (0, 9));
    EXPECT_TRUE (env.sent.empty());

    EXPECT_TRUE (editor.setNoteState (0, 0, 4));                 // step 2 has a step after it
    EXPECT_EQ (bodies (env).back().first, (Ints { 0x6e, 0x00, 0x02, 0x3c, 0x04 }));
}

TEST (SequenceEditor, GateAndSwingChoicesSendTheDeviceValues)
{
    RecordingAppEnvironment env;
    MerrowDeviceImpV010800 merrow (&env);
    auto& state = merrow.getSequencerState();
    auto& editor = merrow.getSequenceEditor();
    // The note starts with length 1.0; the 0.4 checked at the end comes from the last gate chosen,
    // 40 / 100.
    state.addNote (3, noteAt (60, 0));

    editor.setGate (3, 1);      // "RAND" goes as 0
    editor.setGate (3, 40);
    editor.setSwing (3, 50);    // "0FF" goes as 0
    editor.setSwing (3, 54);

    const std::vector<std::pair<Ints, juce::String>> expected {
        { { 0x6d, 0x03, 0x00 }, "Sequencer Gate" }, { { 0x6d, 0x03, 0x28 }, "Sequencer Gate" },
        { { 0x6c, 0x03, 0x00 }, "Sequencer Swing" }, { { 0x6c, 0x03, 0x36 }, "Sequencer Swing" },
    };
    // Compared before the Halvo below edits through the same environment, which would add to the
    // list.
    EXPECT_EQ (bodies (env), expected);
    EXPECT_EQ (dataOf (env.sent[0].message)[5], 0x41);

    // On the Merrow the gate resizes the sequence's notes; the Halvo leaves them.
    EXPECT_FLOAT_EQ (state.get (3)->notes[0].length, 0.4f);
    HalvoDeviceImpV010400 halvo (&env);
    halvo.getSequencerState().addNote (3, noteAt (60, 0));
    halvo.getSequenceEditor().setGate (3, 40);
    EXPECT_FLOAT_EQ (halvo.getSequencerState().get (3)->notes[0].length, 1.0f);
}
