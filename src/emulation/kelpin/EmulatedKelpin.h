#pragma once

#include "../FamilyEmulatedDevice.h"

#include <array>

namespace Lumenstation
{

/** The emulated Kelpin sequencer keyboard ("Dalvester Kelpin", frame 00 20 32 7F 42).

    Besides what every family device does (product info, bootloader status, 47 settings, the
    bootloader on the same ports with 56-byte firmware blocks) it holds eight sequences: length,
    gate and swing (6F asks and sets all three, 6B/6C/6D set one) and per step a ratchet and up
    to eight note slots (note, velocity, attribute; attribute 0 is an empty slot). 71 asks for
    or sets one step's record, 73 clears a sequence's notes, 68/69/6A/6E/58 edit single notes.
    It sends clock-source and BPM read-outs (70, packed) on request of the test. */
class EmulatedKelpin : public FamilyEmulatedDevice
{
public:
    static constexpr int numSequences = 8;
    static constexpr int maxSteps = 64;
    static constexpr int slots = 8;

    struct Step
    {
        uint8_t ratchet = 1;
        std::array<uint8_t, slots> notes {}, velocities {}, attributes {};
        bool operator== (const Step& o) const
        {
            return ratchet == o.ratchet && notes == o.notes && velocities == o.velocities && attributes == o.attributes;
        }
    };

    struct Sequence
    {
        uint8_t length = 0, gate = 90, swing = 50;
        std::array<Step, maxSteps> steps {};
    };

    /** The family's data: header, 56-byte blocks, the settings with their factory values. */
    static const EmulatedFamily& family();

    explicit EmulatedKelpin (int unit = 1);

    Sequence getSequence (int seq) const;
    void setSequence (int seq, const Sequence& sequence);

    /** Fills the first two sequences with notes: a 16-step line with three-note chords on steps
        1 and 9 in the first, eight steps of fifths in the second (the "KelpinNotes" preset). */
    void loadDemoSequences();

    /** Leaves sequence-info requests (6F) unanswered. */
    void setSequenceInfoUnanswered (bool shouldIgnore) { ignoreSequenceInfo = shouldIgnore; }

    /** Unsolicited reports: clock source (1 Internal ... 4 SYNC IN) and BPM, 7-bit packed. */
    void sendClockSource (int source);
    void sendBpm (float bpm);

protected:
    bool handleFamilyMessage (const std::vector<uint8_t>& body) override;

private:
    void answerStep (int seq, int step);
    void editNote (uint8_t command, const uint8_t* tail, size_t size);

    mutable juce::CriticalSection sequencesLock;
    std::array<Sequence, numSequences> sequences {};
    std::atomic<bool> ignoreSequenceInfo { false };
};

} // namespace Lumenstation
