/*
 * Places notes on a grid of rows and steps, converts between pixels and positions, and turns mouse
 * gestures into note edits. A draw gesture creates a note on the press, stretches it during the
 * drag and settles its length on release, with the listener asked on the press and on release.
 * Deleting the selection takes the notes off the grid at once but queues their reports, which a
 * timer hands to the listener one at a time. The selection holds plain pointers to notes the item
 * list owns, so a note has to leave the selection before it is deleted.
 */
#include "widgets/PianoGrid.h"

namespace finchwork::widgets
{

PianoGrid::PianoGrid()
{
    // The same 52 pixels serve as header offset, left margin, key width and the column width in
    // resized(); they have to change together, or the cells no longer begin where the key column
    // ends.
    setHeaderOffset (52);
    leftMargin = 52;
    pianoRow = std::make_unique<PianoRow> (*this);
    pianoRow->setKeyWidth (52.0f);
    addAndMakeVisible (*pianoRow);
}

PianoGrid::~PianoGrid()
{
    // The notes are gone from the editor, so the device must hear of them too.
    sendPendingRemovals();

    // Deselecting writes to each note, so it has to happen while the notes still exist.
    selectedItems.deselectAll();
    items.clear (true);
    pianoRow.reset();
}

//==============================================================================
void PianoGrid::setNumRows (int rows)
{
    numRows = rows;
    // Clamps the first row again for the new count: with first row 100, going from 128 rows to 64
    // brings it down to 64.
    setFirstRow (firstRow);
}

void PianoGrid::setFirstRow (int row)
{
    // The inner jmax keeps the upper limit from falling below the lower one. A first row equal to
    // numRows is allowed and shows no rows.
    firstRow = juce::jlimit (0, juce::jmax (0, numRows), row);
}

void PianoGrid::updateSize()
{
    setSize (stepWidth * numSteps + leftMargin, rowHeight * numRows);
}

void PianoGrid::setUpStepSequencer (int limit, int pixelsPerStep, int pixelsPerRow, float newNoteLength)
{
    setNoteLimit (limit);
    setStepResolution (1);
    setSnapDivisions (1);
    setNumSteps (1);
    setStepWidth (pixelsPerStep);
    setLengthEditable (false);
    setIndicatorVisible (false);
    setHeaderVisible (false);
    setNumRows (128);
    setFirstRow (0);
    setRowHeight (pixelsPerRow);
    // The key column holds a row height of its own, so it is set along with the grid's to keep the
    // keys level with the rows.
    pianoRow->setRowHeight ((float) pixelsPerRow);
    setDefaultNoteLength (newNoteLength);
}

std::vector<PianoGrid::GestureHelpLine> PianoGrid::getGestureHelp (int c)
{
    return { { c, 12, "SELECT/DRAG: Shift + Left Click" },
             { c, 26, "INSERT: Ctrl/Command + Left Click" },
             { c, 40, "DELETE: Right Click" },
             { c + 200, 26, "LEGATO: Shift + Right Click" },
             { c + 200, 40, "TIE: Ctrl/Command + Right Click" },
             { c + 400, 26, "VELOCITY: Alt/Option + Left Click" },
             { c + 400, 40, "RATCHET: Alt/Option + Right Click" } };
}

void PianoGrid::drawGestureHelp (juce::Graphics& g, int column)
{
    g.setColour (juce::Colour (0xffffffff));
    g.setFont (juce::Font ("Myriad Pro", 14.0f, juce::Font::plain).withTypefaceStyle ("Light"));
    for (const auto& line : getGestureHelp (column))
        g.drawText (line.text, line.x, line.y, 200, 14, juce::Justification::centredLeft, true);
}

//==============================================================================
juce::Rectangle<int> PianoGrid::getNoteBounds (const PianoGridNote& note) const
{
    int x, width;

    // Zero divisions means no snapping, and it must not reach the other branch, which divides by
    // it. With 12 pixels and 4 units per step a unit is 3 pixels wide, so start 5 and length 2
    // give x = leftMargin + 15 and width 6.
    if (snapDivisions == 0)
    {
        const auto f = (float) stepWidth / (float) stepResolution;
        x = leftMargin + juce::roundToInt (note.getStart() * f);
        width = juce::roundToInt (note.getLength() * f);
    }
    else
    {
        // With 4 units and 2 cells per step, a cell is 2 units and 6 pixels wide: start 6 is cell
        // 3, 18 pixels from the margin. The start is not rounded to a whole cell here; snapping
        // happens in getPositionAt.
        const auto unitsPerCell = 1.0f / ((float) snapDivisions / (float) stepResolution);
        const auto pixelsPerCell = (float) stepWidth / (float) snapDivisions;
        x = leftMargin + juce::roundToInt ((note.getStart() / unitsPerCell) * pixelsPerCell);
        width = juce::roundToInt ((note.getLength() / unitsPerCell) * pixelsPerCell);
    }

    const auto row = note.getRow();

    // A note on a row that is not shown shrinks to one pixel at the margin, so it does not cover
    // the shown rows.
    if (row < firstRow || row >= numRows)
        return { leftMargin, 0, 1, 1 };

    return { x, (int) ((float) (row - firstRow) * (float) rowHeight), width, rowHeight };
}

bool PianoGrid::getPositionAt (int x, int y, int& row, float& position) const
{
    const auto dx = (float) (x - leftMargin);

    if (snapDivisions == 0)
    {
        position = dx / ((float) stepWidth / (float) stepResolution);
    }
    else
    {
        // Dropping the fraction yields the left edge of the cell under the point. With 12 pixels,
        // 4 units and 2 cells per step, dx = 40 is 6.67 cells, so cell 6 and position 12.
        const auto cell = std::trunc (dx / ((float) stepWidth / (float) snapDivisions));
        position = cell * (1.0f / ((float) snapDivisions / (float) stepResolution));
    }

    row = -1;
    bool hit = false;

    // Integer division rounds toward zero, so without the y test a point just above the grid would
    // count as the first shown row. The height test prevents a division by zero.
    if (y >= 0 && rowHeight > 0)
    {
        const auto r = firstRow + y / rowHeight;

        if (r < numRows)
        {
            row = r;
            hit = true;
        }
    }

    // Both results are clamped even on a miss, where row -1 becomes 0, so the return value is the
    // sole sign of a miss. It depends on y alone.
    position = juce::jlimit (0.0f, juce::jmax (0.0f, totalLength()), position);
    row = juce::jlimit (0, juce::jmax (0, numRows - 1), row);
    return hit;
}

//==============================================================================
bool PianoGrid::addNote (int row, float start, int stepValue, float length, float level, int state)
{
    // The unique_ptr keeps ownership until the note is accepted; on refusal it deletes the note,
    // which also removes it from its parent component.
    auto note = std::make_unique<PianoGridNote> (this);
    addAndMakeVisible (*note);
    note->setNote (row, start, length, level);
    note->setStepValue (stepValue);
    note->setState (state);
    // The bounds are computed from the row, start and length, so setNote has to come first.
    note->setBounds (getNoteBounds (*note));

    // With a limit set, a missing listener counts as a refusal.
    if (noteLimit != -1 && (listener == nullptr || ! listener->canAddNote (note.get())))
        return false;

    items.add (note.release());
    return true;
}

bool PianoGrid::addNote (int row, float start, float length)
{
    return addNote (row, start, 0, length, 1.0f, 3);
}

bool PianoGrid::addNoteItem (PianoGridNote* note)
{
    if (note == nullptr)
        return false;

    if (noteLimit != -1 && (listener == nullptr || ! listener->canAddNote (note)))
        return false;

    // A note drawn where others start takes the step value of the latest of them.
    int stepValue = 1;

    // Searches from the newest item down. The new note is not in the list yet, so it cannot match
    // itself; starts must be exactly equal.
    for (int i = items.size(); --i >= 0;)
    {
        if (auto* other = getNote (i); other != nullptr && other->getStart() == note->getStart())
        {
            stepValue = other->getStepValue();
            break;
        }
    }

    note->setStepValue (stepValue);

    // The listener is asked before the grid takes the note in, so a refusal leaves the list and
    // the selection as they were.
    if (listener == nullptr
         || ! listener->noteAdded (note->getRow(), note->getStart(), note->getLength(), note->getLevel(),
                                   (float) note->getStepValue(), note->getState()))
        return false;

    addAndMakeVisible (note);
    items.add (note);
    selectItem (note, true);
    return true;
}

// Takes a note out of the selection and the item list without deleting it.
void PianoGrid::detachNote (PianoGridNote* note)
{
    selectedItems.deselect (note);
    // The false argument takes the note out of the list without deleting it.
    items.removeObject (note, false);

    // The safe pointer clears itself only when the note is deleted; a note that is detached but
    // kept would otherwise remain the target of the drag.
    if (pendingNote == note)
        pendingNote = nullptr;
}

void PianoGrid::removeItem (PianoGridNote* note, bool deleteNote)
{
    // The listener receives the note's values while it is still in the grid; a refusal or a
    // missing listener leaves it there.
    if (note == nullptr || listener == nullptr
         || ! listener->noteRemoved (note->getRow(), note->getStart(), note->getLength(), note->getState()))
        return;

    detachNote (note);

    if (deleteNote)
        delete note;
}

int PianoGrid::deleteSelectedItems()
{
    // This is a copy, because detachNote changes the selection while the loop runs.
    const auto selection = selectedItems.getItemArray();
    int deleted = 0;

    for (auto* item : selection)
    {
        auto* note = dynamic_cast<PianoGridNote*> (item);

        if (note == nullptr || ! items.contains (note))
            continue;

        // The values are copied because the note is deleted just below, long before its report may
        // go out. Without a listener the note is deleted and nothing is queued.
        if (listener != nullptr)
            pendingRemovals.add ({ note->getRow(), note->getStart(), note->getLength(), note->getState() });

        detachNote (note);
        delete note;
        ++deleted;
    }

    selectedItems.deselectAll();

    if (! pendingRemovals.isEmpty())
    {
        // The device receives the removals one by one, 100 ms apart; later
        // gestures wait until all of them have gone out.
        setInterceptsMouseClicks (false, false);

        // A running timer means earlier removals are still going out; the new ones simply join the
        // end of the queue.
        if (! isTimerRunning())
        {
            // Unsigned subtraction stays correct when the millisecond counter wraps: from
            // 0xfffffff0 to 0x10 gives 32.
            const auto sinceLast = clock() - lastRemovalSent;

            // The first report goes out at once if the last one is at least 100 ms old; if it is
            // 30 ms old, the timer waits the remaining 70.
            if (! anyRemovalSent || sinceLast >= (juce::uint32) removalSpacingMs)
                sendNextRemoval();
            else
                startTimer (removalSpacingMs - (int) sinceLast);
        }
    }

    return deleted;
}

void PianoGrid::setListener (PianoGridListener* newListener)
{
    // Setting the same listener again leaves the queue to its timer.
    if (newListener != listener)
        sendPendingRemovals();

    listener = newListener;
}

void PianoGrid::sendPendingRemovals()
{
    stopTimer();

    // Each pass that leaves removals behind restarts the timer; the pass that empties the queue
    // stops it and lets mouse clicks through again.
    while (! pendingRemovals.isEmpty())
        sendNextRemoval();

    stopTimer();
}

void PianoGrid::sendNextRemoval()
{
    if (pendingRemovals.isEmpty())
        return;

    // Taken from the front to keep the order of deletion, and before the call, so that a listener
    // calling back into the grid cannot have the same removal reported twice.
    const auto removal = pendingRemovals.removeAndReturn (0);

    // The answer is ignored, since the note is already gone.
    if (listener != nullptr)
        listener->noteRemoved (removal.row, removal.start, removal.length, removal.state);

    // The spacing counts from the end of the call, which sent the message.
    lastRemovalSent = clock();
    anyRemovalSent = true;

    if (pendingRemovals.isEmpty())
    {
        stopTimer();
        setInterceptsMouseClicks (true, true);
    }
    else
    {
        startTimer (removalSpacingMs);
    }
}

void PianoGrid::timerCallback()
{
    const auto sinceLast = clock() - lastRemovalSent;

    // If the timer fires early by this clock, it waits for the rest: after 96 ms, another 4.
    if (sinceLast < (juce::uint32) removalSpacingMs)
        startTimer (removalSpacingMs - (int) sinceLast);
    else
        sendNextRemoval();
}

void PianoGrid::clear (bool notify)
{
    // Deselecting touches the notes, so it precedes their deletion. The listener then gets one
    // gridCleared call instead of a removal per note.
    selectedItems.deselectAll();
    pendingNote = nullptr;
    items.clear (true);

    if (notify && listener != nullptr)
        listener->gridCleared();
}

void PianoGrid::moveNote (PianoGridNote* note, int row, float start)
{
    // Asked before anything is written, so the listener gets the old row and start next to the new
    // ones.
    if (note == nullptr || listener == nullptr
         || ! listener->noteMoved (note->getRow(), note->getStart(), row, start, note->getLength(),
                                   note->getLevel(), note->getState(), note->getStepValue()))
        return;

    note->setRow (row);
    // Keeps the note's end inside the grid: with a total of 16 and length 3, start 15 becomes 13.
    // A note longer than the grid starts at 0.
    note->setStart (juce::jlimit (0.0f, juce::jmax (0.0f, totalLength() - note->getLength()), start));
}

void PianoGrid::setNoteLength (PianoGridNote* note, float start, float length)
{
    if (note == nullptr || listener == nullptr
         || ! listener->noteLengthChanged (note->getRow(), note->getStart(), note->getLength(), note->getState()))
        return;

    // Without snapping, the tiny minimum merely keeps the length above zero.
    const auto minimum = snapDivisions > 0 ? defaultNoteLength : 0.0001f;
    // The cap at the grid's end is applied last and wins over the minimum: with a total of 16,
    // start 15.5 and minimum 1, the length is 0.5.
    note->setLength (juce::jmin (juce::jmax (length, minimum), totalLength() - start));
}

void PianoGrid::setNoteLevel (PianoGridNote* note, float level)
{
    if (note != nullptr)
        note->setLevel (juce::jlimit (0.0f, 1.0f, level));
}

void PianoGrid::setLengthOfNotes (float length, unsigned int stateMask)
{
    for (int i = 0; i < items.size(); ++i)
        if (auto* note = getNote (i))
            if (stateMask == 0 || ((stateMask >> (unsigned int) (note->getState() & 31)) & 1u) != 0)
                note->setLength (length);

    // Recomputes the bounds of the notes from their new lengths.
    resized();
}

void PianoGrid::setStepValueAt (float position, int value)
{
    for (int i = 0; i < items.size(); ++i)
        if (auto* note = getNote (i); note != nullptr && note->getStart() == position)
            note->setStepValue (value);
}

PianoGridNote* PianoGrid::findNote (float start, int row, int state) const
{
    juce::Array<int> indices;
    getItemIndicesStartingAt (start, indices);

    // Indices arrive highest first, so of several matching notes the one latest in the list is
    // returned.
    for (auto index : indices)
        if (auto* note = getNote (index); note != nullptr && note->getRow() == row && note->getState() == state)
            return note;

    return nullptr;
}

void PianoGrid::toggleNoteType (PianoGridNote* note, int type)
{
    if (note == nullptr)
        return;

    // Type 3 turns state 2 into 3 and any other state into 2; type 4 turns only state 3 into 4.
    // Other types change nothing.
    if (type == 3)
        note->setState (note->getState() == 2 ? 3 : 2);
    else if (type == 4 && note->getState() == 3)
        note->setState (4);
}

//==============================================================================
void PianoGrid::scrollToEnd()
{
    // The target lies past the last reachable position on purpose; the viewport limits it to its
    // content, which shows the end.
    if (viewport != nullptr)
        viewport->setViewPosition (stepWidth * numSteps + leftMargin, viewport->getViewPositionY());
}

void PianoGrid::scrollToPage (int page)
{
    if (viewport == nullptr)
        return;

    // The page comes from device messages: compute wide so that no page number
    // can overflow; the viewport limits the position to its content anyway.
    const auto x = (juce::int64) page * stepWidth * numSteps + leftMargin;
    // Limiting the value before the cast keeps it within int. With 12 pixels per step and 16
    // steps, page 2 gives 2 x 192 + 52 = 436.
    viewport->setViewPosition ((int) juce::jlimit ((juce::int64) -1000000000, (juce::int64) 1000000000, x),
                               viewport->getViewPositionY());
}

//==============================================================================
void PianoGrid::mouseDown (const juce::MouseEvent& e)
{
    // Writes the cell hit straight into pendingRow and pendingStart, which mouseDrag measures
    // from.
    if (isDrawGesture (e) && getPositionAt (e.x, e.y, pendingRow, pendingStart))
    {
        auto* note = new PianoGridNote (this);
        pendingNote = note;
        note->setNote (pendingRow, pendingStart, defaultNoteLength, 1.0f);
        note->setBounds (getNoteBounds (*note));
        note->toFront (false);

        // The grid owns the note only when this succeeds; otherwise it is still ours to delete.
        if (! addNoteItem (note))
        {
            delete note;
            pendingNote = nullptr;
        }
    }

    MidiGrid::mouseDown (e);
}

void PianoGrid::mouseDrag (const juce::MouseEvent& e)
{
    int row = 0;
    float position = 0.0f;

    // The length grows from the start to the position under the pointer: start 4 and position 10
    // give 6. At or left of the start the last length stays.
    if (isDrawGesture (e) && lengthEditable && pendingNote != nullptr
         && getPositionAt (e.x, e.y, row, position) && position > pendingStart)
    {
        if (position - pendingStart != pendingNote->getLength())
        {
            pendingNote->setLength (position - pendingStart);
            pendingNote->setBounds (getNoteBounds (*pendingNote));
        }
    }

    MidiGrid::mouseDrag (e);
}

void PianoGrid::mouseUp (const juce::MouseEvent& e)
{
    if (isDrawGesture (e) && pendingNote != nullptr)
    {
        // The drag has already stored the drawn length in the note, so the listener is told that
        // length; this call then applies the minimum and the grid's end.
        setNoteLength (pendingNote, pendingNote->getStart(), pendingNote->getLength());
        pendingRow = -1;
        pendingStart = -1.0f;
        pendingNote = nullptr;
    }

    MidiGrid::mouseUp (e);
}

// The default handler passes the wheel on to the parent component; the empty body stops it here,
// so it does not scroll an enclosing viewport.
void PianoGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void PianoGrid::paint (juce::Graphics& g)
{
    const auto blackRows = findColour (blackKeyRowColourId);
    const auto whiteRows = findColour (whiteKeyRowColourId);

    for (int r = firstRow; r < numRows; ++r)
    {
        const auto y = (r - firstRow) * rowHeight;
        // Row 0 is the highest note, so the key number counts down: with 128 rows, row 0 is key
        // 127.
        g.setColour (PianoRow::isBlackKey (numRows - 1 - r) ? blackRows : whiteRows);
        g.fillRect (leftMargin, y, getWidth(), rowHeight - 1);
        g.setColour (juce::Colour (0xff343434));
        g.drawHorizontalLine (y, 0.0f, (float) getWidth());
    }

    // Drawn after the row fills, which would otherwise cover the lines.
    drawGridLines (g, 0);
}

void PianoGrid::resized()
{
    for (int i = 0; i < items.size(); ++i)
        if (auto* note = getNote (i))
            note->setBounds (getNoteBounds (*note));

    // The key column sits at the left edge of the area visible at this layout.
    pianoRow->setBounds (viewport != nullptr ? viewport->getViewPositionX() : 0, 0, 52, getHeight());

    MidiGrid::resized();
}

} // namespace finchwork::widgets
