/*
 * Tests the sequencer's SysEx messages from three sides: the exact bytes the builders produce, how
 * an emulated Halvo reacts to them, and how step data is packed into slots and parsed again.
 * SequencerLink joins the emulated device to a hub; a test sends through it, takes the collected
 * answers or looks into the device's sequences. Sending and taking both wait for the hub to
 * finish, so a check does not run ahead of the messages before it.
 */
#include <gtest/gtest.h>
#include "../support/VersionedTestSupport.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/protocol/SequenceStepData.h"
#include "emulation/EmulatedMidiHub.h"
#include "support/HubWaits.h"
#include "emulation/versioned/EmulatedSequencer.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    using Ints = std::vector<int>;
    using Halvo = HalvoDeviceImpV010400;
    using Merrow = MerrowDeviceImpV010800;

    // Wraps a body in the common header and the closing F7. The family byte is 0x40 for Halvo and
    // 0x41 for Merrow, and the body begins with the command.
    Ints framed (int family, Ints body)
    {
        Ints bytes { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, family, 0x7f };
        bytes.insert (bytes.end(), body.begin(), body.end());
        bytes.push_back (0xf7);
        return bytes;
    }

    /** An emulated Halvo on a hub with both ports open; collects what it answers. */
    struct SequencerLink : juce::MidiInputCallback
    {
        // The device reference is bound from the hub's addDevice, so hub has to stay declared
        // ahead of device.
        SequencerLink() : device (static_cast<EmulatedSequencer&> (hub.addDevice (std::make_unique<EmulatedHalvo>())))
        {
            in = hub.openInput (device.getPortIdentifier(), this);
            out = hub.openOutput (device.getPortIdentifier());
            in->start();
        }

        // The input is stopped first because the lock and the answers are declared after it and so
        // are destroyed before it; a callback arriving in between would touch dead members.
        ~SequencerLink() override { in->stop(); }

        void send (const juce::MidiMessage& m)
        {
            out->sendMessageNow (m);
            EXPECT_TRUE (LumenTest::hubDone (hub));
        }

        // Hands over what has arrived since the last call and empties the store, so each call sees
        // just the newer answers.
        std::vector<Ints> take()
        {
            EXPECT_TRUE (LumenTest::hubDone (hub));
            const juce::ScopedLock sl (lock);
            auto copy = answers;
            answers.clear();
            return copy;
        }

        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
        {
            const juce::ScopedLock sl (lock);
            // getSysExData leaves out the F0, so the seven header bytes take indexes 0 to 6 and
            // the command sits at 7. The size check makes that index valid.
            if (m.isSysEx() && m.getSysExDataSize() > 7 && m.getSysExData()[7] != 0x70) // the tempo report is not asked for
                answers.push_back (bytesOf (m));
        }

        // The sequences are kept in a member so that the returned reference stays valid, but only
        // until the next call of step replaces them.
        const EmulatedSequenceModel::Step& step (int seq, int s) { model = device.getSequences(); return model.get (seq)->steps[(size_t) s]; }

        EmulatedMidiHub hub;
        EmulatedSequencer& device;
        std::unique_ptr<MidiPortLayer::InputPort> in;
        std::unique_ptr<MidiPortLayer::OutputPort> out;
        juce::CriticalSection lock;
        std::vector<Ints> answers;
        EmulatedSequenceModel model;
    };

    using Note = EmulatedSequenceModel::Note;
}

TEST (SequenceMessages, BytesOfEveryBuilder)
{
    // Three blocks of eight slots: notes, velocities, states. Slot 0 here is note 0x40 with
    // velocity 0x3f and state 3.
    const juce::uint8 stepData[24] { 0x40, 0x3c, 0, 0, 0, 0, 0, 0, 0x3f, 0x7f, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0 };
    Ints stepReply { 0x71, 0x02, 0x05, 0x02 };
    stepReply.insert (stepReply.end(), std::begin (stepData), std::end (stepData));

    // The builders' argument order is not the wire order. Length takes the value and then the
    // sequence but sends 01 10, and note add takes note, step, sequence but sends sequence, step,
    // note. With the last argument true, an information or step request keeps its address and
    // drops the data.
    const struct { juce::MidiMessage message; Ints expected; } rows[] {
        { Halvo::buildSequencerLength (16, 1, false),            framed (0x40, { 0x6b, 0x01, 0x10 }) },
        { Merrow::buildSeqNoteAdd (60, 3, 0, false),             framed (0x41, { 0x68, 0x00, 0x03, 0x3c }) },
        { Merrow::buildSeqNoteAttribute (0, 3, 60, 4, false),    framed (0x41, { 0x6e, 0x00, 0x03, 0x3c, 0x04 }) },
        { Merrow::buildSeqNoteVelocity (60, 3, 100, 0, false),   framed (0x41, { 0x69, 0x00, 0x03, 0x3c, 0x64 }) },
        { Merrow::buildSeqStepRatchet (0, 3, 2, false),          framed (0x41, { 0x58, 0x00, 0x03, 0x02 }) },
        { Halvo::buildSeqNoteDelete (3, 6, 60, false),           framed (0x40, { 0x6a, 0x06, 0x03, 0x3c }) },
        { Halvo::buildSequencerSwing (54, 7, false),             framed (0x40, { 0x6c, 0x07, 0x36 }) },
        { Halvo::buildSequencerGate (0, 2, false),               framed (0x40, { 0x6d, 0x02, 0x00 }) },
        { Halvo::buildSeqInfo (4, 0, 0, 0, true),                framed (0x40, { 0x6f, 0x04 }) },
        { Halvo::buildSeqInfo (4, 16, 80, 0, false),             framed (0x40, { 0x6f, 0x04, 0x10, 0x50, 0x00 }) },
        { Halvo::buildSeqStepData (4, 12, 0, nullptr, 0, true),  framed (0x40, { 0x71, 0x04, 0x0c }) },
        { Halvo::buildSeqStepData (2, 5, 2, stepData, 24, false), framed (0x40, stepReply) },
        { Merrow::buildClearSeq (3, false),                      framed (0x41, { 0x73, 0x03 }) },
        // The bare forms carry the command alone.
        { Halvo::buildSeqStepRatchet (1, 2, 3, true),            framed (0x40, { 0x58 }) },
        { Merrow::buildSequencerLength (16, 1, true),            framed (0x41, { 0x6b }) },
    };

    for (size_t i = 0; i < std::size (rows); ++i)
        EXPECT_EQ (bytesOf (rows[i].message), rows[i].expected) << "row " << i;

    // More data than a step message carries is cut to what fits; no byte leaves with its top bit.
    std::vector<juce::uint8> tooMuch (400, 0xff);
    // The expected size is 8 bytes up to and including 7F, then command, sequence, step and
    // ratchet, 253 data bytes and the F7. The 0xff input leaves as 0x7f.
    const auto longest = bytesOf (Halvo::buildSeqStepData (0, 0, 0, tooMuch.data(), tooMuch.size(), false));
    EXPECT_EQ (longest.size(), 8u + 4 + 253 + 1);
    EXPECT_EQ (longest[longest.size() - 2], 0x7f);
}

TEST (SequenceMessages, EmulatedDeviceTakesNoteEditsAndAnswersReads)
{
    SequencerLink link;

    // A note added as the grid sends it: 68, 6E, 69, 58.
    for (auto& m : { Halvo::buildSeqNoteAdd (60, 3, 1, false), Halvo::buildSeqNoteAttribute (1, 3, 60, 2, false),
                     Halvo::buildSeqNoteVelocity (60, 3, 90, 1, false), Halvo::buildSeqStepRatchet (1, 3, 2, false),
                     Halvo::buildSeqNoteAdd (64, 3, 1, false), Halvo::buildSequencerLength (12, 1, false),
                     Halvo::buildSequencerSwing (58, 1, false), Halvo::buildSequencerGate (40, 1, false) })
        link.send (m);
    EXPECT_TRUE (link.take().empty()) << "edits are not answered";

    link.send (Halvo::buildSeqInfo (1, 0, 0, 0, true));
    link.send (Halvo::buildSeqStepData (1, 3, 0, nullptr, 0, true));
    link.send (Halvo::buildSeqStepData (1, 4, 0, nullptr, 0, true));
    const auto answers = link.take();
    ASSERT_EQ (answers.size(), 3u);
    // After the sequence number the information carries length, gate and swing, in that order.
    EXPECT_EQ (answers[0], framed (0x40, { 0x6f, 0x01, 12, 40, 58 }));
    // Note 64 got no attribute or velocity message, so it shows what a plain add gives: velocity
    // 127 and state 3. The ratchet 2 belongs to the step and comes ahead of the slots.
    EXPECT_EQ (answers[1], framed (0x40, { 0x71, 0x01, 0x03, 0x02, 60, 64, 0, 0, 0, 0, 0, 0, 90, 127, 0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0 }));
    // An empty step is answered too, with all 24 slot bytes zero.
    EXPECT_EQ (answers[2], framed (0x40, { 0x71, 0x01, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    // A delete takes the note out; a message of the wrong size changes nothing.
    link.send (Halvo::buildSeqNoteDelete (3, 1, 64, false));
    // A note add that stops after the step: ten bytes, with the note number missing.
    link.send (juce::MidiMessage::createSysExMessage (std::vector<juce::uint8> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x68, 0x01, 0x03 }.data(), 10));
    EXPECT_EQ (link.step (1, 3).notes, (std::vector<Note> { { 60, 90, 2 } }));
}

TEST (SequenceMessages, EmulatedDeviceRefusesWhatTheDeviceCannotHold)
{
    SequencerLink link;
    // Fetches the sequences anew on each call, so it counts what the device holds at that moment.
    auto noteCount = [&link] (int seq) { return link.device.getSequences().get (seq)->noteCount(); };

    // A ninth note at one step.
    for (int n = 0; n < 9; ++n)
        link.send (Halvo::buildSeqNoteAdd ((juce::uint8) (40 + n), 0, 0, false));
    EXPECT_EQ (link.step (0, 0).notes.size(), 8u);

    // The 513th note of a sequence: 64 steps of eight notes fill it.
    EmulatedSequenceModel full;
    for (int s = 0; s < EmulatedSequenceModel::maxLength; ++s)
        for (int n = 0; n < 8; ++n)
            ASSERT_TRUE (full.addNote (2, s, 20 + n));
    // Taking one note out leaves 511 and one free slot, at step 10.
    full.removeNote (2, 10, 20);
    link.device.setSequences (full);
    // Step 11 already has eight notes and refuses the add; step 10 has seven, takes it and brings
    // the total to 512.
    link.send (Halvo::buildSeqNoteAdd (90, 11, 2, false));
    link.send (Halvo::buildSeqNoteAdd (90, 10, 2, false));
    EXPECT_EQ (noteCount (2), 512);
    // An added note goes to the end of its step, so it is found at the back.
    EXPECT_EQ (link.step (2, 10).notes.back().note, 90);
    EXPECT_EQ (link.step (2, 11).notes.size(), 8u);

    // A tie out of the last step (length 16: step 15) is refused, one step earlier it is taken.
    link.send (Halvo::buildSeqNoteAdd (60, 15, 3, false));
    link.send (Halvo::buildSeqNoteAdd (60, 14, 3, false));
    link.send (Halvo::buildSeqNoteAttribute (3, 15, 60, 4, false));
    link.send (Halvo::buildSeqNoteAttribute (3, 14, 60, 5, false));
    // The refused attribute leaves the note in state 3, the one it was added with.
    EXPECT_EQ (link.step (3, 15).notes[0].state, 3);
    EXPECT_EQ (link.step (3, 14).notes[0].state, 5);
}

TEST (SequenceMessages, EmulatedDeviceWritesClearsAndResetsSequences)
{
    SequencerLink link;
    link.send (Halvo::buildSeqNoteAdd (50, 0, 5, false));
    link.send (Halvo::buildSeqNoteAdd (51, 1, 5, false));

    // A written sequence: 73 empties it, 6F sets its properties, 71 replaces the step; empty slots
    // (state 0) stay empty.
    const juce::uint8 data[24] { 64, 60, 70, 0, 0, 0, 0, 0, 0x3f, 0x7f, 0x10, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0 };
    // The clear has to come first: the messages after it write only step 1, so without it note 50
    // would remain at step 0.
    link.send (Halvo::buildClearSeq (5, false));
    link.send (Halvo::buildSeqInfo (5, 8, 0, 66, false));
    link.send (Halvo::buildSeqStepData (5, 1, 3, data, 24, false));

    auto model = link.device.getSequences();
    auto& seq = *model.get (5);
    EXPECT_EQ (seq.length, 8);
    EXPECT_EQ (seq.gate, 0);
    EXPECT_EQ (seq.swing, 66);
    EXPECT_TRUE (seq.steps[0].notes.empty());
    EXPECT_EQ (seq.steps[1].ratchet, 3);
    EXPECT_EQ (seq.steps[1].notes, (std::vector<Note> { { 64, 0x3f, 3 }, { 60, 0x7f, 4 } }));

    // A step message too short for its 24 bytes, or for a sequence beyond 7, changes nothing.
    link.send (Halvo::buildSeqStepData (5, 1, 0, data, 20, false));
    link.send (Halvo::buildSeqStepData (8, 1, 0, data, 24, false));
    EXPECT_EQ (link.device.getSequences().get (5)->steps[1].notes.size(), 2u);

    // The restore keeps the sequences, the factory reset erases them.
    link.send (Halvo::buildRestoreSettings (false));
    EXPECT_EQ (link.device.getSequences().get (5)->noteCount(), 2);
    link.send (Halvo::buildFactoryReset (false));
    EXPECT_EQ (link.device.getSequences().get (5)->noteCount(), 0);
    // The reset also returns the length from 8 to 16.
    EXPECT_EQ (link.device.getSequences().get (5)->length, 16);
}

TEST (SequenceMessages, StepDataBothWays)
{
    // Notes 60 and 64 (levels 1.0 and 0.5, state 3, ratchet 2), the last added first.
    SequenceStepData step { 2, 5, 2, { { 64, 63, 3 }, { 60, 127, 3 } } };
    // The slots are filled from the back of the note list: 60 was added last and takes slot 0, as
    // its level of 127 in the first velocity byte shows.
    const auto slots = step.slotBytesOf();
    EXPECT_EQ (bytesOf (Halvo::buildSeqStepData (2, 5, 2, slots.data(), slots.size(), false)),
               framed (0x40, { 0x71, 0x02, 0x05, 0x02, 0x40, 0x3c, 0, 0, 0, 0, 0, 0, 0x3f, 0x7f, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0 }));

    // A full reply reads back as written; empty slots (state 0) are no notes.
    const auto reply = bytesOf (Halvo::buildSeqStepData (2, 5, 2, slots.data(), slots.size(), false));
    // Drops the F0, the seven header bytes and the command, nine in all, and the closing F7, so
    // that parse starts at the sequence number.
    std::vector<juce::uint8> after (reply.begin() + 9, reply.end() - 1);
    auto parsed = SequenceStepData::parse (after.data(), (int) after.size());
    ASSERT_TRUE (parsed.has_value());
    EXPECT_EQ (std::tie (parsed->seq, parsed->step, parsed->ratchet), std::make_tuple (2, 5, 2));
    EXPECT_EQ (parsed->notes, step.notes);

    // Short replies: the slot count comes from the bytes that are there, never the terminator.
    const struct { std::vector<juce::uint8> bytes; std::vector<SequenceStepData::Note> notes; bool valid; } rows[] {
        { { 1, 2, 0, 60, 100, 3 },              { { 60, 100, 3 } }, true },
        { { 1, 2, 0, 60, 61, 100, 90, 3, 2 },   { { 60, 100, 3 }, { 61, 90, 2 } }, true },
        { { 1, 2, 0, 60, 100 },                 {}, true },
        { { 1, 2, 0 },                          {}, false },
    };
    for (auto& row : rows)
    {
        auto p = SequenceStepData::parse (row.bytes.data(), (int) row.bytes.size());
        ASSERT_EQ (p.has_value(), row.valid) << row.bytes.size();
        if (p)
        {
            EXPECT_EQ (p->notes, row.notes) << row.bytes.size();
        }
    }
}
