/*
 * Keeps the notes and properties of eight step sequences in one array and translates them to and
 * from two outside forms: the step records exchanged with the device, and value trees. Incoming
 * data passes through applyStepRecord or fromTree, which build notes and hand them to addNote,
 * where the note limits are enforced; fillStepRecord and toTree are the way out. Reading a file
 * ends with a checked tree, and passing that tree to fromTree is a separate step for the caller.
 * Sequence indices are used unchecked, so they must be 0 to 7.
 */
#include "KelpinSequences.h"
#include "KelpinParameterDescriptors.h"
#include "devices/core/TreeDataCheck.h"
#include <optional>

namespace Lumenstation
{

namespace
{
    constexpr int lengthNumber = 107, swingNumber = 108, gateNumber = 109;

    juce::String gateText (int gate) { return juce::String (gate) + "%"; }

    /** The number a gate text holds ("75%" gives 75); -1 when it is not a gate. */
    int gateFromText (const juce::var& v)
    {
        const auto text = v.toString().trim();
        // The digits are checked before the conversion because getIntValue would read "7x" as 7.
        // The length test refuses a lone "%", whose empty number part passes containsOnly.
        if (! text.endsWithChar ('%') || ! text.dropLastCharacters (1).containsOnly ("0123456789") || text.length() < 2)
            return -1;
        const int gate = text.dropLastCharacters (1).getIntValue();
        return KelpinSequences::isValidGate (gate) ? gate : -1;
    }

    bool isNumber (const juce::var& v) { return v.isInt() || v.isInt64() || v.isDouble(); }

    /** A whole number from lowest to highest, range checked on the double before any conversion
        to int (a file may hold 1e20 or infinity); nullopt otherwise. */
    std::optional<int> wholeNumberIn (const juce::var& v, int lowest, int highest)
    {
        if (! isNumber (v))
            return std::nullopt;
        const auto d = (double) v;
        // Written as a negated "in range" so that NaN, for which both comparisons are false, is
        // refused too. 3.0 gives 3; 3.5 gives nullopt.
        if (! (d >= lowest && d <= highest) || d != std::floor (d))
            return std::nullopt;
        return (int) d;
    }

    /** A number from lowest to highest, truncated to int after the range check. */
    std::optional<int> truncatedIn (const juce::var& v, int lowest, int highest)
    {
        if (! isNumber (v))
            return std::nullopt;
        const auto d = (double) v;
        // The bounds are open by one on each side because the cast drops the fraction: with a
        // highest value of 75, 75.9 passes and becomes 75, while 76.0 is refused.
        if (! (d > lowest - 1.0 && d < highest + 1.0))
            return std::nullopt;
        return (int) d;
    }
}

KelpinSequences::KelpinSequences()
{
    for (auto& s : sequences)
        s.length = 1;
}

bool KelpinSequences::isValidGate (int gate) noexcept
{
    return gate == 10 || gate == 25 || gate == 50 || gate == 75 || gate == 90;
}

juce::String KelpinSequences::stateName (int state)
{
    static const char* names[] { "Legato", "Standard", "TieStart", "TieContinue", "TieEnd" };
    // State 2 is names[0] and state 6 is names[4]; 1 and 7 become -1 and 5, which the range test
    // turns away.
    return juce::isPositiveAndBelow (state - 2, 5) ? names[state - 2] : "";
}

int KelpinSequences::getProperty (int seq, int number) const
{
    const auto& s = sequences[(size_t) seq];
    // An unknown number gives 0, which is also a valid length, so the result cannot tell the two
    // apart.
    return number == lengthNumber ? s.length : number == swingNumber ? s.swing : number == gateNumber ? s.gate : 0;
}

bool KelpinSequences::setProperty (int seq, int number, int value)
{
    auto& s = sequences[(size_t) seq];
    // Zero counts as positive here, so lengths 0 to 64 are accepted. A refused value leaves the
    // property as it was.
    if (number == lengthNumber && juce::isPositiveAndNotGreaterThan (value, maxSteps))
        s.length = value;
    else if (number == swingNumber && value >= 50 && value <= 75)
        s.swing = value;
    else if (number == gateNumber && isValidGate (value))
        s.gate = value;
    else
        return false;
    return true;
}

bool KelpinSequences::addNote (int seq, Note note)
{
    auto& notes = sequences[(size_t) seq].notes;
    // Both limits are tested before anything changes. A start of 3.5 counts towards step 3. With
    // starts confined to steps 0 to 63 the two limits agree, since 64 x 8 = 512.
    if ((int) notes.size() >= maxNotesPerSequence
        || (int) noteIndicesAtStep (seq, (int) note.start).size() >= maxNotesPerStep)
        return false;

    if (note.state == 4 || note.state == 5)
        note.length = 1.0f;
    notes.push_back (note);
    return true;
}

std::vector<int> KelpinSequences::noteIndicesAtStep (int seq, int step) const
{
    std::vector<int> indices;
    const auto& notes = sequences[(size_t) seq].notes;
    // Walking from the back puts the newest note first, so notes 3, 7 and 9 on a step come out as
    // 9, 7, 3. fillStepRecord assigns its slots in this order.
    for (int i = (int) notes.size(); --i >= 0;)
        if ((int) notes[(size_t) i].start == step)
            indices.push_back (i);
    return indices;
}

void KelpinSequences::removeNotesAtStep (int seq, int step)
{
    auto& notes = sequences[(size_t) seq].notes;
    // Later notes move down, so indices obtained from noteIndicesAtStep before this call no longer
    // fit.
    notes.erase (std::remove_if (notes.begin(), notes.end(), [step] (const Note& n) { return (int) n.start == step; }),
                 notes.end());
}

bool KelpinSequences::removeNoteAt (int seq, int row, int step)
{
    auto& notes = sequences[(size_t) seq].notes;
    for (auto it = notes.begin(); it != notes.end(); ++it)
    {
        // Only the first match in the list goes when two notes share row and step. Returning at
        // once matters, as the erase invalidates the iterator.
        if (it->row == row && (int) it->start == step)
        {
            notes.erase (it);
            return true;
        }
    }
    return false;
}

void KelpinSequences::clearNotes()
{
    for (auto& s : sequences)
        s.notes.clear();
}

void KelpinSequences::resetToDefaults()
{
    // A fresh Sequence has length 0, so this does not restore the one-step state that the
    // constructor sets up.
    for (auto& s : sequences)
        s = Sequence();
}

void KelpinSequences::fillStepRecord (int seq, int step, juce::uint8* record) const
{
    const auto& notes = sequences[(size_t) seq].notes;
    const auto indices = noteIndicesAtStep (seq, step);
    // Only occupied slots are written. The remaining bytes, and byte 24 when the step has no
    // notes, keep what the caller put there.
    for (size_t slot = 0; slot < indices.size() && slot < (size_t) maxNotesPerStep; ++slot)
    {
        const auto& n = notes[(size_t) indices[slot]];
        record[slot] = (juce::uint8) juce::jlimit (0, 127, 127 - n.row);
        record[8 + slot] = (juce::uint8) velocityOf (n.level);
        record[16 + slot] = (juce::uint8) juce::jlimit (0, 127, n.state);
        // Each note overwrites this byte, so if step values differ on a step, the last slot
        // decides.
        record[24] = (juce::uint8) juce::jlimit (0, 127, n.stepValue);
    }
}

void KelpinSequences::applyStepRecord (int seq, int step, int ratchet, const juce::uint8* noteNumbers,
                                       const juce::uint8* velocities, const juce::uint8* attributes, int slots)
{
    auto& s = sequences[(size_t) seq];
    // A record for step 20 stretches a 16-step sequence to 21, even when its slots are all empty.
    // This bypasses setProperty's limit, so the caller must keep step below maxSteps.
    if (s.length < step + 1)
        s.length = step + 1;

    // Clearing first makes room for eight new notes and lets a record of empty slots erase the
    // step.
    removeNotesAtStep (seq, step);
    for (int i = 0; i < juce::jmin (slots, (int) maxNotesPerStep); ++i)
    {
        const int state = attributes[i];
        if (state < 2 || state > 6)
            continue;

        Note n;
        n.row = 127 - juce::jlimit (0, 127, (int) noteNumbers[i]);
        n.start = (float) step;
        // A gate of 75 gives 0.75 of a step; addNote replaces this with 1 for states 4 and 5.
        n.length = (float) s.gate / 100.0f;
        n.level = (float) juce::jlimit (0, 127, (int) velocities[i]) / 127.0f;
        n.state = state;
        n.stepValue = juce::jlimit (1, 4, ratchet);
        addNote (seq, n);
    }
}

juce::ValueTree KelpinSequences::defaultTree (int seq)
{
    juce::ValueTree child (juce::Identifier (sequenceName (seq)));
    for (int number : kelpinSequenceParameterNumbers())
    {
        const auto& d = kelpinDescriptorAt (kelpinSequenceParameters(), number);
        child.setProperty (d.parameterId, d.getDefaultValue(), nullptr);
    }
    child.setProperty ("name", sequenceName (seq), nullptr);
    return child;
}

juce::ValueTree KelpinSequences::toTree (int seq, bool withStepValue) const
{
    const auto& s = sequences[(size_t) seq];
    juce::ValueTree child (juce::Identifier (sequenceName (seq)));
    child.setProperty ("Kelpin-0048", (double) s.length, nullptr);
    child.setProperty ("Kelpin-0049", (double) s.swing, nullptr);
    child.setProperty ("Kelpin-0050", gateText (s.gate), nullptr);
    child.setProperty ("name", sequenceName (seq), nullptr);

    if (! s.notes.empty())
    {
        juce::Array<juce::var> notes;
        for (const auto& n : s.notes)
        {
            // The note's length is not stored; fromTree derives it again from the gate. The order
            // of these fields is the file format that fromTree reads by position.
            juce::Array<juce::var> note { n.row, (double) n.start, (double) n.level, n.state };
            if (withStepValue)
                note.add (n.stepValue);
            notes.add (note);
        }
        child.setProperty ("notes", notes, nullptr);
    }
    return child;
}

void KelpinSequences::fromTree (int seq, const juce::ValueTree& child, bool withStepValue)
{
    auto& s = sequences[(size_t) seq];
    // Starting from defaults means a missing or refused property leaves length 0 or swing 50, and
    // old notes never mix with loaded ones.
    s = Sequence();

    if (const auto length = truncatedIn (child.getProperty ("Kelpin-0048"), 0, maxSteps))
        setProperty (seq, lengthNumber, *length);
    // setProperty tests the truncated number again: a swing of 49.5 arrives there as 49 and is
    // refused, so 50 stays.
    if (const auto swing = truncatedIn (child.getProperty ("Kelpin-0049"), 50, 75))
        setProperty (seq, swingNumber, *swing);
    const int gate = gateFromText (child.getProperty ("Kelpin-0050"));
    // The gate has to be settled before the notes are read, because each note's length is computed
    // from it.
    s.gate = gate > 0 ? gate : defaultGate;

    const auto* notes = child.getProperty ("notes").getArray();
    if (notes == nullptr)
        return;

    for (const auto& element : *notes)
    {
        const auto* a = element.getArray();
        // The count must match exactly, so withStepValue has to be the same as when the tree was
        // written; otherwise the notes are skipped.
        if (a == nullptr || a->size() != (withStepValue ? 5 : 4))
            continue;
        const auto row = wholeNumberIn (a->getReference (0), 0, 127);
        const auto start = wholeNumberIn (a->getReference (1), 0, maxSteps - 1);
        const auto& level = a->getReference (2);
        const auto state = wholeNumberIn (a->getReference (3), 2, 6);
        const auto stepValue = withStepValue ? wholeNumberIn (a->getReference (4), 1, 4) : std::optional<int> (1);
        if (! row || ! start || ! state || ! stepValue || ! isNumber (level)
            || ! ((double) level >= 0.0 && (double) level <= 1.0))
            continue;

        Note n;
        n.row = *row;
        n.start = (float) *start;
        n.level = (float) (double) level;
        n.state = *state;
        n.stepValue = *stepValue;
        n.length = (float) s.gate / 100.0f;
        addNote (seq, n);
    }
}

juce::Result KelpinSequences::parseFile (const void* data, size_t size, juce::ValueTree& tree)
{
    if ((juce::int64) size > maxFileSize)
        return juce::Result::fail ("it is too large");
    if (auto check = checkValueTreeData (data, size); check.failed())
        return check;

    // The tree is built only after the size and structure checks, and the caller's tree is
    // assigned only on success, so a failure leaves it untouched.
    auto loaded = juce::ValueTree::readFromData (data, size);
    if (! loaded.hasType ("Sequence") || ! loaded.hasProperty ("Kelpin-0048"))
        return juce::Result::fail ("it holds no sequence");

    tree = loaded;
    return juce::Result::ok();
}

juce::Result KelpinSequences::readFile (const juce::File& file, juce::ValueTree& tree)
{
    juce::MemoryBlock bytes;
    if (auto loaded = loadBoundedFile (file, maxFileSize, bytes); loaded.failed())
        return loaded;
    return parseFile (bytes.getData(), bytes.getSize(), tree);
}

} // namespace Lumenstation
