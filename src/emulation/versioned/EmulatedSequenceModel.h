#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumenstation
{

/** The eight step sequences a sequencer device (Halvo, Merrow) holds, as the device keeps them.

    A sequence has a length of 0-64 steps, a swing (0 or a percentage), a gate (0 for random or a
    percentage) and per step a ratchet count and up to eight notes, each with a velocity and a state
    (the attribute byte; 4 and 5 tie the note into the next step). The device refuses a ninth note
    at one step, a 513th note in one sequence, and a tie out of the sequence's last step. Not
    thread-safe: the owner locks. */
class EmulatedSequenceModel
{
public:
    static constexpr int numSequences = 8;
    static constexpr int maxLength = 64;
    static constexpr int notesPerStep = 8;
    static constexpr int maxNotes = 512;
    static constexpr uint8_t defaultState = 3;

    struct Note
    {
        uint8_t note = 0, velocity = 127, state = defaultState;
        bool operator== (const Note& o) const { return note == o.note && velocity == o.velocity && state == o.state; }
    };

    struct Step
    {
        uint8_t ratchet = 0;
        std::vector<Note> notes;
        bool operator== (const Step& o) const { return ratchet == o.ratchet && notes == o.notes; }
    };

    struct Sequence
    {
        uint8_t length = 16, swing = 0, gate = 80;
        std::array<Step, maxLength> steps {};
        int noteCount() const;
    };

    EmulatedSequenceModel() { reset(); }

    /** Every sequence empty at its default length, swing and gate. */
    void reset();
    /** Empties one sequence's steps (its length, swing and gate stay). */
    void clear (int seq);

    /** Null for a sequence outside 0-7. */
    const Sequence* get (int seq) const;

    bool setLength (int seq, int length);
    bool setSwing (int seq, int swing);
    bool setGate (int seq, int gate);
    bool setRatchet (int seq, int step, int ratchet);

    /** Adds a note with full velocity and the default state; false when refused or already there. */
    bool addNote (int seq, int step, int note);
    bool removeNote (int seq, int step, int note);
    bool setVelocity (int seq, int step, int note, int velocity);
    bool setState (int seq, int step, int note, int state);

    /** One step in the layout of a step message: ratchet, then eight notes, eight velocities and
        eight states (empty slots 0). */
    std::vector<uint8_t> stepBytes (int seq, int step) const;
    /** Replaces a step from that layout; slots whose state is 0 are empty. False when the bytes are
        too short or the place is outside the model. */
    bool setStepBytes (int seq, int step, const uint8_t* bytes, size_t size);

private:
    Step* stepAt (int seq, int step);
    Note* noteAt (int seq, int step, int note);
    std::array<Sequence, numSequences> sequences {};
};

} // namespace Lumenstation
