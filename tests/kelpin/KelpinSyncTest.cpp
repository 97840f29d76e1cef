/*
 * Runs the exchange between editor and keyboard against an emulated device and checks both the
 * messages sent and the state left on each side. Most tests let the device manager connect and
 * tick until a status or flag appears, then compare the received message bodies or the stored
 * values. A read asks for the bootloader status, the settings, the sequence infos and finally the
 * steps those infos call for. Failure cases make the emulated device silent, incomplete or too
 * short in its answers. The cancel test needs no manager and polls the tasks by hand.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinParameterDescriptors.h"
#include "devices/kelpin/KelpinSyncStepper.h"

using namespace Lumenstation;
using namespace KelpinTest;

namespace
{
    using Bodies = std::vector<std::vector<uint8_t>>;

    std::vector<uint8_t> body (std::vector<uint8_t> tail)
    {
        // With these five bytes in front, the command sits at index 5, which indexOfFirst relies
        // on, and the result can be compared directly with what received() returns.
        tail.insert (tail.begin(), { 0x00, 0x20, 0x32, 0x7f, 0x42 });
        return tail;
    }

    /** A sequence of the emulated device with one note in each of its first steps. */
    EmulatedKelpin::Sequence deviceSequence (uint8_t length, uint8_t gate, uint8_t swing)
    {
        EmulatedKelpin::Sequence s;
        s.length = length;
        s.gate = gate;
        s.swing = swing;
        for (int step = 0; step < length; ++step)
        {
            auto& st = s.steps[(size_t) step];
            // The ratchet cycles through 1 to 4 and the other values change with the step, so
            // mixed-up steps are noticed. Step 2, for example, gets ratchet 3, note 42 and
            // velocity 98.
            st.ratchet = (uint8_t) (1 + step % 4);
            st.notes[0] = (uint8_t) (40 + step);
            st.velocities[0] = (uint8_t) (100 - step);
            st.attributes[0] = 3;
        }
        return s;
    }

    size_t indexOfFirst (const Bodies& bodies, uint8_t command)
    {
        // Bodies too short to hold a command are skipped before index 5 is read. When nothing
        // matches the result is bodies.size(), which callers use to check that a command was not
        // sent.
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].size() > 5 && bodies[i][5] == command)
                return i;
        return bodies.size();
    }
}

TEST (KelpinSync, ReadingTheDeviceAsksForEverythingInOrder)
{
    KelpinOnTheDeviceManager m;
    // Only sequences 0 and 4 have steps, so the step requests must follow the lengths answered:
    // three for one, two for the other and none for the rest.
    m.emulated.setSequence (0, deviceSequence (3, 75, 60));
    m.emulated.setSequence (4, deviceSequence (2, 25, 50));
    ASSERT_TRUE (m.connectAndSync());

    const auto all = m.received();
    // Whatever was sent before the first 0x74 belongs to connecting and is left out of the
    // comparison.
    const auto first = indexOfFirst (all, 0x74);
    ASSERT_LT (first, all.size());

    Bodies expected { body ({ 0x74 }) };
    for (int command : kelpinSettingsSyncOrder())
        expected.push_back (body ({ (uint8_t) command }));
    for (uint8_t seq = 0; seq < 8; ++seq)
        expected.push_back (body ({ 0x6f, seq }));
    for (uint8_t step = 0; step < 3; ++step)
        expected.push_back (body ({ 0x71, 0, step }));
    for (uint8_t step = 0; step < 2; ++step)
        expected.push_back (body ({ 0x71, 4, step }));
    // The range runs to the last message, so a repeated or extra request fails as well as a
    // missing one.
    EXPECT_EQ (Bodies (all.begin() + (long) first, all.end()), expected);

    auto& imp = m.imp();
    for (int command : kelpinSettingsSyncOrder())
        EXPECT_EQ (imp.getSettings().getParameterValue (command), m.emulated.getSetting ((uint8_t) command)) << command;

    const auto& seq = imp.getSequences()[0];
    EXPECT_EQ (seq.length, 3);
    EXPECT_EQ (seq.gate, 75);
    EXPECT_EQ (seq.swing, 60);
    ASSERT_EQ (seq.notes.size(), 3u);
    // Step 2 holds note 42, which lands on row 127 - 42 = 85. Its ratchet is 1 + 2 % 4 = 3, and
    // its length is the gate of 75 divided by 100.
    EXPECT_EQ (seq.notes[2].row, 127 - 42);
    EXPECT_EQ (seq.notes[2].stepValue, 3);
    EXPECT_FLOAT_EQ (seq.notes[2].length, 0.75f);
    EXPECT_EQ (imp.getSequences()[4].notes.size(), 2u);
    EXPECT_EQ (m.device->getBootloaderState(), 2);
}

TEST (KelpinSync, WritingLeavesTheDeviceEqualToTheEditor)
{
    KelpinOnTheDeviceManager m;
    ASSERT_TRUE (m.connectAndSync());

    auto& imp = m.imp();
    imp.getSettings().updateParameter (0x16, 11);
    imp.getSettings().updateParameter (0x57, 5);
    auto& seqs = imp.getSequences();
    seqs[2].length = 4;
    seqs[2].gate = 50;
    seqs[2].swing = 70;
    // Three notes share step 1, filling several slots of one record with different rows,
    // velocities and states. They have the same step value because the device keeps a single
    // ratchet per step.
    for (int i = 0; i < 3; ++i)
    {
        KelpinSequences::Note n;
        n.row = 60 + i;
        n.start = 1.0f;
        n.level = (float) (90 + i) / 127.0f;
        n.state = 2 + i;
        n.stepValue = 4;
        seqs.addNote (2, n);
    }
    // Setting the device directly to 99 makes it differ from the editor, so a setting that is not
    // written shows up in the comparison.
    for (int command : kelpinSettingsSyncOrder())
        m.emulated.setSetting ((uint8_t) command, 99);
    // The editor has nothing in this sequence, so sending must also wipe what the device holds
    // there.
    m.emulated.setSequence (7, deviceSequence (5, 10, 55));

    m.device->startSendToDevice();
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->isSentToDevice()
                                            && m.device->getStatus() == DeviceStatus::DEVICE_READY; }, 200));

    for (int command : kelpinSettingsSyncOrder())
        EXPECT_EQ (m.emulated.getSetting ((uint8_t) command), imp.getSettings().getParameterValue (command)) << command;

    for (int s = 0; s < 8; ++s)
    {
        const auto device = m.emulated.getSequence (s);
        EXPECT_EQ (device.length, seqs[s].length) << s;
        EXPECT_EQ (device.gate, seqs[s].gate) << s;
        EXPECT_EQ (device.swing, seqs[s].swing) << s;
        for (int step = 0; step < 64; ++step)
        {
            // The first two bytes tell fillStepRecord which sequence and step to fill in.
            // Afterwards the record holds eight notes, eight velocities and eight attributes from
            // index 0, so it has to be set up afresh for each step.
            juce::uint8 record[25] { (juce::uint8) s, (juce::uint8) step };
            imp.fillStepRecord (record);
            const auto& st = device.steps[(size_t) step];
            for (int slot = 0; slot < 8; ++slot)
            {
                EXPECT_EQ (st.notes[(size_t) slot], record[slot]) << s << "/" << step;
                EXPECT_EQ (st.velocities[(size_t) slot], record[8 + slot]) << s << "/" << step;
                EXPECT_EQ (st.attributes[(size_t) slot], record[16 + slot]) << s << "/" << step;
            }
        }
    }
    EXPECT_EQ (m.emulated.getSequence (2).steps[1].ratchet, 4);
}

TEST (KelpinSync, OneImportedSequenceIsWrittenAlone)
{
    KelpinOnTheDeviceManager m;
    ASSERT_TRUE (m.connectAndSync());

    auto& seqs = m.imp().getSequences();
    seqs[2].length = 3;
    seqs[2].gate = 25;
    seqs[2].swing = 65;
    // Remembers how many messages came before, so that only those caused by updateSequence are
    // examined.
    const auto from = m.emulated.getReceivedMessages().size();

    m.imp().updateSequence (2);
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->isSentToDevice()
                                            && m.device->getStatus() == DeviceStatus::DEVICE_READY; }));

    const auto sent = m.received (from);
    ASSERT_EQ (sent.size(), 5u);
    EXPECT_EQ (sent[0], body ({ 0x73, 0x02, 0x00 }));
    // With the three values length, gate and swing after the sequence number, 0x6f writes; with
    // the number alone, as in the reading test, it asks.
    EXPECT_EQ (sent[1], body ({ 0x6f, 0x02, 3, 25, 65 }));
    for (uint8_t step = 0; step < 3; ++step)
    {
        // 33 bytes are the five of the header, then command, sequence and step, then the 25 of the
        // step record. The size is asserted first because the next check reads eight bytes.
        ASSERT_EQ (sent[2 + step].size(), 33u);
        EXPECT_EQ (std::vector<uint8_t> (sent[2 + step].begin(), sent[2 + step].begin() + 8),
                   body ({ 0x71, 0x02, step }));
    }
}

TEST (KelpinSync, DeviceInItsBootloaderOrSilent)
{
    {
        KelpinOnTheDeviceManager m;
        m.emulated.setBootloaderModeInPlace (true);
        // The bootloader status is passed through on the way to DEVICE_READY, so it is looked up
        // in the trail rather than in the current status.
        ASSERT_TRUE (m.tickUntil ([&m] { return m.device->sawStatus (DeviceStatus::DEVICE_IN_BOOTLOADER_MODE)
                                                && m.device->getStatus() == DeviceStatus::DEVICE_READY; }));
        EXPECT_EQ (m.device->getBootloaderState(), 1);
        EXPECT_FALSE (m.device->isSyncedFromDevice());
        const auto all = m.received();
        EXPECT_EQ (indexOfFirst (all, 0x16), all.size());   // no setting was asked for
    }
    {
        KelpinOnTheDeviceManager m;
        ASSERT_TRUE (m.connectAndSync());
        // Without this, a status recorded while connecting could satisfy the wait below.
        m.device->clearTrail();
        m.emulated.setSilent (true);
        m.device->startSyncFromDevice();
        ASSERT_TRUE (m.tickUntil ([&m] { return m.device->sawStatus (DeviceStatus::DEVICE_NOT_RESPONDING); }, 120));
        const auto all = m.received();
        // The last three messages are all the same status query: it is tried three times, and
        // nothing else is asked after that.
        EXPECT_EQ (std::count (all.end() - 3, all.end(), body ({ 0x74 })), 3);
    }
}

TEST (KelpinSync, UnansweredSequenceInfoIsAFailure)
{
    KelpinOnTheDeviceManager m;
    m.emulated.setSequenceInfoUnanswered (true);
    // The status returns to DEVICE_READY even though the sync failed, so the test also waits for
    // the sync to finish and then asks it for the outcome. The null check must come before
    // isFinished().
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->sawStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE)
                                            && m.device->getStatus() == DeviceStatus::DEVICE_READY
                                            && m.imp().getRunningSync() != nullptr
                                            && m.imp().getRunningSync()->isFinished(); }, 150));
    EXPECT_FALSE (m.device->isSyncedFromDevice());
    EXPECT_TRUE (m.imp().getRunningSync()->failed());
    const auto all = m.received();
    // The first sequence info is asked for three times, and then the sync stops without requesting
    // a single step.
    EXPECT_EQ (std::count (all.begin(), all.end(), body ({ 0x6f, 0x00 })), 3);
    EXPECT_EQ (indexOfFirst (all, 0x71), all.size());
}

TEST (KelpinSync, CancelClearsTheFlagAndReportsIt)
{
    KelpinOnASender k;
    k.device.setStatus (DeviceStatus::DEVICE_READY);
    k.device.startSyncFromDevice();
    // One poll lets the read get under way before it is cancelled; the send further down is
    // cancelled without having been polled.
    k.runner.pollAll();
    k.runner.cancelAll();
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::OPERATION_CANCELLED);
    EXPECT_FALSE (k.device.isSyncedFromDevice());

    k.device.setStatus (DeviceStatus::DEVICE_READY);
    // The flag is raised by hand first, otherwise the final check would hold even if nothing
    // cleared it.
    k.device.setSentToDevice (true);
    k.device.startSendToDevice();
    k.runner.cancelAll();
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::OPERATION_CANCELLED);
    EXPECT_FALSE (k.device.isSentToDevice());
}

TEST (KelpinSync, ShortAnswersAreNotTakenForValues)
{
    KelpinOnTheDeviceManager m;
    ASSERT_TRUE (m.connectAndSync());
    // The device is given a different value below, 7, or 8 if this is already 7, so that wrongly
    // accepting a shortened answer would be visible.
    const int before = m.imp().getSettings().getParameterValue (0x16);

    // Every answer loses its last byte: the bootloader status never arrives whole, so the
    // keyboard counts as not responding, and no shortened answer is taken for a value.
    m.emulated.setSetting (0x16, before == 7 ? 8 : 7);
    // This must come after connectAndSync(), which needs complete answers to succeed.
    m.emulated.setAnswerLengthError (-1);
    m.device->clearTrail();
    m.device->startSyncFromDevice();
    ASSERT_TRUE (m.tickUntil ([&m] { return m.device->sawStatus (DeviceStatus::DEVICE_NOT_RESPONDING); }, 120));
    EXPECT_EQ (m.imp().getSettings().getParameterValue (0x16), before);
    EXPECT_FALSE (m.device->isSyncedFromDevice());
    EXPECT_FALSE (m.device->sawStatus (DeviceStatus::DEVICE_IN_BOOTLOADER_MODE));
}
