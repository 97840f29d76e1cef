/*
 * Answers the sequence commands of an emulated keyboard from an in-memory store of eight
 * sequences. An incoming body reaches handleFamilyMessage, which returns false for commands that
 * are not its own, serves whole-sequence and whole-step commands itself and passes the rest to
 * editNote. Device messages and the public getters and setters share that store, so each access
 * takes sequencesLock. Replies are built from data copied under the lock and sent after it is
 * released.
 */
#include "EmulatedKelpin.h"

#include <cstring>

namespace Lumenstation
{

// Builds the description once, on the first call; every unit then shares the same constant object.
const EmulatedFamily& EmulatedKelpin::family()
{
    static const EmulatedFamily f = []
    {
        EmulatedFamily e;
        e.name = "Kelpin";
        // handleFamilyMessage reads the command at index 5, right behind these five bytes, so a
        // header of another length would shift every offset there.
        e.headerBytes = { 0x00, 0x20, 0x32, 0x7f, 0x42 };
        e.blockSize = 56;
        e.portName = "Dalvester Kelpin";
        e.productId = "7001";
        e.firmwareVersion = 0x010100;
        // Factory settings: command and value, each one the keyboard accepts.
        e.settings = { { 0x16, 2 }, { 0x07, 65 }, { 0x08, 1 }, { 0x10, 2 }, { 0x09, 1 }, { 0x0a, 3 },
                       { 0x0d, 11 }, { 0x0b, 5 }, { 0x0c, 120 }, { 0x0f, 1 }, { 0x0e, 1 }, { 0x1a, 3 },
                       { 0x13, 4 }, { 0x14, 7 }, { 0x15, 65 }, { 0x19, 2 }, { 0x29, 1 }, { 0x2a, 99 },
                       { 0x28, 1 }, { 0x20, 4 }, { 0x23, 1 }, { 0x22, 2 }, { 0x24, 2 }, { 0x25, 1 },
                       { 0x2b, 48 }, { 0x27, 2 }, { 0x21, 126 }, { 0x26, 1 }, { 0x2d, 2 }, { 0x2c, 0 },
                       { 0x47, 2 }, { 0x46, 1 }, { 0x4a, 24 }, { 0x4c, 36 }, { 0x4d, 2 }, { 0x50, 12 },
                       { 0x4f, 12 }, { 0x4e, 2 }, { 0x60, 3 }, { 0x67, 1 }, { 0x63, 9 }, { 0x66, 20 },
                       { 0x62, 10 }, { 0x65, 21 }, { 0x61, 11 }, { 0x64, 22 }, { 0x57, 64 } };
        return e;
    }();
    return f;
}

// family() is static, so it can be called here before any part of the object exists.
EmulatedKelpin::EmulatedKelpin (int unit) : FamilyEmulatedDevice (family(), unit)
{
}

EmulatedKelpin::Sequence EmulatedKelpin::getSequence (int seq) const
{
    // An index out of range is clamped: 9 reads sequence 7, -1 reads sequence 0. setSequence drops
    // such an index instead.
    const juce::ScopedLock sl (sequencesLock);
    return sequences[(size_t) juce::jlimit (0, numSequences - 1, seq)];
}

void EmulatedKelpin::setSequence (int seq, const Sequence& sequence)
{
    const juce::ScopedLock sl (sequencesLock);
    if (juce::isPositiveAndBelow (seq, numSequences))
        sequences[(size_t) seq] = sequence;
}

void EmulatedKelpin::loadDemoSequences()
{
    // Fills slots from 0 upwards and overwrites what they held; slots past the given notes keep
    // their content. There is no bounds check, so pass at most eight notes.
    auto put = [] (Sequence& s, int step, std::initializer_list<int> notes, int velocity)
    {
        size_t slot = 0;
        for (int note : notes)
        {
            s.steps[(size_t) step].notes[slot] = (uint8_t) note;
            s.steps[(size_t) step].velocities[slot] = (uint8_t) velocity;
            s.steps[(size_t) step].attributes[slot++] = 3;
        }
    };

    // High notes: the sequence page opens on the top rows of its grid.
    Sequence line;
    line.length = 16;
    const int melody[] = { 103, 105, 107, 110, 112, 110, 107, 105 };
    // The second pass of the melody is an octave higher: step 12 takes melody[4] + 12 = 124.
    // Velocities climb from 70 to 115.
    for (int step = 0; step < 16; ++step)
        put (line, step, { melody[step % 8] + (step >= 8 ? 12 : 0) }, 70 + 3 * step);
    // Must follow the loop, whose single notes on steps 0 and 8 these chords replace.
    put (line, 0, { 103, 107, 110 }, 110);
    put (line, 8, { 108, 112, 115 }, 110);

    Sequence fifths;
    fifths.length = 8;
    fifths.gate = 75;
    // Only even steps get notes, seven semitones apart: step 6 holds 107 and 114.
    for (int step = 0; step < 8; step += 2)
        put (fifths, step, { 101 + step, 108 + step }, 100);

    setSequence (0, line);
    setSequence (1, fifths);
}

void EmulatedKelpin::sendClockSource (int source)
{
    sendPackedReport (0x70, { 0, (uint8_t) source });
}

void EmulatedKelpin::sendBpm (float bpm)
{
    // Copies the float's bit pattern and sends it low byte first whatever the host's byte order:
    // 120.0 is 42F00000 hex and goes out as 00 00 F0 42.
    uint32_t bits = 0;
    std::memcpy (&bits, &bpm, sizeof (bits));
    sendPackedReport (0x70, { 4, (uint8_t) bits, (uint8_t) (bits >> 8), (uint8_t) (bits >> 16), (uint8_t) (bits >> 24) });
}

// The reply has the layout that the 27-byte form of 71 accepts: sequence, step, ratchet, then
// eight notes, eight velocities and eight attributes.
void EmulatedKelpin::answerStep (int seq, int step)
{
    std::vector<uint8_t> payload { (uint8_t) seq, (uint8_t) step };
    {
        const juce::ScopedLock sl (sequencesLock);
        const auto& s = sequences[(size_t) seq].steps[(size_t) step];
        payload.push_back (s.ratchet);
        payload.insert (payload.end(), s.notes.begin(), s.notes.end());
        payload.insert (payload.end(), s.velocities.begin(), s.velocities.end());
        payload.insert (payload.end(), s.attributes.begin(), s.attributes.end());
    }
    sendReply (0x71, payload);
}

void EmulatedKelpin::editNote (uint8_t command, const uint8_t* t, size_t size)
{
    // 68/6A: seq step note; 69: + velocity; 6E: + attribute; 58: seq step ratchet
    const size_t wanted = (command == 0x69 || command == 0x6e) ? 4 : 3;
    // The size test must come first, since t may point at the end of the body when no bytes follow
    // the command.
    if (size != wanted || t[0] >= numSequences || t[1] >= maxSteps)
        return;

    const juce::ScopedLock sl (sequencesLock);
    auto& s = sequences[(size_t) t[0]].steps[(size_t) t[1]];
    if (command == 0x58)
    {
        s.ratchet = t[2];
        return;
    }

    // Only occupied slots count, so the zeros in empty slots are not taken for note 0.
    int slot = -1;
    for (int i = 0; i < slots && slot < 0; ++i)
        if (s.attributes[(size_t) i] != 0 && s.notes[(size_t) i] == t[2])
            slot = i;

    // Adding a note the step already holds changes nothing, and neither does adding one when all
    // eight slots are taken.
    if (command == 0x68 && slot < 0)
    {
        for (int i = 0; i < slots && slot < 0; ++i)
            if (s.attributes[(size_t) i] == 0)
                slot = i;
        if (slot >= 0)
        {
            s.notes[(size_t) slot] = t[2];
            s.velocities[(size_t) slot] = 100;
            s.attributes[(size_t) slot] = 3;
        }
    }
    else if (slot >= 0 && command == 0x6a)
    {
        // Frees the slot without moving the others; a later 68 fills the first free one.
        s.notes[(size_t) slot] = s.velocities[(size_t) slot] = s.attributes[(size_t) slot] = 0;
    }
    else if (slot >= 0 && command == 0x69)
    {
        s.velocities[(size_t) slot] = t[3];
    }
    else if (slot >= 0 && command == 0x6e)
    {
        // A value of 0 makes the slot count as empty, though its note and velocity bytes remain.
        s.attributes[(size_t) slot] = t[3];
    }
}

bool EmulatedKelpin::handleFamilyMessage (const std::vector<uint8_t>& body)
{
    if (body.size() < 6)
        return false;

    const uint8_t command = body[5];
    const uint8_t* t = body.data() + 6;
    const size_t size = body.size() - 6;
    const bool sequenceCommand = command == 0x58 || (command >= 0x68 && command <= 0x6f) || command == 0x71 || command == 0x73;
    if (! sequenceCommand)
        return false;
    // In the bootloader, sequence commands are consumed without an answer or a change.
    if (isInBootloader())
        return true;

    if (command == 0x6f && size == 1 && t[0] < numSequences)
    {
        // Only the one-byte request goes unanswered; the four-byte set below still works.
        if (ignoreSequenceInfo)
            return true;
        Sequence s;
        {
            const juce::ScopedLock sl (sequencesLock);
            s = sequences[t[0]];
        }
        sendReply (0x6f, { t[0], s.length, s.gate, s.swing });
    }
    else if (command == 0x6f && size == 4 && t[0] < numSequences)
    {
        const juce::ScopedLock sl (sequencesLock);
        auto& s = sequences[t[0]];
        // Caps the length at 64, so a received 100 is stored as 64.
        s.length = (uint8_t) juce::jmin ((int) t[1], maxSteps);
        s.gate = t[2];
        s.swing = t[3];
    }
    else if (command == 0x71 && size == 2 && t[0] < numSequences && t[1] < maxSteps)
    {
        answerStep (t[0], t[1]);
    }
    else if (command == 0x71 && size == 3 + 3 * slots && t[0] < numSequences && t[1] < maxSteps)
    {
        const juce::ScopedLock sl (sequencesLock);
        auto& s = sequences[t[0]].steps[t[1]];
        s.ratchet = t[2];
        for (int i = 0; i < slots; ++i)
        {
            // Each group is eight bytes long: slot 2 comes from t[5], t[13] and t[21].
            s.notes[(size_t) i] = t[3 + i];
            s.velocities[(size_t) i] = t[3 + slots + i];
            s.attributes[(size_t) i] = t[3 + 2 * slots + i];
        }
    }
    else if (command == 0x73 && size == 2 && t[0] < numSequences)
    {
        const juce::ScopedLock sl (sequencesLock);
        // Ratchets return to 1 along with the emptied slots, while length, gate and swing stay.
        sequences[t[0]].steps = {};
    }
    else if (command >= 0x6b && command <= 0x6d && size == 2 && t[0] < numSequences)
    {
        const juce::ScopedLock sl (sequencesLock);
        auto& s = sequences[t[0]];
        (command == 0x6b ? s.length : command == 0x6c ? s.swing : s.gate) = t[1];
    }
    else
    {
        // Also receives sequence commands whose size or index matched no branch above; editNote
        // changes nothing for commands other than 58, 68, 69, 6A and 6E.
        editNote (command, t, size);
    }
    return true;
}

} // namespace Lumenstation
