#pragma once

#include "SeqTabBarComponent.h"
#include "widgets/PianoGridListener.h"
#include "widgets/PianoRollComponent.h"

namespace Lumenstation
{
class SeqPage;

/** One sequence on a piano roll: 128 rows (row r is MIDI note 127 - r) by the sequence's length
    in steps, under the sequence's tab bar.

    The grid listens to its piano grid and hands every edit to the implementation's SequenceEditor,
    which stores it in the sequencer state and sends the device's messages at once (add, delete,
    velocity, attribute, ratchet); what the editor refuses, the piano grid does not apply. A step holds at most 8 notes and a sequence 512; a tie needs a next step
    inside the sequence; notes are not resized. The Delete key deletes the selected notes (the
    piano grid paces their removals without blocking); every other key goes on to the program. */
class SeqGrid : public juce::Component,
                public finchwork::widgets::PianoGridListener,
                private juce::KeyListener
{
public:
    static constexpr int maxNotesPerStep = 8;
    static constexpr int maxNotesPerSequence = 512;

    SeqGrid (SeqPage& page, int seqIndex);
    ~SeqGrid() override;

    finchwork::widgets::PianoGrid& getPianoGrid() noexcept        { return pianoRoll.getGrid(); }
    finchwork::widgets::PianoRollComponent& getPianoRoll() noexcept { return pianoRoll; }
    SeqTabBarComponent& getTabBar() noexcept                       { return *tabBar; }
    int getSeqIndex() const noexcept                               { return seqIndex; }

    /** Shows the notes of a sequence as the sequencer state holds them, sending nothing. A note
        without a length of its own is drawn as long as the sequence's gate makes it. */
    void showNotes (const Sequence& sequence);
    /** Shows one more note of the sequence, sending nothing; false when its step or the sequence
        is full. */
    bool showNote (const SequenceNote& note, const Sequence& sequence);
    /** Scrolls sideways by whole pages of the sequence's width. */
    void showPage (int page);

    void paint (juce::Graphics&) override;
    void resized() override;

    bool noteAction (int action, int value, finchwork::widgets::PianoGridNote* note) override;
    bool noteAdded (int row, float start, float length, float level, float stepValue, int state) override;
    bool noteRemoved (int row, float start, float length, int state) override;
    bool noteMoved (int oldRow, float oldStart, int newRow, float newStart, float length, float level,
                    int state, int stepValue) override;
    bool noteLengthChanged (int, float, float, int) override { return false; }
    bool gridCleared() override                               { return true; }
    bool canAddNote (finchwork::widgets::PianoGridNote* note) override;

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

private:
    /** The index of a grid note in the sequencer state, or -1. */
    int indexOf (int row, float start) const;
    /** Stores and sends a grid note's state; false when the state refuses it. */
    bool sendState (const finchwork::widgets::PianoGridNote& note, int state);
    bool tie (finchwork::widgets::PianoGridNote& note, int action, int value);
    /** A new note of a tie at the next step; null when the piano grid refuses it. */
    finchwork::widgets::PianoGridNote* addTieEnd (finchwork::widgets::PianoGridNote& note);

    SeqPage& page;
    const int seqIndex;
    finchwork::widgets::PianoRollComponent pianoRoll;
    std::unique_ptr<SeqTabBarComponent> tabBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqGrid)
};

} // namespace Lumenstation
