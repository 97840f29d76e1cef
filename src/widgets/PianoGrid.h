#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include "widgets/MidiGrid.h"
#include "widgets/PianoGridListener.h"
#include "widgets/PianoGridNote.h"
#include "widgets/PianoRow.h"

namespace finchwork::widgets
{

/** A MidiGrid with one row per MIDI note (the highest note at the top), a key
    column at the left edge and PianoGridNote items.

    Every change the user makes is offered to the listener first; its answer
    decides whether the change happens. Without a listener such changes are
    refused.
*/
class PianoGrid : public MidiGrid,
                  private juce::Timer
{
public:
    /** Colour ids of the key rows; the look-and-feel sets them. */
    enum ColourIds
    {
        blackKeyRowColourId = 0x99002001, // rows of the black keys
        whiteKeyRowColourId = 0x99002003  // rows of the white keys
    };

    PianoGrid();
    ~PianoGrid() override;

    //==============================================================================
    void setNumRows (int rows);
    int getNumRows() const noexcept                     { return numRows; }
    /** Clamped to 0 ... numRows. */
    void setFirstRow (int row);
    int getFirstRow() const noexcept                    { return firstRow; }
    void setRowHeight (int pixels) noexcept             { rowHeight = pixels; }
    int getRowHeight() const noexcept                   { return rowHeight; }

    /** Width stepWidth x numSteps + leftMargin, height rowHeight x numRows. */
    void updateSize();

    /** Sets the grid up as a step sequencer's: one position unit and one cell per step, one
        step to begin with, 128 rows from the top, no header and no position line, notes that
        keep their length, the note limit given and new notes of that length. */
    void setUpStepSequencer (int noteLimit, int pixelsPerStep, int pixelsPerRow, float newNoteLength);

    /** A line of the help text that lists the grid's mouse gestures: the top-left corner of its
        200 x 14 box and its text. */
    struct GestureHelpLine { int x, y; const char* text; };
    /** The help in three columns, the first at x = column. */
    static std::vector<GestureHelpLine> getGestureHelp (int column);
    /** Draws the help in white, 14 pixels high, each line left-aligned in its box. */
    static void drawGestureHelp (juce::Graphics& g, int column);

    /** Removals still pending from deleteSelectedItems go to the old listener at once before the
        new one takes over, and to the listener when the grid is destroyed: a listener that goes
        away before the grid calls setListener (nullptr) while it is still whole. */
    void setListener (PianoGridListener* newListener);
    PianoGridListener* getListener() const noexcept     { return listener; }
    /** -1: additions go ahead without asking; otherwise canAddNote is asked. */
    void setNoteLimit (int limit) noexcept              { noteLimit = limit; }
    void setItemLimit (int limit) noexcept              { noteLimit = limit; }
    int getNoteLimit() const noexcept                   { return noteLimit; }
    /** Length of a drawn note and, while snapping, the shortest length. */
    void setDefaultNoteLength (float length) noexcept   { defaultNoteLength = length; }
    void setMinNoteLength (float length) noexcept       { defaultNoteLength = length; }
    float getDefaultNoteLength() const noexcept         { return defaultNoteLength; }
    void setLengthEditable (bool editable) noexcept     { lengthEditable = editable; }
    bool isLengthEditable() const noexcept              { return lengthEditable; }

    PianoRow& getPianoRow() noexcept                    { return *pianoRow; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    PianoGridNote* getNote (int index) const noexcept   { return dynamic_cast<PianoGridNote*> (getItem (index)); }
    PianoGridNote* getPendingNote() const noexcept      { return pendingNote.getComponent(); }

    //==============================================================================
    juce::Rectangle<int> getNoteBounds (const PianoGridNote& note) const;

    /** Maps a point in grid coordinates to a row and a position; true when the
        point lies on a shown row. Both results are clamped into the grid. */
    bool getPositionAt (int x, int y, int& row, float& position) const;

    //==============================================================================
    /** Shows a note that the device already holds (asks only canAddNote). */
    bool addNote (int row, float start, int stepValue, float length, float level, int state);
    bool addNote (int row, float start, float length);

    /** Adds a note the user made: asks canAddNote (with a limit), then
        noteAdded; on success the note is owned by the grid and becomes the only
        selected note. On false the caller still owns the note. */
    bool addNoteItem (PianoGridNote* note);

    /** Removes a note when the listener's noteRemoved accepts it. */
    void removeItem (PianoGridNote* note, bool deleteNote);

    /** Deletes every selected note at once and reports each one to noteRemoved,
        100 ms apart, without blocking the message thread. Until the last report
        has gone out the grid takes no mouse gestures, so the device receives
        the removals before any later edit. Returns the number deleted. */
    int deleteSelectedItems();

    /** True while removals of deleteSelectedItems are still to be reported. */
    bool hasPendingRemovals() const noexcept            { return ! pendingRemovals.isEmpty(); }
    /** Reports every pending removal to the listener now, without the spacing. */
    void sendPendingRemovals();

    void clear (bool notify);
    void moveNote (PianoGridNote* note, int row, float start);
    void setNoteLength (PianoGridNote* note, float start, float length);
    void setNoteLevel (PianoGridNote* note, float level);

    /** Gives every note whose state's bit is set in stateMask (every note when
        the mask is 0) that length, without asking the listener. */
    void setLengthOfNotes (float length, unsigned int stateMask);
    void setStepValueAt (float position, int value);
    PianoGridNote* findNote (float start, int row, int state) const;
    void toggleNoteType (PianoGridNote* note, int type);

    //==============================================================================
    void setViewport (juce::Viewport* newViewport) noexcept { viewport = newViewport; }
    juce::Viewport* getViewport() const noexcept        { return viewport; }
    void scrollToEnd();
    void scrollToPage (int page);

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int removalSpacingMs = 100;
    /** The clock in milliseconds that the removals' spacing counts on: the system's millisecond
        counter unless set (a test moves one of its own). */
    void setClock (std::function<juce::uint32()> now) { clock = std::move (now); }

private:
    friend class PianoRollComponent;

    struct Removal { int row; float start; float length; int state; };

    float totalLength() const noexcept { return (float) (numSteps * stepResolution); }
    bool isDrawGesture (const juce::MouseEvent& e) const noexcept
    {
        return e.mods.isLeftButtonDown() && e.mods.isCtrlDown();
    }
    void detachNote (PianoGridNote* note);
    void sendNextRemoval();
    void timerCallback() override;

    juce::Viewport* viewport = nullptr;
    std::unique_ptr<PianoRow> pianoRow;
    juce::Component::SafePointer<PianoGridNote> pendingNote;
    int noteLimit = -1;
    int pendingRow = -1;
    float pendingStart = -1.0f;
    int numRows = 128;
    int firstRow = 0;
    int rowHeight = 16;
    float defaultNoteLength = 1.0f;
    bool lengthEditable = true;
    juce::MidiKeyboardState keyboardState;
    PianoGridListener* listener = nullptr;

    juce::Array<Removal> pendingRemovals;
    juce::uint32 lastRemovalSent = 0;
    bool anyRemovalSent = false;
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoGrid)
};

} // namespace finchwork::widgets
