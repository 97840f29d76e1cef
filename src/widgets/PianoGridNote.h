#pragma once

#include "widgets/MidiGridItem.h"

namespace finchwork::widgets
{

class PianoGrid;

/** A note of a PianoGrid: placed by the grid from its row, start and length,
    it paints its state, level and step value and carries every mouse gesture
    on notes. It never changes the device's data itself: each change goes
    through the grid, which asks its PianoGridListener, or is reported to the
    listener's noteAction.

    States: 2 alternative kind, 3 ordinary note, 4 head, 5 middle and 6 end of a
    chain of tied notes, 7 ordinary note that also shows its step value.

    noteAction numbers: 2 and 3 (shift + right click on a note of state 3 or 2),
    4 and 6 (ctrl + right click on a note of state 3 or 6), 7 (alt + right
    click: the step value of a selected note was cycled), 8 (end of an alt level
    drag, once per selected note).
*/
class PianoGridNote : public MidiGridItem
{
public:
    /** Colour ids of a note's fill; the look-and-feel sets them. */
    enum ColourIds
    {
        noteColourId            = 0x99002008, // note fill
        noteAlternativeColourId = 0x99002009, // note fill, state 2
        noteChainColourId       = 0x9900200A, // note fill, states 4 to 6
        noteSecondColourId      = 0x9900200B  // the note's second colour
    };

    explicit PianoGridNote (PianoGrid* owner);
    ~PianoGridNote() override = default;

    /** Sets row, start, length and level (no listener call, no placement). */
    void setNote (int row, float start, float length, float level);

    int getRow() const noexcept                  { return row; }
    void setRow (int newRow) noexcept            { row = newRow; }
    float getLength() const noexcept             { return length; }
    void setLength (float newLength) noexcept    { length = newLength; }
    float getLevel() const noexcept              { return level; }
    void setLevel (float newLevel) noexcept      { level = newLevel; }
    int getStepValue() const noexcept            { return stepValue; }
    void setStepValue (int newValue) noexcept    { stepValue = newValue; }
    int getState() const noexcept                { return state; }
    void setState (int newState) noexcept        { state = newState; }

    /** State 2 when true, 3 when false; returns the new state. */
    int setStateFlag (bool alternative) noexcept { state = alternative ? 2 : 3; return state; }

    bool isResizing() const noexcept             { return resizing; }
    bool isLevelEditing() const noexcept         { return levelEditing; }

    void startResize();
    void endResize();
    void startLevelEdit();
    void endLevelEdit();

    /** One step of a length drag; the event is relative to the pressed note. */
    void dragResize (const juce::MouseEvent& e);

    /** One step of a level drag: the level falls by a thousandth per pixel
        that the pointer moved down from the press. */
    void dragLevel (const juce::MouseEvent& e);

    /** Retypes the grid's note at (start, row): the one of stateA gets newA, or
        else the one of stateB gets newB. Returns the note changed, or null. */
    PianoGridNote* setNeighbourState (float start, int row, int stateA, int stateB, int newA, int newB);

    /** Below 1 becomes 1; otherwise one up, and past 4 it wraps (4 gives 1). */
    void cycleStepValue();

    /** The level as shown on the note: (int) (level x 127). */
    juce::String getLevelText() const;

    /** The fill the note is painted with, alpha included. */
    juce::Colour getFillColour() const;

    void drag (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    bool isOverResizeEdge (const juce::MouseEvent& e) const { return e.x >= getWidth() - 2; }
    void selectChain();
    void deleteWithChainRepair();

    int row = 0;
    float length = 0.0f;
    float level = 1.0f;
    int stepValue = 0;
    int state = 3;
    PianoGrid* grid;
    bool resizing = false;
    bool levelEditing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoGridNote)
};

} // namespace finchwork::widgets
