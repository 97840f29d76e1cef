#pragma once

namespace finchwork::widgets
{

class PianoGridNote;

/** What a piano grid offers to its owner before it changes a note.

    The owner (a step-sequencer editor) turns every accepted change into device
    messages. Every callback answers true to let the grid apply the change and
    false to leave the grid unchanged. Rows count from the top (row 0 is the
    highest note); starts and lengths are in the grid's position units; levels
    run from 0 to 1.
*/
class PianoGridListener
{
public:
    virtual ~PianoGridListener() = default;

    /** A note gesture that the grid does not carry out itself (see PianoGridNote
        for the action numbers). The answer is not used. */
    virtual bool noteAction (int action, int value, PianoGridNote* note) = 0;

    /** The user drew a new note; true lets it join the grid. */
    virtual bool noteAdded (int row, float start, float length, float level, float stepValue, int state) = 0;

    /** A note is about to be removed; true lets it go (a right click on it). */
    virtual bool noteRemoved (int row, float start, float length, int state) = 0;

    /** A drag wants to move a note; true lets it move. */
    virtual bool noteMoved (int oldRow, float oldStart, int newRow, float newStart,
                            float length, float level, int state, int stepValue) = 0;

    /** A note's length is about to change; the length passed is the current one.
        True lets the new length be applied. */
    virtual bool noteLengthChanged (int row, float start, float length, int state) = 0;

    /** Every note of the grid was deleted. The answer is not used. */
    virtual bool gridCleared() = 0;

    /** Asked before any note is added while the grid has a note limit; the note
        is not yet in the grid. True allows the addition. */
    virtual bool canAddNote (PianoGridNote* note) = 0;
};

} // namespace finchwork::widgets
