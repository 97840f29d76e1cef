/*
 * Keeps step sequences in fixed arrays and checks each edit before it touches them. The setters
 * look up their place through stepAt or noteAt, which give null outside the model, and return
 * false with nothing changed when they refuse. Within a step, a note number occurs once and serves
 * as the key for velocity, state and removal. stepBytes and setStepBytes convert a step to and
 * from one flat layout.
 */
#include "EmulatedSequenceModel.h"

#include <algorithm>

namespace Lumenstation
{

namespace
{
    // The end is exclusive, which is why setLength passes maxLength + 1 to allow 64.
    bool inRange (int value, int end) { return value >= 0 && value < end; }
    bool tiesForward (int state) { return state == 4 || state == 5; }
}

// Counts all 64 steps, including those beyond the sequence's length.
int EmulatedSequenceModel::Sequence::noteCount() const
{
    int count = 0;
    for (auto& s : steps)
        count += (int) s.notes.size();
    return count;
}

void EmulatedSequenceModel::reset()
{
    for (auto& s : sequences)
        s = Sequence();
}

void EmulatedSequenceModel::clear (int seq)
{
    if (inRange (seq, numSequences))
        for (auto& s : sequences[(size_t) seq].steps)
            s = Step();
}

const EmulatedSequenceModel::Sequence* EmulatedSequenceModel::get (int seq) const
{
    return inRange (seq, numSequences) ? &sequences[(size_t) seq] : nullptr;
}

bool EmulatedSequenceModel::setLength (int seq, int length)
{
    if (! inRange (seq, numSequences) || ! inRange (length, maxLength + 1))
        return false;
    sequences[(size_t) seq].length = (uint8_t) length;
    return true;
}

bool EmulatedSequenceModel::setSwing (int seq, int swing)
{
    if (! inRange (seq, numSequences) || ! inRange (swing, 100))
        return false;
    sequences[(size_t) seq].swing = (uint8_t) swing;
    return true;
}

bool EmulatedSequenceModel::setGate (int seq, int gate)
{
    if (! inRange (seq, numSequences) || ! inRange (gate, 100))
        return false;
    sequences[(size_t) seq].gate = (uint8_t) gate;
    return true;
}

EmulatedSequenceModel::Step* EmulatedSequenceModel::stepAt (int seq, int step)
{
    if (! inRange (seq, numSequences) || ! inRange (step, maxLength))
        return nullptr;
    return &sequences[(size_t) seq].steps[(size_t) step];
}

// The pointer leads into the step's vector, so adding or removing a note there makes it invalid.
EmulatedSequenceModel::Note* EmulatedSequenceModel::noteAt (int seq, int step, int note)
{
    auto* s = stepAt (seq, step);
    if (s == nullptr)
        return nullptr;
    auto found = std::find_if (s->notes.begin(), s->notes.end(), [note] (const Note& n) { return n.note == note; });
    return found != s->notes.end() ? &*found : nullptr;
}

bool EmulatedSequenceModel::setRatchet (int seq, int step, int ratchet)
{
    auto* s = stepAt (seq, step);
    if (s == nullptr || ! inRange (ratchet, 128))
        return false;
    s->ratchet = (uint8_t) ratchet;
    return true;
}

// Refuses a duplicate rather than updating it, so the velocity and state of an existing note
// survive.
bool EmulatedSequenceModel::addNote (int seq, int step, int note)
{
    auto* s = stepAt (seq, step);
    if (s == nullptr || ! inRange (note, 128) || noteAt (seq, step, note) != nullptr
        || (int) s->notes.size() >= notesPerStep || sequences[(size_t) seq].noteCount() >= maxNotes)
        return false;
    s->notes.push_back ({ (uint8_t) note, 127, defaultState });
    return true;
}

bool EmulatedSequenceModel::removeNote (int seq, int step, int note)
{
    auto* s = stepAt (seq, step);
    if (s == nullptr)
        return false;
    const auto before = s->notes.size();
    s->notes.erase (std::remove_if (s->notes.begin(), s->notes.end(), [note] (const Note& n) { return n.note == note; }), s->notes.end());
    return s->notes.size() != before;
}

bool EmulatedSequenceModel::setVelocity (int seq, int step, int note, int velocity)
{
    auto* n = noteAt (seq, step, note);
    if (n == nullptr || ! inRange (velocity, 128))
        return false;
    n->velocity = (uint8_t) velocity;
    return true;
}

// State 0 is refused because it marks an empty slot in the step layout. A tie needs a following
// step: with length 16, step 14 accepts state 4 and step 15 does not.
bool EmulatedSequenceModel::setState (int seq, int step, int note, int state)
{
    auto* n = noteAt (seq, step, note);
    if (n == nullptr || ! inRange (state, 128) || state == 0
        || (tiesForward (state) && step >= sequences[(size_t) seq].length - 1))
        return false;
    n->state = (uint8_t) state;
    return true;
}

std::vector<uint8_t> EmulatedSequenceModel::stepBytes (int seq, int step) const
{
    // Starts as 25 zeros, which is also the result for a place outside the model.
    std::vector<uint8_t> bytes (1 + 3 * notesPerStep, 0);
    auto* sequence = get (seq);
    if (sequence == nullptr || ! inRange (step, maxLength))
        return bytes;

    auto& s = sequence->steps[(size_t) step];
    bytes[0] = s.ratchet;
    for (size_t i = 0; i < s.notes.size() && i < (size_t) notesPerStep; ++i)
    {
        // Slot 2 fills bytes 3, 11 and 19: its note, velocity and state.
        bytes[1 + i] = s.notes[i].note;
        bytes[1 + notesPerStep + i] = s.notes[i].velocity;
        bytes[1 + 2 * notesPerStep + i] = s.notes[i].state;
    }
    return bytes;
}

bool EmulatedSequenceModel::setStepBytes (int seq, int step, const uint8_t* bytes, size_t size)
{
    auto* s = stepAt (seq, step);
    if (s == nullptr || bytes == nullptr || size < 1 + 3 * (size_t) notesPerStep)
        return false;

    // Leaves out the notes about to be replaced. In a full sequence of 512, others is 504, so a
    // step of eight can still be rewritten.
    const int others = sequences[(size_t) seq].noteCount() - (int) s->notes.size();
    // Built aside and assigned at the end, so the old notes stay countable until then.
    Step replacement;
    replacement.ratchet = (uint8_t) (bytes[0] & 0x7f);
    for (int i = 0; i < notesPerStep; ++i)
    {
        const Note n { (uint8_t) (bytes[1 + i] & 0x7f), (uint8_t) (bytes[1 + notesPerStep + i] & 0x7f),
                       (uint8_t) (bytes[1 + 2 * notesPerStep + i] & 0x7f) };
        // Unlike the single setters, this skips an unusable slot and keeps the rest; the kept
        // notes close up.
        if (n.state == 0 || others + (int) replacement.notes.size() >= maxNotes)
            continue;
        // The first slot with a note number wins; later duplicates are dropped.
        if (std::any_of (replacement.notes.begin(), replacement.notes.end(), [&n] (const Note& o) { return o.note == n.note; }))
            continue;
        replacement.notes.push_back (n);
    }
    *s = replacement;
    return true;
}

} // namespace Lumenstation
