/*
 * Tests how whole sequences travel between the program's state and a device, in both directions.
 * The first tests run real device objects against an emulated one on a hub, tick until the device
 * is ready again and compare both sides with expectEqual. The later ones use a scripted family
 * whose answers the test supplies, and poll the stepper directly to check message order,
 * descriptions, timing and retries. In those that go through syncSequence, a manual task runner
 * leaves the polling to the test.
 */
#include <gtest/gtest.h>
#include "SequenceNotes.h"
#include "SequenceComparison.h"
#include "../support/FamilyOnTheDeviceManager.h"
#include "../support/ScriptedFamily.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/threads/SequenceSyncStepper.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "emulation/versioned/EmulatedSequencer.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    using Ints = std::vector<int>;

    /** Eight sequences that differ: lengths, swing, gate, notes with velocities, states and ratchets. */
    EmulatedSequenceModel someSequences()
    {
        EmulatedSequenceModel model;
        // Sequence 0 has length 4 with notes at steps 0 and 2: step 0 gets 40 and 70, the latter
        // at velocity 50, and ratchet 1; step 2 gets 42 and 68, the latter at 52, and ratchet 3.
        // The two pitches of a step never meet, as the first stays at or below 57 and the second
        // at or above 60.
        for (int seq = 0; seq < 8; ++seq)
        {
            model.setLength (seq, 4 + seq);
            model.setSwing (seq, seq % 2 == 0 ? 0 : 62);
            model.setGate (seq, seq == 3 ? 0 : 40);
            for (int step = 0; step < 4 + seq; step += 2)
            {
                model.addNote (seq, step, 40 + seq + step);
                model.addNote (seq, step, 70 - step);
                model.setVelocity (seq, step, 70 - step, 50 + step);
                model.setRatchet (seq, step, 1 + step % 4);
            }
            // The shortest length is 4, so step 0 is never the last one and the tie has a step to
            // run into.
            model.setState (seq, 0, 40 + seq, 4);
        }
        return model;
    }


    template <typename Imp>
    VersionedSequencerImp& sequencerOf (Device& device)
    {
        return *dynamic_cast<VersionedSequencerImp*> (dynamic_cast<VersionedDevice&> (device).getImplementation());
    }
}

//==============================================================================
TEST (SequenceSync, AHalvoReadRebuildsTheDevicesSequencesAndTheWriteRestoresThem)
{
    FamilyOnTheDeviceManager<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo> setup ("HALVO", 400);
    // Set before connecting, since the read that follows the connection fetches the sequences.
    setup.emulated.setSequences (someSequences());
    auto& imp = sequencerOf<HalvoDeviceImpV010400> (*setup.device);
    imp.getSequencerState().addNote (0, noteAt (10, 1));   // a note the device does not have

    ASSERT_TRUE (setup.connectAndSync());
    expectEqual (imp.getSequencerState(), setup.emulated.getSequences());
    // The read replaces the program's notes rather than adding to them, so the extra note is gone.
    EXPECT_EQ (imp.getSequencerState().findNote (0, 10, 1), -1);
    // Gate 40 makes an untied note 0.4 of a step long; the note in state 4 fills its whole step
    // whatever the gate.
    EXPECT_FLOAT_EQ (imp.getSequencerState().get (0)->notes[1].length, 0.4f);   // the gate's length
    EXPECT_FLOAT_EQ (imp.getSequencerState().get (0)->notes[0].length, 1.0f);   // tied into the next step

    // Edits made here reach the device by the write.
    auto& state = imp.getSequencerState();
    state.addNote (5, noteAt (90, 0, 0.5f));
    state.setLength (6, 2);
    state.setGate (7, 1);
    // The device is given a blank model first, so a match afterwards can only come from the write.
    EmulatedSequenceModel scrambled;
    setup.emulated.setSequences (scrambled);

    setup.device->startSendToDevice();
    // Being sent and being ready again are awaited together, so the comparison does not start in
    // the middle of the transfer.
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSentToDevice()
                                               && setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    // The program may be finished while messages are still on their way through the hub, so they
    // are waited for before the device's side is read.
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    expectEqual (state, setup.emulated.getSequences());
}

TEST (SequenceSync, MerrowReadsOneSequenceOnlyWhenReadyAndWritesAllEight)
{
    FamilyOnTheDeviceManager<MerrowDevice, MerrowDeviceImpV010800, EmulatedMerrow> setup ("MERROW", 400);
    setup.emulated.setSequences (someSequences());
    auto& imp = sequencerOf<MerrowDeviceImpV010800> (*setup.device);
    auto& state = imp.getSequencerState();

    // The full read leaves the sequences alone.
    ASSERT_TRUE (setup.connectAndSync());
    EXPECT_TRUE (state.get (2)->notes.empty());

    ASSERT_TRUE (imp.syncSequence (2));
    EXPECT_FALSE (imp.syncSequence (3));   // busy: a second read does not cut into the first
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    EXPECT_TRUE (setup.device->isSyncedFromDevice());
    // Only sequence 2 is compared, as the others have not been read and still differ from the
    // device.
    expectEqual (state, setup.emulated.getSequences(), { 2 });
    EXPECT_TRUE (state.get (3)->notes.empty());

    // Pressing it again reads the same notes once, not twice.
    ASSERT_TRUE (imp.syncSequence (2));
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    // The comparison works on whole note lists, so a note stored twice by the second read would
    // show.
    expectEqual (state, setup.emulated.getSequences(), { 2 });

    setup.emulated.setSequences (EmulatedSequenceModel());
    setup.device->startSendToDevice();
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSentToDevice()
                                               && setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    // All eight are compared here: sequence 2 with the notes just read and the rest as the program
    // holds them.
    expectEqual (state, setup.emulated.getSequences());
}

TEST (SequenceSync, UpdatingOneSequenceWritesOnlyThatOne)
{
    FamilyOnTheDeviceManager<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo> setup ("HALVO", 400);
    // With a length of one step each, the sequences leave the connecting read little to fetch.
    EmulatedSequenceModel shortOnes;
    for (int seq = 0; seq < 8; ++seq)
        shortOnes.setLength (seq, 1);
    shortOnes.addNote (3, 0, 50);
    setup.emulated.setSequences (shortOnes);
    ASSERT_TRUE (setup.connectAndSync());
    auto& imp = sequencerOf<HalvoDeviceImpV010400> (*setup.device);
    auto& state = imp.getSequencerState();

    // A copy taken before the edits, to show later that sequence 3 was left alone.
    const auto before = setup.emulated.getSequences();
    state.addNote (4, noteAt (61, 2));
    state.addNote (3, noteAt (62, 2));     // not written: only sequence index 4 goes
    // The length grows from 1 to 3 so that the note at step 2 lies inside the sequence.
    state.setLength (4, 3);

    ASSERT_TRUE (imp.updateSequence (4));
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSentToDevice()
                                               && setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));
    const auto after = setup.emulated.getSequences();
    expectEqual (state, after, { 4 });
    // The program now has two notes in sequence 3 and the device still one, so a write of the
    // wrong sequence would change this count.
    EXPECT_EQ (after.get (3)->noteCount(), before.get (3)->noteCount());
}

//==============================================================================
TEST (SequenceSync, WriteSendsClearInformationThePauseThenEachStep)
{
    ScriptedFamily<HalvoDevice, HalvoDeviceImpV010400> family;
    auto& state = family.imp->getSequencerState();
    state.setLength (4, 3);
    state.setGate (4, 60);
    state.setSwing (4, 54);
    state.addNote (4, noteAt (60, 1));
    state.addNote (4, noteAt (64, 1, 0.5f));
    // The stepper is built here directly, so the busy state is set by hand; the end of the write
    // must turn it back to ready.
    family.device->setStatus (DeviceStatus::DEVICE_BUSY);

    SequenceSyncStepper::Plan plan;
    plan.readDirection = false;
    plan.sequences = { 4 };
    SequenceReplies replies;
    SequenceSyncStepper stepper (family.env, *family.device, state, replies, family.imp->getAwaitedAnswer(),
                                 SequenceBuilders::of<VersionedSequencerBuilders<HalvoDeviceImpV010400>>(), plan);

    // Each send's time is taken as it is sent, on the clock the stepper is polled on.
    std::vector<double> sentAt;
    // Called for each message sent. The empty result means no answer, and the write has to get
    // through without one.
    family.answer = [&] (const std::vector<int>&)
    {
        sentAt.push_back (family.clockMs);
        return std::vector<int>();
    };
    family.run (stepper, 1000);

    const auto& sent = family.env.sent;
    // One clear, one information message and three steps, as the sequence is three steps long.
    ASSERT_EQ (sent.size(), 5u);
    EXPECT_EQ (dataOf (sent[0].message), (Ints { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x73, 0x04 }));
    // Descriptions count sequences from one while the bytes count from zero, so index 4 reads as
    // 5.
    EXPECT_EQ (sent[0].description, "Clear Seq 5");
    // The last three bytes are length 3, gate 60 and swing 54.
    EXPECT_EQ (dataOf (sent[1].message), (Ints { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x6f, 0x04, 0x03, 0x3c, 0x36 }));
    EXPECT_EQ (sent[1].description, "SeqInfo idx 5");
    ASSERT_EQ (sentAt.size(), 5u);
    EXPECT_EQ (sentAt[2] - sentAt[1], 500.0);   // the pause after a sequence's information, polled every 100 ms
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ (sent[(size_t) t + 2].description, "Get/Set Seq 5 Step " + juce::String (t));

    // The step with two notes: the last added first, levels as velocities, the states.
    const Ints step1 { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x71, 0x04, 0x01, 0x00,
                       0x40, 0x3c, 0, 0, 0, 0, 0, 0,  0x3f, 0x7f, 0, 0, 0, 0, 0, 0,  3, 3, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (dataOf (sent[3].message), step1);
    EXPECT_EQ (family.device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (family.device->isSentToDevice());
}

TEST (SequenceSync, AMerrowSequenceReadAsksOncePerReportedStep)
{
    ScriptedFamily<MerrowDevice, MerrowDeviceImpV010800> family;
    // The data starts after the F0, so index 7 is the command. The sizes pick out the requests:
    // seven header bytes and the command, then the sequence (9) or sequence and step (10).
    family.answer = [&] (const Ints& d) -> Ints
    {
        if (d[7] == 0x6f && d.size() == 9)
            return family.reply ({ 0x6f, d[8], 16, 80, 0 });
        if (d[7] == 0x71 && d.size() == 10)
            return family.reply ({ 0x71, d[8], d[9], 0 });   // an empty step
        return {};
    };
    ManualTaskRunner runner;
    family.imp->setTaskRunner (runner);
    // A read is accepted only from a ready device, so the status has to be set before
    // syncSequence.
    family.device->setStatus (DeviceStatus::DEVICE_READY);
    ASSERT_TRUE (family.imp->syncSequence (2));

    auto& task = *family.imp->getSyncThread();
    // The manual runner does not drive the task, so the test polls the stepper that syncSequence
    // created.
    family.run (dynamic_cast<VersionedStepper&> (task.getStepper()));
    task.stop();

    const auto& sent = family.env.sent;
    // One information request and then one request for each of the 16 reported steps.
    ASSERT_EQ (sent.size(), 17u);
    EXPECT_EQ (sent[0].description, "SeqInfo Request idx 3");
    EXPECT_EQ (dataOf (sent[0].message), (Ints { 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x6f, 0x02 }));
    // The description counts steps from one, while the last data byte counts from zero.
    for (int t = 0; t < 16; ++t)
    {
        EXPECT_EQ (sent[(size_t) t + 1].description, "Get/Set By Id, Notes Seq 3 step " + juce::String (t + 1));
        EXPECT_EQ (dataOf (sent[(size_t) t + 1].message).back(), t);
    }
    EXPECT_EQ (family.device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (family.device->isSyncedFromDevice());
}

TEST (SequenceSync, AnUnansweredReadFailsAndKeepsTheNotes)
{
    // The device never answers the information request: three tries, then the read ends with the
    // synced flag cleared, and the sequence keeps the notes it had (it is not emptied).
    ScriptedFamily<MerrowDevice, MerrowDeviceImpV010800> family;
    family.imp->getSequencerState().addNote (1, noteAt (60, 0));
    ManualTaskRunner runner;
    family.imp->setTaskRunner (runner);
    family.device->setStatus (DeviceStatus::DEVICE_READY);
    // Set beforehand, so that finding it cleared at the end is the work of the failed read.
    family.device->setSyncedFromDevice (true);
    ASSERT_TRUE (family.imp->syncSequence (1));

    auto& task = *family.imp->getSyncThread();
    family.run (dynamic_cast<VersionedStepper&> (task.getStepper()), 100, true);
    task.stop();

    // The first request and two repeats; no step is asked for, as the length never became known.
    EXPECT_EQ (family.env.sent.size(), 3u);
    EXPECT_FALSE (family.device->isSyncedFromDevice());
    EXPECT_EQ (family.device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (family.imp->getSequencerState().get (1)->notes.size(), 1u);
}

TEST (SequenceSync, AWaitingRequestIsSentAgainFromTheThresholdPoll)
{
    // The flag only tells the two cases apart in a failure message. What changes is the threshold;
    // the device built below is the same for both.
    struct Case { bool halvo; int firstResendPoll; };
    for (auto c : { Case { true, 5 }, Case { false, 6 } })
    {
        ScriptedFamily<HalvoDevice, HalvoDeviceImpV010400> family;
        family.device->setStatus (DeviceStatus::DEVICE_BUSY);
        SequenceSyncStepper::Plan plan;
        plan.resendAfter = c.firstResendPoll;
        SequenceReplies replies;
        SequenceSyncStepper stepper (family.env, *family.device, family.imp->getSequencerState(), replies,
                                     family.imp->getAwaitedAnswer(), SequenceBuilders::of<VersionedSequencerBuilders<HalvoDeviceImpV010400>>(), plan);

        // With threshold 5 there are seven polls: poll 1 sends the request, polls 2 to 5 only
        // wait, and polls 6 and 7 each send it again. The second repeat shows that waiting does
        // not start over after a resend.
        family.run (stepper, c.firstResendPoll + 2);   // the request in poll 1, then polls waiting
        juce::StringArray descriptions;
        for (auto& s : family.env.sent)
            descriptions.add (s.description);
        // Waiting polls 2 .. n+2: the counter reaches the threshold at the (threshold)th waiting poll.
        EXPECT_EQ (descriptions, juce::StringArray ({ "SeqInfo Request idx 1", "Resend Request", "Resend Request" })) << c.halvo;
    }
}
