#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <vector>

namespace Lumenstation
{

/** The Kelpin's eight step sequences without a window: per sequence its length (0 to 64
    steps), swing (50 to 75), gate percentage (10, 25, 50, 75 or 90) and notes.

    A note keeps the fields the sequence grid shows: row (127 - note number), start step, length
    in steps, level (velocity / 127), state (2 Legato, 3 Standard, 4 TieStart, 5 TieContinue,
    6 TieEnd) and step value (the ratchet count of its step, 1 to 4). At most eight notes start
    on one step and a sequence holds at most 512 notes. */
class KelpinSequences
{
public:
    static constexpr int numSequences = 8;
    static constexpr int maxSteps = 64;
    static constexpr int maxNotesPerStep = 8;
    static constexpr int maxNotesPerSequence = 512;
    static constexpr int defaultGate = 90;
    /** A sequence file is far smaller: eight notes on each of 64 steps take about 30 kB. */
    static constexpr juce::int64 maxFileSize = 1024 * 1024;

    struct Note
    {
        int row = 0;
        float start = 0.0f;
        float length = 1.0f;
        float level = 1.0f;
        int state = 3;
        int stepValue = 1;

        bool operator== (const Note& o) const
        {
            return row == o.row && start == o.start && level == o.level && state == o.state && stepValue == o.stepValue;
        }
    };

    struct Sequence
    {
        int length = 0;
        int swing = 50;
        int gate = defaultGate;
        std::vector<Note> notes;
    };

    /** Eight empty sequences of one step each: what a new sequence page shows until the
        sequences are reset (length 0), loaded or reported by the keyboard. */
    KelpinSequences();

    static bool isValidGate (int gate) noexcept;
    /** The velocity of a level: level x 127, truncated (a level read as v / 127 gives v back). */
    static int velocityOf (float level) noexcept { return juce::jlimit (0, 127, (int) (level * 127.0f + 1.0e-3f)); }
    /** "Legato", "Standard", "TieStart", "TieContinue", "TieEnd", or "" for another state. */
    static juce::String stateName (int state);
    /** "Seq1" to "Seq8". */
    static juce::String sequenceName (int seq) { return "Seq" + juce::String (seq + 1); }

    /** Sequence seq (0 to 7); callers check the index. */
    Sequence& operator[] (int seq)             { return sequences[(size_t) seq]; }
    const Sequence& operator[] (int seq) const { return sequences[(size_t) seq]; }

    // Properties by their parameter number (107 length, 108 swing, 109 gate). A value outside
    // the property's range is refused (false).
    int getProperty (int seq, int number) const;
    bool setProperty (int seq, int number, int value);

    /** Adds a note when its start step has room and the sequence is not full; ties (4 and 5)
        get the length 1. */
    bool addNote (int seq, Note note);
    /** The indices of the notes starting on a step, highest index first. */
    std::vector<int> noteIndicesAtStep (int seq, int step) const;
    /** Removes the notes that start on a step. */
    void removeNotesAtStep (int seq, int step);
    /** Removes the note on that row starting on that step; false when there is none. */
    bool removeNoteAt (int seq, int row, int step);
    void clearNotes();
    /** Length 0, swing 50, gate 90 and no notes in every sequence. */
    void resetToDefaults();

    /** Fills a step record of 25 bytes: note numbers, velocities and states of at most eight
        notes starting on the step, then the step's ratchet in byte 24. */
    void fillStepRecord (int seq, int step, juce::uint8* record) const;
    /** Replaces the notes of a step with those of a record from the device: slot i holds
        notes[i], velocities[i] and attributes[i]; slots whose attribute is not 2 to 6 are empty. */
    void applyStepRecord (int seq, int step, int ratchet, const juce::uint8* notes,
                          const juce::uint8* velocities, const juce::uint8* attributes, int slots);

    /** The sequence children of a state tree: Seq1 to Seq8 with length, swing, gate and notes. */
    juce::ValueTree toTree (int seq, bool withStepValue = true) const;
    static juce::ValueTree defaultTree (int seq);
    /** Reads one sequence from a child tree (or an invalid tree: the defaults). A note that is
        not an array of five numbers in range is dropped; a missing or unreadable gate is 90%.
        Without step values a note has four numbers (row, start, level, state) and step value 1. */
    void fromTree (int seq, const juce::ValueTree& child, bool withStepValue = true);

    /** The tree of a sequence file's bytes: refused (with the reason) unless they pass the
        bounded value-tree check and hold a "Sequence" with a length, before anything is built. */
    static juce::Result parseFile (const void* data, size_t size, juce::ValueTree& tree);
    /** Loads at most maxFileSize bytes from a sequence file and parses them. */
    static juce::Result readFile (const juce::File& file, juce::ValueTree& tree);

private:
    std::array<Sequence, numSequences> sequences;
};

} // namespace Lumenstation
