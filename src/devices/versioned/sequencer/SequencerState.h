#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include "devices/versioned/protocol/SequenceStepData.h"
#include <array>
#include <functional>
#include <vector>

namespace Lumenstation
{
class AppEnvironment;

/** One note of a Halvo or Merrow sequence. The grid shows it on row 127 - note, starting at the
    step `start`, `length` steps long. */
struct SequenceNote
{
    int note = 60;            // MIDI note 0-127
    float start = 0.0f;       // in steps; the note belongs to step (int) start
    float length = 1.0f;      // in steps
    float level = 1.0f;       // 0-1, velocity / 127
    int state = 3;            // the note attribute: 2 legato, 3 normal, 4 tie start, 5 tie continue, 6 tie end
    int ratchet = 0;          // the ratchet count of its step

    int row() const noexcept        { return 127 - note; }
    int step() const noexcept       { return (int) start; }
    int velocity() const noexcept   { return juce::jlimit (0, 127, (int) (level * 127.0f)); }
    bool tiesIntoNextStep() const noexcept { return state == 4 || state == 5; }
    bool operator== (const SequenceNote& o) const
    {
        return note == o.note && start == o.start && length == o.length && level == o.level && state == o.state && ratchet == o.ratchet;
    }
};

/** One of the eight sequences. Swing and gate hold the ids of the tab bar's items: swing 50 is
    "0FF", 54-80 the percentages; gate 1 is "RAND", 10-80 the percentages; 0 is no item. */
struct Sequence
{
    int length = 1;           // steps, 0-64
    int swing = 50;
    int gate = 80;
    std::vector<SequenceNote> notes;   // in the order they were added

    bool operator== (const Sequence& o) const { return length == o.length && swing == o.swing && gate == o.gate && notes == o.notes; }
};

/** The eight step sequences of a Halvo or Merrow, as the sequencer page shows them and the
    project, the sequence files and the device syncs read and write them. It lives in the device's
    implementation (so it exists with no page) and tells its listeners of every change; it never
    sends anything itself: user edits go through SequenceEditor, which changes the state and sends
    the device messages.

    The state keeps the device's limits: at most eight notes start at one step and at most 512 notes
    are in one sequence; a note beyond them is refused. Used on the message thread, or under the
    message-manager lock by the sync tasks. */
class SequencerState
{
public:
    static constexpr int numSequences = 8;
    static constexpr int maxLength = 64;
    static constexpr int notesPerStep = 8;
    static constexpr int maxNotes = 512;

    /** The parameter id prefix ("HALVO" or "MERROW") names the properties of saved sequences. */
    explicit SequencerState (const juce::String& parameterPrefix);

    //==============================================================================
    /** What the sequencer page follows. Every callback comes after the change, on the message
        thread or from a sync task that holds the message-manager lock (a read empties sequences). */
    struct Listener
    {
        virtual ~Listener() = default;
        /** A note was added at that index of the sequence's notes. */
        virtual void noteAdded (int /*seq*/, int /*index*/) {}
        /** The note that was at that index was removed (the ones after it moved down). */
        virtual void noteRemoved (int /*seq*/, int /*index*/, const SequenceNote& /*removed*/) {}
        /** The note at that index changed: moved, resized, another level, state or ratchet. */
        virtual void noteChanged (int /*seq*/, int /*index*/, const SequenceNote& /*before*/) {}
        /** Length, swing or gate of the sequence changed. */
        virtual void propertiesChanged (int /*seq*/) {}
        /** The whole sequence was replaced or emptied (a read from the device, a load, a reset). */
        virtual void sequenceReplaced (int /*seq*/) {}
    };

    void addListener (Listener* listener)    { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    //==============================================================================
    /** Null for an index outside 0-7. */
    const Sequence* get (int seq) const;
    static bool isValidSequence (int seq) noexcept { return seq >= 0 && seq < numSequences; }

    /** The indices of the notes starting at that step, the last added first. */
    std::vector<int> notesAtStep (int seq, int step) const;
    /** The index of the note at that row and start (as the grid finds it), or -1. */
    int findNote (int seq, int note, int step) const;

    //==============================================================================
    // Changes. None sends anything; each tells the listeners.

    /** Adds a note; false (and nothing changes) when the sequence is invalid, the note is outside
        0-127, the start outside 0-63, or the step or the sequence is full. */
    bool addNote (int seq, const SequenceNote& note);
    /** Removes the note at that index; false when there is none. */
    bool removeNote (int seq, int index);
    /** Replaces the note at that index (a move keeps the limits: false when its new step is full). */
    bool changeNote (int seq, int index, const SequenceNote& note);
    /** Removes every note starting at that step. */
    void removeNotesAtStep (int seq, int step);

    /** Each clamps to its range or ignores a value that names no item, as the tab bar would. */
    void setLength (int seq, int length);
    void setSwing (int seq, int swingItemId);
    void setGate (int seq, int gateItemId);

    /** Replaces a whole sequence (its notes checked against the limits; refused notes left out). */
    void replace (int seq, const Sequence& sequence);
    /** Empties the notes of one sequence (its properties stay). */
    void clearNotes (int seq);
    /** Empties the notes of all eight. */
    void clearAllNotes();
    /** Every sequence empty at length 0, swing "0FF" and gate "80%": what a reconnect shows
        until the device reports its sequences. */
    void resetToDefaults();

    //==============================================================================
    // Steps as the step message (71) carries them.

    /** The notes starting at that step, the last added first (at most eight); the ratchet is
        that of the last note taken (0 for an empty step). */
    SequenceStepData stepData (int seq, int step) const;
    /** Puts a step the device reported into its sequence: the sequence grows to hold the step, the
        notes get the length of the sequence's gate (a tie into the next step 1.0). With
        replaceStep the notes that started at that step go first; else a note already there is not
        added twice. Nothing for a sequence outside 0-7 or a step outside 0-63. */
    void applyStep (const SequenceStepData& step, bool replaceStep);

    //==============================================================================
    // The device's values.

    /** The swing item a device value selects: 0-50 "0FF", a percentage its item, else 0 (none). */
    static int swingItemForDeviceValue (int value) noexcept;
    /** The gate item a device value selects (0 "RAND", a percentage its item), or -1 for a value
        that names no item (the gate stays as it was). */
    static int gateItemForDeviceValue (int value) noexcept;
    /** The values the device takes: swing "0FF" -> 0, gate "RAND" -> 0, else the percentage. */
    static int swingDeviceValue (int swingItemId) noexcept;
    static int gateDeviceValue (int gateItemId) noexcept;
    /** The texts of the items ("0FF", "54%", "RAND", "80%"); empty for no item. */
    static juce::String swingText (int swingItemId);
    static juce::String gateText (int gateItemId);
    /** The item id of such a text ("80%" -> 80, "RAND" -> 1, "0FF" and "OFF" -> 50), 0 for none. */
    static int swingItemForText (const juce::String& text);
    static int gateItemForText (const juce::String& text);
    /** The note length a gate gives: the percentage / 100, and 0.99 for "RAND" or no gate. */
    static float noteLengthForGate (int gateItemId) noexcept;

    //==============================================================================
    // Projects and sequence files: one child per sequence ("Seq1" ... "Seq8"), with the length
    // (number), swing and gate (texts) under the family's parameter ids and the notes as an array
    // of [row, start, level, state, ratchet].

    const juce::String& getParameterPrefix() const noexcept { return parameterPrefix; }
    juce::Identifier lengthId() const { return parameterPrefix + "-0048"; }
    juce::Identifier swingId() const  { return parameterPrefix + "-0049"; }
    juce::Identifier gateId() const   { return parameterPrefix + "-0050"; }
    static juce::String childName (int seq) { return "Seq" + juce::String (seq + 1); }

    /** Writes the sequence's properties (and notes, when it has any) onto the tree. */
    void writeSequence (int seq, juce::ValueTree& child) const;
    /** A sequence read from such a tree: missing properties give no item / length 0, notes get the
        length of the gate; notes that are no array, have values out of range or exceed the limits
        are left out. */
    Sequence readSequence (const juce::ValueTree& child) const;
    /** The child of a default sequence: length 0.0, swing "OFF", gate "80%", its name. */
    juce::ValueTree makeDefaultSeqState (const juce::String& name) const;

private:
    Sequence* at (int seq);
    bool fits (const Sequence& s, int step, int ignoreIndex) const;
    void setProperty (int seq, int Sequence::* member, int value);
    template <typename Call> void tell (Call&& call) { listeners.call (call); }

    const juce::String parameterPrefix;
    std::array<Sequence, numSequences> sequences;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (SequencerState)
};

//==============================================================================
/** The builders of the sequence messages of one family (each with the signature and the byte
    layout of VersionedSequencerBuilders). */
struct SequenceBuilders
{
    juce::MidiMessage (*noteAdd) (juce::uint8 note, juce::uint8 step, juce::uint8 seq, bool request);
    juce::MidiMessage (*noteVelocity) (juce::uint8 note, juce::uint8 step, juce::uint8 velocity, juce::uint8 seq, bool request);
    juce::MidiMessage (*noteDelete) (juce::uint8 step, juce::uint8 seq, juce::uint8 note, bool request);
    juce::MidiMessage (*noteAttribute) (juce::uint8 seq, juce::uint8 step, juce::uint8 note, juce::uint8 state, bool request);
    juce::MidiMessage (*stepRatchet) (juce::uint8 seq, juce::uint8 step, juce::uint8 ratchet, bool request);
    juce::MidiMessage (*length) (juce::uint8 value, juce::uint8 seq, bool request);
    juce::MidiMessage (*swing) (juce::uint8 value, juce::uint8 seq, bool request);
    juce::MidiMessage (*gate) (juce::uint8 value, juce::uint8 seq, bool request);
    juce::MidiMessage (*seqInfo) (juce::uint8 seq, juce::uint8 length, juce::uint8 gate, juce::uint8 swing, bool request);
    juce::MidiMessage (*stepData) (juce::uint8 seq, juce::uint8 step, juce::uint8 ratchet, const juce::uint8* data, size_t n, bool request);
    juce::MidiMessage (*clearSeq) (juce::uint8 seq, bool omitValue);

    template <typename Builders>
    static SequenceBuilders of()
    {
        return { &Builders::buildSeqNoteAdd, &Builders::buildSeqNoteVelocity, &Builders::buildSeqNoteDelete,
                 &Builders::buildSeqNoteAttribute, &Builders::buildSeqStepRatchet, &Builders::buildSequencerLength,
                 &Builders::buildSequencerSwing, &Builders::buildSequencerGate, &Builders::buildSeqInfo,
                 &Builders::buildSeqStepData, &Builders::buildClearSeq };
    }
};

/** The user's edits of the sequences: each changes the SequencerState and sends what the device
    needs, at once, through the sender (AppEnvironment::sendToMidiOutputs), then reports a change
    of settings. The sequencer page calls these for every edit the user makes; values from the
    device or a project go straight into the state and are never sent back.

    Sent per edit:
    - addNote: 68, 6E, 69, 58 for the new note
    - moveNote: 6A for the old place, then 68, 6E, 69, 58 for the new one
    - removeNote: 6A
    - setNoteState: 6E; setNoteLevel: 69; setStepRatchet: 58 (the ratchet of every note at the step)
    - setLength "Sequencer Length" (6B), setSwing "Sequencer Swing" (6C), setGate "Sequencer Gate" (6D).
      With resizeNotesOnGate (Merrow) a gate change also gives every note of the sequence the
      gate's length.

    An edit the state refuses (a full step, a tie out of the last step, an index that is no note)
    sends nothing and returns false. */
class SequenceEditor
{
public:
    SequenceEditor (SequencerState& state, AppEnvironment* sender, SequenceBuilders builders, bool resizeNotesOnGate);

    bool addNote (int seq, const SequenceNote& note);
    bool moveNote (int seq, int index, int newNote, float newStart);
    bool removeNote (int seq, int index);
    /** Refuses a tie (4 or 5) on a note of the sequence's last step: nothing follows it. */
    bool setNoteState (int seq, int index, int state);
    bool setNoteLevel (int seq, int index, float level);
    bool setNoteLength (int seq, int index, float length);   // local only: the device derives lengths from the gate
    bool setStepRatchet (int seq, int step, int ratchet);
    void setLength (int seq, int length);
    void setSwing (int seq, int swingItemId);
    void setGate (int seq, int gateItemId);

    SequencerState& getState() noexcept { return state; }
    bool resizesNotesOnGate() const noexcept { return resizeNotesOnGate; }

private:
    void send (const juce::MidiMessage& message, const juce::String& description = {});
    void sendNote (int seq, const SequenceNote& note);
    void changed();

    SequencerState& state;
    AppEnvironment* const sender;
    const SequenceBuilders builders;
    const bool resizeNotesOnGate;
};

} // namespace Lumenstation
