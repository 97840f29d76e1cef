// GCC 12 at -O2 and above reports the framework's ListenerList, which keeps the address of its
// local iterator while it calls the listeners and takes it back after, as a dangling pointer.
#if defined (__GNUC__) && ! defined (__clang__) && __GNUC__ >= 12
 #pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

#include "SequencerState.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

namespace
{
    // The item ids double as percentages, except 50, which stands for swing off and goes to the
    // device as 0.
    constexpr int swingItems[] { 50, 54, 56, 58, 60, 62, 65, 68, 72, 76, 80 };
    // Id 1 is the random gate, sent as 0; the other ids are percentages.
    constexpr int gateItems[] { 1, 10, 20, 40, 60, 80 };

    template <size_t n>
    bool contains (const int (&items)[n], int id) noexcept
    {
        return std::find (std::begin (items), std::end (items), id) != std::end (items);
    }

    // Tests pitch and start alone. The start range is half open, since a note at maxLength would
    // lie on a step past the last one, and a NaN start fails both comparisons.
    bool isValidNote (const SequenceNote& n) noexcept
    {
        return n.note >= 0 && n.note <= 127 && n.start >= 0.0f && n.start < (float) SequencerState::maxLength;
    }
}

SequencerState::SequencerState (const juce::String& prefix) : parameterPrefix (prefix) {}

// Gives null for an index out of range, which is how the other methods detect a bad sequence
// number.
const Sequence* SequencerState::get (int seq) const
{
    return isValidSequence (seq) ? &sequences[(size_t) seq] : nullptr;
}

Sequence* SequencerState::at (int seq)
{
    return isValidSequence (seq) ? &sequences[(size_t) seq] : nullptr;
}

// Lists the indices from the highest down. Callers can erase while they walk the list, because
// removing a note shifts just the ones behind it.
std::vector<int> SequencerState::notesAtStep (int seq, int step) const
{
    std::vector<int> indices;
    if (auto* s = get (seq))
        for (int i = (int) s->notes.size(); --i >= 0;)
            if (s->notes[(size_t) i].step() == step)
                indices.push_back (i);
    return indices;
}

int SequencerState::findNote (int seq, int note, int step) const
{
    if (auto* s = get (seq))
        for (size_t i = 0; i < s->notes.size(); ++i)
            if (s->notes[i].note == note && s->notes[i].step() == step)
                return (int) i;
    return -1;
}

// Tells whether one more note may go on the step without breaking the per-step or the total limit.
// ignoreIndex names a note that is being moved, so it does not count against itself; -1 counts
// them all.
bool SequencerState::fits (const Sequence& s, int step, int ignoreIndex) const
{
    int atStep = 0, total = 0;
    for (size_t i = 0; i < s.notes.size(); ++i)
    {
        if ((int) i == ignoreIndex)
            continue;
        ++total;
        if (s.notes[i].step() == step)
            ++atStep;
    }
    return atStep < notesPerStep && total < maxNotes;
}

//==============================================================================
bool SequencerState::addNote (int seq, const SequenceNote& note)
{
    auto* s = at (seq);
    // The same pitch twice on one step is not refused here; applyStep looks for that itself with
    // findNote.
    if (s == nullptr || ! isValidNote (note) || ! fits (*s, note.step(), -1))
        return false;

    s->notes.push_back (note);
    const int index = (int) s->notes.size() - 1;
    // Listeners are called after the change, so the index already points at the new note.
    tell ([&] (Listener& l) { l.noteAdded (seq, index); });
    return true;
}

bool SequencerState::removeNote (int seq, int index)
{
    auto* s = at (seq);
    if (s == nullptr || index < 0 || index >= (int) s->notes.size())
        return false;

    // Copied before the erase, because the listeners need the note after it has left the list and
    // the index by then means its successor or nothing.
    const auto removed = s->notes[(size_t) index];
    s->notes.erase (s->notes.begin() + index);
    tell ([&] (Listener& l) { l.noteRemoved (seq, index, removed); });
    return true;
}

bool SequencerState::changeNote (int seq, int index, const SequenceNote& note)
{
    auto* s = at (seq);
    if (s == nullptr || index < 0 || index >= (int) s->notes.size() || ! isValidNote (note))
        return false;

    auto& target = s->notes[(size_t) index];
    // A note that stays on its step leaves both counts unchanged, so the limits matter just for a
    // change of step. A move onto a full step is refused and the old note stays.
    if (target.step() != note.step() && ! fits (*s, note.step(), index))
        return false;

    // target is a reference into the list, so the old value must be copied before it is
    // overwritten.
    const auto before = target;
    target = note;
    tell ([&] (Listener& l) { l.noteChanged (seq, index, before); });
    return true;
}

void SequencerState::removeNotesAtStep (int seq, int step)
{
    for (int index : notesAtStep (seq, step))   // highest index first, so the others stay valid
        removeNote (seq, index);
}

void SequencerState::setProperty (int seq, int Sequence::* member, int value)
{
    // Setting the value already held tells nobody, so a listener that writes the same value back
    // does not start an endless round of calls.
    if (auto* s = at (seq); s != nullptr && s->*member != value)
    {
        s->*member = value;
        tell ([&] (Listener& l) { l.propertiesChanged (seq); });
    }
}

void SequencerState::setLength (int seq, int length) { setProperty (seq, &Sequence::length, juce::jlimit (0, maxLength, length)); }
// An id outside the list is stored as 0, meaning no item chosen. The same holds for the gate
// below.
void SequencerState::setSwing (int seq, int id)      { setProperty (seq, &Sequence::swing, contains (swingItems, id) ? id : 0); }
void SequencerState::setGate (int seq, int id)       { setProperty (seq, &Sequence::gate, contains (gateItems, id) ? id : 0); }

void SequencerState::replace (int seq, const Sequence& sequence)
{
    auto* s = at (seq);
    if (s == nullptr)
        return;

    // Builds a checked copy before touching the stored sequence. Notes go in by list order, so
    // when a step or the whole sequence is full the earlier ones stay and the later ones are
    // dropped. Listeners get one call for the whole exchange instead of one per note.
    Sequence checked;
    checked.length = juce::jlimit (0, maxLength, sequence.length);
    checked.swing = contains (swingItems, sequence.swing) ? sequence.swing : 0;
    checked.gate = contains (gateItems, sequence.gate) ? sequence.gate : 0;
    for (auto& note : sequence.notes)
        if (isValidNote (note) && fits (checked, note.step(), -1))
            checked.notes.push_back (note);

    *s = std::move (checked);
    tell ([&] (Listener& l) { l.sequenceReplaced (seq); });
}

// Empties the note list but keeps length, swing and gate. Listeners are told even when there were
// no notes.
void SequencerState::clearNotes (int seq)
{
    if (auto* s = at (seq))
    {
        s->notes.clear();
        tell ([&] (Listener& l) { l.sequenceReplaced (seq); });
    }
}

void SequencerState::clearAllNotes()
{
    for (int seq = 0; seq < numSequences; ++seq)
        clearNotes (seq);
}

void SequencerState::resetToDefaults()
{
    // Length is set to 0 here, while swing and gate keep the defaults of Sequence, as far as
    // replace accepts them.
    Sequence fresh;
    fresh.length = 0;
    for (int seq = 0; seq < numSequences; ++seq)
        replace (seq, fresh);
}

//==============================================================================
SequenceStepData SequencerState::stepData (int seq, int step) const
{
    // notesAtStep runs from the highest index down, so if a step held more notes than there are
    // slots, the last ones in the list would be kept. The step has one ratchet, and it ends up as
    // that of the kept note with the lowest index. A bad sequence number gives no indices, so the
    // direct array access below is not reached.
    SequenceStepData data;
    data.seq = seq;
    data.step = step;
    for (int index : notesAtStep (seq, step))
    {
        const auto& n = sequences[(size_t) seq].notes[(size_t) index];
        if ((int) data.notes.size() < SequenceStepData::slots)
        {
            data.notes.push_back ({ n.note, n.velocity(), n.state });
            data.ratchet = n.ratchet;
        }
    }
    return data;
}

// Takes a step as the device reported it into the state. With replaceStep the old notes of the
// step go first, so a step with no filled slots becomes empty; without it the new notes are merged
// and pitches already present keep their old values.
void SequencerState::applyStep (const SequenceStepData& step, bool replaceStep)
{
    auto* s = at (step.seq);
    if (s == nullptr || step.step < 0 || step.step >= maxLength)
        return;

    // The sequence grows to include the step but does not shrink: step 20 in a sequence of length
    // 16 makes the length 21.
    if (s->length < step.step + 1)
        setLength (step.seq, step.step + 1);
    if (replaceStep)
        removeNotesAtStep (step.seq, step.step);

    for (auto& slot : step.notes)
    {
        // The search also sees notes added earlier in this loop, so a pitch repeated within one
        // step goes in once.
        if (slot.state == 0 || findNote (step.seq, slot.note, step.step) >= 0)
            continue;

        SequenceNote n;
        n.note = slot.note;
        n.start = (float) step.step;
        n.level = (float) juce::jlimit (0, 127, slot.velocity) / 127.0f;
        n.state = slot.state;
        // The message has one ratchet for the step, so each note added from it gets the same
        // value.
        n.ratchet = step.ratchet;
        // The message holds no note length, so it comes from the tie or the current gate: gate 80
        // gives 0.8 of a step, a tie the full step.
        n.length = n.tiesIntoNextStep() ? 1.0f : noteLengthForGate (s->gate);
        addNote (step.seq, n);   // a note beyond the limits is left out; the rest still goes in
    }
}

//==============================================================================
int SequencerState::swingItemForDeviceValue (int value) noexcept
{
    // Each value from 0 to 50 means no swing and selects item 50. Above that the value must match
    // an item: 62 gives 62, 55 gives 0.
    if (value >= 0 && value <= 50)
        return 50;
    return contains (swingItems, value) ? value : 0;
}

int SequencerState::gateItemForDeviceValue (int value) noexcept
{
    // Device value 0 is the random gate, item 1. A device value of 1 must not be mistaken for that
    // item id, so it gives -1 like other values not in the list. Here -1 means no item, where the
    // swing counterpart uses 0.
    if (value == 0)
        return 1;
    return value != 1 && contains (gateItems, value) ? value : -1;
}

// The way back to the device: swing 50 and 0 both become 0 and 62 stays 62; gate 1 becomes 0 and
// 40 stays 40.
int SequencerState::swingDeviceValue (int id) noexcept { return id == 50 || id == 0 ? 0 : id; }
int SequencerState::gateDeviceValue (int id) noexcept  { return id > 9 ? id : 0; }

juce::String SequencerState::swingText (int id)
{
    // This text begins with the digit zero and writeSequence stores it in projects and files, so
    // changing it changes the saved data. swingItemForText reads it as well as the spelling with
    // the letter O.
    if (id == 50)
        return "0FF";
    return contains (swingItems, id) ? juce::String (id) + "%" : juce::String();
}

juce::String SequencerState::gateText (int id)
{
    if (id == 1)
        return "RAND";
    return contains (gateItems, id) ? juce::String (id) + "%" : juce::String();
}

int SequencerState::swingItemForText (const juce::String& text)
{
    const auto t = text.trim();
    if (t == "0FF" || t == "OFF")
        return 50;
    const int id = t.endsWithChar ('%') ? t.dropLastCharacters (1).getIntValue() : 0;
    // "62%" gives 62, while "62" without the sign gives 0. "50%" gives 0 too, because item 50 is
    // written as the off text.
    return id != 50 && contains (swingItems, id) ? id : 0;
}

int SequencerState::gateItemForText (const juce::String& text)
{
    const auto t = text.trim();
    if (t == "RAND")
        return 1;
    const int id = t.endsWithChar ('%') ? t.dropLastCharacters (1).getIntValue() : 0;
    // "1%" is refused for the same kind of reason: item 1 is written as RAND.
    return id != 1 && contains (gateItems, id) ? id : 0;
}

float SequencerState::noteLengthForGate (int id) noexcept
{
    // A random gate, or none, gives almost the whole step, as the device's own step data does.
    return id >= 10 ? (float) id / 100.0f : 0.99f;
}

//==============================================================================
void SequencerState::writeSequence (int seq, juce::ValueTree& child) const
{
    // An unknown sequence or an invalid tree leaves the child unchanged.
    auto* s = get (seq);
    if (s == nullptr || ! child.isValid())
        return;

    child.setProperty (lengthId(), (double) s->length, nullptr);
    child.setProperty (swingId(), swingText (s->swing), nullptr);
    child.setProperty (gateId(), gateText (s->gate), nullptr);

    if (s->notes.empty())
    {
        // Removed rather than left alone, so a child that is used again does not keep the notes of
        // an earlier save.
        child.removeProperty ("notes", nullptr);
        return;
    }

    juce::Array<juce::var> notes;
    // The order row, start, level, state, ratchet is the stored format, and readSequence picks the
    // values by position. The note length is not stored; reading works it out from the tie and the
    // gate.
    for (auto& n : s->notes)
        notes.add (juce::Array<juce::var> { n.row(), (double) n.start, (double) n.level, n.state, n.ratchet });
    child.setProperty ("notes", notes, nullptr);
}

// Builds a sequence from a saved child without changing the state. Missing or unusable properties
// fall back to length 0, no swing item, no gate item and no notes, so a damaged child still gives
// a valid sequence.
Sequence SequencerState::readSequence (const juce::ValueTree& child) const
{
    Sequence s;
    s.length = 0;
    s.swing = swingItemForText (child.getProperty (swingId()).toString());
    s.gate = gateItemForText (child.getProperty (gateId()).toString());

    const auto length = child.getProperty (lengthId());
    if (length.isInt() || length.isInt64() || length.isDouble())
    {
        const double value = (double) length;
        // Limited while still a double, because converting a huge value to int first would be
        // undefined; infinity and NaN become 0.
        s.length = std::isfinite (value) ? (int) juce::jlimit (0.0, (double) maxLength, value) : 0;
    }

    const float gateLength = noteLengthForGate (s.gate);
    const auto* notes = child.getProperty ("notes").getArray();
    if (notes == nullptr)
        return s;

    // Reads one position of a stored note. A position past the end, a value that is no number and
    // a non-finite number all give 0, so a short entry without a ratchet reads as ratchet 0.
    auto number = [] (const juce::Array<juce::var>& values, int i)
    {
        if (i >= values.size())
            return 0.0;
        const auto& v = values.getReference (i);
        const double d = v.isInt() || v.isInt64() || v.isDouble() || v.isBool() ? (double) v : 0.0;
        return std::isfinite (d) ? d : 0.0;
    };

    for (auto& element : *notes)
    {
        const auto* values = element.getArray();
        if (values == nullptr)
            continue;

        const double row = number (*values, 0), start = number (*values, 1);
        // A note outside the grid is left out, whereas level, state and ratchet below are pulled
        // into their ranges.
        if (row < 0.0 || row > 127.0 || start < 0.0 || start >= (double) maxLength)
            continue;

        SequenceNote n;
        // Rows count down from the highest pitch: row 67 is note 60.
        n.note = 127 - (int) row;
        n.start = (float) start;
        n.level = (float) juce::jlimit (0.0, 1.0, number (*values, 2));
        n.state = (int) juce::jlimit (0.0, 127.0, number (*values, 3));
        n.ratchet = (int) juce::jlimit (0.0, 127.0, number (*values, 4));
        n.length = n.tiesIntoNextStep() ? 1.0f : gateLength;

        // Counts against the notes read so far, so the first ones win when a limit is reached.
        if (fits (s, n.step(), -1))
            s.notes.push_back (n);
    }
    return s;
}

juce::ValueTree SequencerState::makeDefaultSeqState (const juce::String& name) const
{
    juce::ValueTree child (name);
    child.setProperty (lengthId(), 0.0, nullptr);
    // Spelled with the letter O, unlike the text of swingText; both are read back as item 50.
    // There is no notes property, which reads as an empty sequence.
    child.setProperty (swingId(), "OFF", nullptr);
    child.setProperty (gateId(), "80%", nullptr);
    child.setProperty ("name", name, nullptr);
    return child;
}

//==============================================================================
SequenceEditor::SequenceEditor (SequencerState& s, AppEnvironment* snd, SequenceBuilders b, bool resize)
    : state (s), sender (snd), builders (b), resizeNotesOnGate (resize)
{
}

// Without a sender nothing goes out, yet the edits of the state still take place.
void SequenceEditor::send (const juce::MidiMessage& message, const juce::String& description)
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (message, description);
}

void SequenceEditor::changed()
{
    if (sender != nullptr)
        sender->setSettingsChanged (true);
}

// Sends a note in full. The add comes first because the attribute and velocity messages name the
// note by sequence, step and pitch. The ratchet message names the step alone, so it applies to the
// other notes there as well.
void SequenceEditor::sendNote (int seq, const SequenceNote& n)
{
    const auto s = (juce::uint8) seq, step = (juce::uint8) n.step(), note = (juce::uint8) n.note;
    send (builders.noteAdd (note, step, s, false));
    send (builders.noteAttribute (s, step, note, (juce::uint8) juce::jlimit (0, 127, n.state), false));
    send (builders.noteVelocity (note, step, (juce::uint8) n.velocity(), s, false));
    send (builders.stepRatchet (s, step, (juce::uint8) juce::jlimit (0, 127, n.ratchet), false));
}

bool SequenceEditor::addNote (int seq, const SequenceNote& note)
{
    // The state decides first, so a note refused for its range or for a full step is not sent to
    // the device.
    if (! state.addNote (seq, note))
        return false;

    sendNote (seq, note);
    changed();
    return true;
}

bool SequenceEditor::moveNote (int seq, int index, int newNote, float newStart)
{
    auto* s = state.get (seq);
    if (s == nullptr || index < 0 || index >= (int) s->notes.size())
        return false;

    // The old note is copied because the device knows it by its old step and pitch, which are gone
    // from the state once changeNote has run.
    const auto before = s->notes[(size_t) index];
    auto moved = before;
    moved.note = newNote;
    moved.start = newStart;
    if (! state.changeNote (seq, index, moved))
        return false;

    // There is no move message among those used here, so the device gets a delete at the old place
    // and then the whole note at the new one.
    send (builders.noteDelete ((juce::uint8) before.step(), (juce::uint8) seq, (juce::uint8) before.note, false));
    sendNote (seq, moved);
    changed();
    return true;
}

bool SequenceEditor::removeNote (int seq, int index)
{
    auto* s = state.get (seq);
    if (s == nullptr || index < 0 || index >= (int) s->notes.size())
        return false;

    // Copied first, since the delete message needs step and pitch after the state has dropped the
    // note.
    const auto removed = s->notes[(size_t) index];
    state.removeNote (seq, index);
    send (builders.noteDelete ((juce::uint8) removed.step(), (juce::uint8) seq, (juce::uint8) removed.note, false));
    changed();
    return true;
}

bool SequenceEditor::setNoteState (int seq, int index, int newState)
{
    auto* s = state.get (seq);
    if (s == nullptr || index < 0 || index >= (int) s->notes.size() || newState < 0 || newState > 127)
        return false;

    auto n = s->notes[(size_t) index];
    n.state = newState;
    // A tie needs a following step inside the sequence: at length 16 a note on step 15 can't be
    // tied, and at length 0 none can.
    if (n.tiesIntoNextStep() && n.step() >= s->length - 1)
        return false;

    if (! state.changeNote (seq, index, n))
        return false;

    send (builders.noteAttribute ((juce::uint8) seq, (juce::uint8) n.step(), (juce::uint8) n.note, (juce::uint8) newState, false));
    changed();
    return true;
}

bool SequenceEditor::setNoteLevel (int seq, int index, float level)
{
    auto* s = state.get (seq);
    if (s == nullptr || index < 0 || index >= (int) s->notes.size())
        return false;

    auto n = s->notes[(size_t) index];
    n.level = juce::jlimit (0.0f, 1.0f, level);
    // Pitch and step stay as they are, so the limits do not come into play; the message then
    // carries the velocity worked out from the limited level.
    state.changeNote (seq, index, n);
    send (builders.noteVelocity ((juce::uint8) n.note, (juce::uint8) n.step(), (juce::uint8) n.velocity(), (juce::uint8) seq, false));
    changed();
    return true;
}

bool SequenceEditor::setNoteLength (int seq, int index, float length)
{
    auto* s = state.get (seq);
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // lengths.
    if (s == nullptr || index < 0 || index >= (int) s->notes.size() || ! (length > 0.0f))
        return false;

    auto n = s->notes[(size_t) index];
    n.length = length;
    // The length lives in the state alone: nothing is sent and the settings are not marked as
    // changed, as writeSequence does not store it either.
    return state.changeNote (seq, index, n);
}

bool SequenceEditor::setStepRatchet (int seq, int step, int ratchet)
{
    if (state.get (seq) == nullptr || step < 0 || step >= SequencerState::maxLength || ratchet < 0 || ratchet > 127)
        return false;

    // changeNote overwrites in place, so the collected indices stay valid. The loop keeps all
    // notes of the step on one ratchet, and the message below goes out even for a step without
    // notes.
    for (int index : state.notesAtStep (seq, step))
    {
        auto n = state.get (seq)->notes[(size_t) index];
        n.ratchet = ratchet;
        state.changeNote (seq, index, n);
    }

    send (builders.stepRatchet ((juce::uint8) seq, (juce::uint8) step, (juce::uint8) ratchet, false));
    changed();
    return true;
}

void SequenceEditor::setLength (int seq, int length)
{
    if (state.get (seq) == nullptr)
        return;

    state.setLength (seq, length);
    // Sends the length read back from the state, so the device receives the limited value and not
    // the one asked for.
    send (builders.length ((juce::uint8) state.get (seq)->length, (juce::uint8) seq, false), "Sequencer Length");
    changed();
}

void SequenceEditor::setSwing (int seq, int swingItemId)
{
    if (state.get (seq) == nullptr)
        return;

    state.setSwing (seq, swingItemId);
    // The item id is converted for the device: item 50 goes out as 0, item 62 as 62.
    send (builders.swing ((juce::uint8) SequencerState::swingDeviceValue (swingItemId), (juce::uint8) seq, false), "Sequencer Swing");
    changed();
}

void SequenceEditor::setGate (int seq, int gateItemId)
{
    if (state.get (seq) == nullptr)
        return;

    state.setGate (seq, gateItemId);
    send (builders.gate ((juce::uint8) SequencerState::gateDeviceValue (gateItemId), (juce::uint8) seq, false), "Sequencer Gate");
    changed();

    // Without this option the notes already there keep their lengths, and the new gate matters
    // just for notes added later through applyStep.
    if (! resizeNotesOnGate)
        return;

    const float length = SequencerState::noteLengthForGate (gateItemId);
    const int count = (int) state.get (seq)->notes.size();
    // The note is fetched again on each pass and changed in place, so count holds throughout.
    // Listeners are called for each note, but no note messages are sent, as the device has already
    // been given the gate.
    for (int i = 0; i < count; ++i)
    {
        auto n = state.get (seq)->notes[(size_t) i];
        n.length = length;
        state.changeNote (seq, i, n);
    }
}

} // namespace Lumenstation
