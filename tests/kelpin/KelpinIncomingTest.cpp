/*
 * Feeds hand-built SysEx messages to a Kelpin and checks what they leave in the device status, the
 * stored settings and the eight sequences. A KelpinOnASender takes each message through receive,
 * and its sender keeps the versions reported and the messages sent. Several tests look at that
 * list too, since a change reported by the device must not be echoed to it. The last two send a
 * filled step record back through the parser, and feed in random data before checking the limits.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinSyncStepper.h"
#include <random>

using namespace Lumenstation;
using namespace KelpinTest;

namespace
{
    /** A step-record answer of n slots: seq, step, ratchet, notes, velocities, attributes. */
    juce::MidiMessage record (int seq, int step, int ratchet, std::vector<int> notes, std::vector<int> velocities,
                              std::vector<int> attributes)
    {
        // The slots are stored part by part, not note by note: with eight slots the notes start at
        // tail index 4, the velocities at 12 and the attributes at 20.
        std::vector<int> tail { 0x71, seq, step, ratchet };
        for (auto* part : { &notes, &velocities, &attributes })
            tail.insert (tail.end(), part->begin(), part->end());
        return kelpin (tail);
    }

    using Notes = std::vector<KelpinSequences::Note>;
}

TEST (KelpinIncoming, VersionsAndTheHeaderCheck)
{
    KelpinOnASender k;
    // After the five header bytes and command 0x00 come two versions of three bytes, highest
    // first: 01 00 00 gives 0x10000 and 01 01 00 gives 0x10100.
    k.receive (sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x42, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00 }));
    ASSERT_EQ (k.sender.versions.size(), 1u);
    EXPECT_EQ (k.sender.versions[0], std::make_pair (0x10000, 0x10100));

    // Byte 3 is not compared; another maker is ignored.
    k.device.setStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    // The 0x74 answer has to be awaited here; otherwise the status would stay put for a reason
    // unrelated to the header bytes under test.
    k.imp().getAwaitedAnswer().expect (KelpinSyncStepper::modeAnswerKey);
    k.receive (sysEx ({ 0x00, 0x20, 0x33, 0x7f, 0x42, 0x74, 0x00 }));
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    k.receive (sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x42, 0x74, 0x00 }));
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::DEVICE_BUSY);
}

TEST (KelpinIncoming, StatusHandOvers)
{
    // A waiting request (5, 6) is released by its own answer alone.
    const int mode = KelpinSyncStepper::modeAnswerKey;
    // before and after are raw status values, awaited is the key handed to expect, and tail holds
    // the command with its data. An empty tail stands for command 0x10 without a value.
    struct Case { const char* name; int before; int awaited; std::vector<int> tail; int after; };
    const Case cases[] = {
        { "74 while waiting for a sync answer", 6, mode, { 0x74, 0x00 }, 4 },
        { "74 while another answer is awaited", 6, 0x16, { 0x74, 0x00 }, 6 },
        { "74 while waiting for the bootloader status", 8, -1, { 0x74, 0x01 }, 7 },
        { "74 while busy only stores", 4, mode, { 0x74, 0x00 }, 4 },
        { "block acknowledged", 12, -1, { 0x02, 0x01 }, 10 },
        { "first block acknowledged", 11, -1, { 0x01, 0x01 }, 10 },
        { "72 acknowledges too", 12, -1, { 0x72, 0x00 }, 10 },
        { "a message without a value answers nothing", 5, 0x10, {}, 5 },
        { "setting answer releases the sync", 6, 0x16, { 0x16, 0x05 }, 4 },
        { "another setting's value leaves it waiting", 6, 0x07, { 0x16, 0x05 }, 6 },
        { "sequence info releases the sync", 6, KelpinSyncStepper::infoAnswerKey (1), { 0x6f, 0x01, 0x10, 0x4b, 0x32 }, 4 },
        { "another sequence's info leaves it waiting", 6, KelpinSyncStepper::infoAnswerKey (2), { 0x6f, 0x01, 0x10, 0x4b, 0x32 }, 6 },
        { "a read-out leaves it waiting", 6, 0x16, { 0x70, 0x00, 0x00, 0x03 }, 6 },
    };

    for (const auto& c : cases)
    {
        KelpinOnASender k;
        k.device.setStatus (c.before);
        k.imp().getAwaitedAnswer().expect (c.awaited);
        std::vector<int> tail = c.tail;
        if (tail.empty())
            k.receive (sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x42, 0x10 }));
        else
            k.receive (kelpin (tail));
        EXPECT_EQ (k.device.getStatus(), c.after) << c.name;
    }

    KelpinOnASender k;
    k.device.setStatus (DeviceStatus::WAITING_ANSWER_OR_STOP);
    k.receive (sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x42 }));   // five bytes: nothing
    EXPECT_EQ (k.device.getStatus(), DeviceStatus::WAITING_ANSWER_OR_STOP);
}

TEST (KelpinIncoming, SettingsReadoutsAndSequenceProperties)
{
    KelpinOnASender k;
    auto& settings = k.imp().getSettings();
    auto& sequences = k.imp().getSequences();

    k.receive (kelpin ({ 0x16, 0x05 }));
    EXPECT_EQ (settings.getParameterValue (0x16), 5);
    k.receive (kelpin ({ 0x16, 0x14 }));   // 20 is no output channel: refused
    EXPECT_EQ (settings.getParameterValue (0x16), 5);

    // The data after 0x70 is 7-bit packed, with a byte of top bits first. Mask 00 leaves 00 03
    // unchanged: read-out 0 with value 3.
    k.receive (kelpin ({ 0x70, 0x00, 0x00, 0x03 }));
    EXPECT_EQ (settings.getSyncModeText(), "USB");
    k.receive (kelpin ({ 0x70, 0x00, 0x00, 0x09 }));
    EXPECT_EQ (settings.getSyncModeText(), "");
    // Mask 0x08 has bit 3 set, so the fourth byte after it, 0x70, becomes 0xf0. The result is 04
    // for the BPM read-out and 00 00 f0 42, the little-endian float 120.0.
    k.receive (kelpin ({ 0x70, 0x08, 0x04, 0x00, 0x00, 0x70, 0x42 }));
    EXPECT_EQ (settings.getBpmText(), "120.0");
    k.receive (kelpin ({ 0x70, 0x00, 0x04 }));   // decodes to one byte: too short for a read-out
    k.receive (kelpin ({ 0x70, 0x00, 0x00 }));
    EXPECT_EQ (settings.getSyncModeText(), "");
    EXPECT_EQ (settings.getBpmText(), "120.0");

    // Sequence info: length, gate, swing.
    k.receive (kelpin ({ 0x6f, 0x01, 0x10, 0x4b, 0x32 }));
    EXPECT_EQ (sequences[1].length, 16);
    EXPECT_EQ (sequences[1].gate, 75);
    EXPECT_EQ (sequences[1].swing, 50);

    k.receive (kelpin ({ 0x6b, 0x02, 0x10 }));
    k.receive (kelpin ({ 0x6c, 0x02, 0x3c }));
    k.receive (kelpin ({ 0x6d, 0x02, 0x19 }));
    EXPECT_EQ (sequences[2].length, 16);
    EXPECT_EQ (sequences[2].swing, 60);
    EXPECT_EQ (sequences[2].gate, 25);

    // Out of range: a sequence past the eighth is ignored, a length past 64 is clamped, a gate
    // that is none of the five is refused.
    k.receive (kelpin ({ 0x6b, 0x08, 0x10 }));
    k.receive (kelpin ({ 0x6f, 0x09, 0x10, 0x4b, 0x32 }));
    k.receive (kelpin ({ 0x6b, 0x03, 0x7f }));
    k.receive (kelpin ({ 0x6d, 0x03, 0x21 }));
    // 0x7f asks for 127 steps and ends as 64. Gate 0x21 is 33, which is not among 10, 25, 50, 75
    // and 90, so the gate keeps its initial 90.
    EXPECT_EQ (sequences[3].length, 64);
    EXPECT_EQ (sequences[3].gate, 90);
    EXPECT_TRUE (k.sender.sent.size() <= 1u);   // only the sync's first request
}

TEST (KelpinIncoming, StepRecordsFromTheDevice)
{
    KelpinOnASender k;
    auto& sequences = k.imp().getSequences();
    sequences[0].gate = 50;

    // Two notes at step 4 of an empty sequence: the length grows to 5.
    k.receive (record (0, 4, 2, { 60, 64, 0, 0, 0, 0, 0, 0 }, { 127, 64, 0, 0, 0, 0, 0, 0 }, { 3, 4, 0, 0, 0, 0, 0, 0 }));
    ASSERT_EQ (sequences[0].notes.size(), 2u);
    EXPECT_EQ (sequences[0].length, 5);
    // Rows count down from the highest note: row = 127 - note, so note 60 lands on row 67.
    EXPECT_EQ (sequences[0].notes[0].row, 67);
    EXPECT_FLOAT_EQ (sequences[0].notes[0].level, 1.0f);
    EXPECT_FLOAT_EQ (sequences[0].notes[0].length, 0.5f);
    EXPECT_EQ (sequences[0].notes[0].stepValue, 2);
    EXPECT_FLOAT_EQ (sequences[0].notes[1].length, 1.0f);   // a tie start
    EXPECT_EQ (sequences[0].notes[1].state, 4);

    // A record with every attribute 0 empties the step; nothing is sent to the device.
    k.receive (record (0, 4, 1, { 60, 64, 0, 0, 0, 0, 0, 0 }, { 1, 1, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0, 0, 0 }));
    // The record replaces what its step held. Its first two notes and velocities are non-zero, so
    // the attribute alone decides whether a slot is filled.
    EXPECT_TRUE (sequences[0].notes.empty());
    EXPECT_TRUE (k.sender.sent.empty());

    // Short records read only their own bytes: 11 data bytes hold no slot, 14 hold one.
    k.receive (kelpin ({ 0x71, 0x00, 0x01, 0x01, 0x3c, 0x7f }));
    EXPECT_TRUE (sequences[0].notes.empty());
    k.receive (kelpin ({ 0x71, 0x00, 0x01, 0x01, 0x3c, 0x7f, 0x03 }));
    // With three bytes after the ratchet the record has one slot, and the offsets shrink with it:
    // note, velocity and attribute follow each other directly instead of lying eight apart.
    ASSERT_EQ (sequences[0].notes.size(), 1u);
    EXPECT_EQ (sequences[0].notes[0].state, 3);

    // Attributes outside 2 to 6, steps past 63 and sequences past 7 add nothing.
    k.receive (record (0, 2, 1, { 60, 0, 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0, 0 }, { 7, 0, 0, 0, 0, 0, 0, 0 }));
    k.receive (record (0, 64, 1, { 60, 0, 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0, 0 }, { 3, 0, 0, 0, 0, 0, 0, 0 }));
    k.receive (record (8, 2, 1, { 60, 0, 0, 0, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0, 0 }, { 3, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (sequences[0].notes.size(), 1u);

    // Note reports: 68 adds a standard note at the gate length, 6A removes it; neither is echoed.
    k.receive (kelpin ({ 0x68, 0x01, 0x03, 0x3c }));
    ASSERT_EQ (sequences[1].notes.size(), 1u);
    EXPECT_EQ (sequences[1].notes[0].row, 67);
    EXPECT_EQ (sequences[1].notes[0].state, 3);
    // Sequence 1 still has the initial gate of 90, hence 0.9; the 50 set on sequence 0 does not
    // reach it.
    EXPECT_FLOAT_EQ (sequences[1].notes[0].length, 0.9f);
    k.receive (kelpin ({ 0x6a, 0x01, 0x03, 0x3d }));   // not on the grid
    EXPECT_EQ (sequences[1].notes.size(), 1u);
    k.receive (kelpin ({ 0x6a, 0x01, 0x03, 0x3c }));
    EXPECT_TRUE (sequences[1].notes.empty());
    EXPECT_TRUE (k.sender.sent.empty());
}

TEST (KelpinIncoming, ARecordFilledAndParsedBackGivesTheSameNotes)
{
    KelpinOnASender k;
    auto& sequences = k.imp().getSequences();
    Notes written;
    for (int i = 0; i < 8; ++i)
    {
        KelpinSequences::Note n;
        n.row = 20 + 3 * i;
        n.start = 6.0f;
        n.level = (float) (10 + 14 * i) / 127.0f;
        n.state = 2 + i % 5;
        // One ratchet byte serves the whole step, so notes with different step values could not
        // come back equal.
        n.stepValue = 3;
        ASSERT_TRUE (sequences.addNote (5, n));
        written.push_back (n);
    }
    KelpinSequences::Note ninth;
    ninth.start = 6.0f;
    EXPECT_FALSE (sequences.addNote (5, ninth));

    // The buffer passes values both ways: sequence 5 and step 6 go in through bytes 0 and 1, and
    // the call overwrites them with the record, 24 slot bytes and then the ratchet.
    juce::uint8 buffer[25] { 5, 6 };
    k.imp().fillStepRecord (buffer);
    // Slot 0 holds the highest note index: row 41 (note 86), velocity 108, TieStart; then the ratchet.
    EXPECT_EQ (buffer[0], 86);
    EXPECT_EQ (buffer[8], 108);
    EXPECT_EQ (buffer[16], 4);
    EXPECT_EQ (buffer[24], 3);
    // The ratchet lies last in the buffer but goes before the slots in the message, so it is
    // passed separately and the length stays 24.
    const auto message = KelpinDeviceImpV010100::buildSeqStepData (5, 6, buffer[24], buffer, 24, false);

    sequences[5].notes.clear();
    k.receive (message);
    auto read = sequences[5].notes;
    ASSERT_EQ (read.size(), 8u);
    std::reverse (read.begin(), read.end());   // slots were filled from the highest index down
    EXPECT_EQ (read, written);
}

TEST (KelpinIncoming, RandomMessagesChangeNothingThatIsUnsafe)
{
    std::mt19937 random (26);
    KelpinOnASender k;
    for (int round = 0; round < 3000; ++round)
    {
        const int length = (int) (random() % 301);
        std::vector<int> data;
        // Random bytes rarely form the header, so about three quarters of the messages that are
        // long enough start with it and reach the command handling.
        if (length >= 5 && random() % 4 != 0)
            data = { 0x00, 0x20, 0x32, 0x7f, 0x42 };
        while ((int) data.size() < length)
            data.push_back ((int) (random() % 128));
        data.resize ((size_t) length);
        // What an answer does depends on the status, so each round starts from one of the values 0
        // to 17.
        k.device.setStatus ((int) (random() % 18));
        k.receive (sysEx (data));
    }

    for (int seq = 0; seq < 8; ++seq)
    {
        const auto& s = k.imp().getSequences()[seq];
        EXPECT_LE (s.length, 64);
        EXPECT_LE (s.notes.size(), 512u);
        for (const auto& n : s.notes)
        {
            EXPECT_TRUE (n.state >= 2 && n.state <= 6);
            EXPECT_LT ((int) n.start, 64);
        }
    }
}
