/*
 * Turns mouse gestures on a note into selection, move, length and level edits, and paints the
 * result. mouseDown settles the selection and starts a mode: shift with the left button drags or,
 * at the right edge, resizes, while alt with the left button edits the level. mouseDrag and
 * mouseUp then follow the mode flags and work on the whole selection. Moves and new lengths go
 * through the grid, and the note's bounds are read back from it afterwards. A plain right click
 * removes the note and retypes its chain neighbours.
 */
#include "widgets/PianoGridNote.h"
#include "widgets/PianoGrid.h"

namespace finchwork::widgets
{

namespace
{
bool isChainState (int state) noexcept   { return state >= 4 && state <= 6; }
bool showsStepValue (int state) noexcept { return state == 3 || state == 7; }

// Copies the selected notes into a separate array, skipping items of other types, so that callers
// loop over a list which selection changes cannot disturb. The array does not own the notes.
juce::Array<PianoGridNote*> selectedNotes (PianoGrid& grid)
{
    juce::Array<PianoGridNote*> notes;

    for (auto* item : grid.getSelectedItems())
        if (auto* note = dynamic_cast<PianoGridNote*> (item))
            notes.add (note);

    return notes;
}
} // namespace

PianoGridNote::PianoGridNote (PianoGrid* owner) : grid (owner)
{
    jassert (grid != nullptr);
    setOpaque (false);
    toFront (false);
    // JUCE then skips clipping for this component, so paint has to stay inside the note's own
    // bounds.
    setPaintingIsUnclipped (true);
}

void PianoGridNote::setNote (int newRow, float newStart, float newLength, float newLevel)
{
    row = newRow;
    start = newStart;
    length = newLength;
    level = newLevel;
}

//==============================================================================
void PianoGridNote::startResize()
{
    resizing = true;
    toFront (true);
    repaint();
}

void PianoGridNote::endResize()
{
    resizing = false;
    repaint();
}

void PianoGridNote::startLevelEdit()
{
    levelEditing = true;
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    toFront (true);
    repaint();
}

void PianoGridNote::endLevelEdit()
{
    levelEditing = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void PianoGridNote::dragResize (const juce::MouseEvent& e)
{
    int hitRow = 0;
    float position = 0.0f;

    // The position must lie past the start, which keeps the length above zero, and an unchanged
    // length is not sent again. A start of 4 and a position of 6.5 give a length of 2.5.
    if (grid->getPositionAt (getX() + e.x, getY() + e.y, hitRow, position)
         && position > start && position - start != length)
    {
        grid->setNoteLength (this, start, position - start);
        setBounds (grid->getNoteBounds (*this));
    }
}

void PianoGridNote::dragLevel (const juce::MouseEvent& e)
{
    const auto newLevel = level - (float) e.getDistanceFromDragStartY() / 1000.0f;

    if (newLevel != level)
    {
        grid->setNoteLevel (this, newLevel);
        repaint();
    }
}

// Tries stateA first and returns on a match, so one call retypes at most one note. The state is
// set directly, without asking the listener.
PianoGridNote* PianoGridNote::setNeighbourState (float neighbourStart, int neighbourRow,
                                                 int stateA, int stateB, int newA, int newB)
{
    if (auto* note = grid->findNote (neighbourStart, neighbourRow, stateA))
    {
        note->setState (newA);
        return note;
    }

    if (auto* note = grid->findNote (neighbourStart, neighbourRow, stateB))
    {
        note->setState (newB);
        return note;
    }

    return nullptr;
}

void PianoGridNote::cycleStepValue()
{
    if (stepValue < 1)
        stepValue = 1;
    else
        stepValue = stepValue + 1 > 4 ? stepValue - 3 : stepValue + 1;
}

juce::String PianoGridNote::getLevelText() const
{
    // The cast truncates: a level of 0.5 gives 63.5, shown as 63.
    return juce::String ((int) (level * 127.0f));
}

juce::Colour PianoGridNote::getFillColour() const
{
    auto fill = findColour (state == 2 ? noteAlternativeColourId
                                       : isChainState (state) ? noteChainColourId
                                                              : noteColourId);

    // During a drag or resize a selected note turns darker instead of brighter, which sets it
    // apart from one that is merely selected.
    if (dragging || resizing)
        fill = selected ? fill.darker (1.0f) : fill.brighter (0.4f);
    else if (selected)
        fill = fill.brighter (0.8f);

    // Levels 0 to 1 map to alpha 0.3 to 1, so a note at level 0 can still be seen; 0.5 gives 0.65.
    return fill.withAlpha (level * 0.7f + 0.3f);
}

//==============================================================================
void PianoGridNote::drag (const juce::MouseEvent& e)
{
    // dragComponent moves the component at once, so the old place is kept in case getPositionAt
    // rejects the new one.
    const auto oldPosition = getPosition();
    dragger.dragComponent (this, e, nullptr);

    int newRow = 0;
    float newStart = 0.0f;

    if (! grid->getPositionAt (getX(), getY(), newRow, newStart))
    {
        setTopLeftPosition (oldPosition);
        return;
    }

    if (newRow != row || newStart != start)
        grid->moveNote (this, newRow, newStart);

    // Always snap back to the model's place, moved or not.
    setBounds (grid->getNoteBounds (*this));
}

void PianoGridNote::mouseMove (const juce::MouseEvent& e)
{
    if (! isOverResizeEdge (e))
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else if (grid->isLengthEditable())
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

// Adds the rest of this note's chain of tied notes to the selection: backwards
// to its head and forwards to its end, stopping at the first position where no
// note starts at all.
void PianoGridNote::selectChain()
{
    // Visits positions one unit apart and selects the chain notes on this row until one has
    // endState. With a chain at 4, 5 and 6 and this note at 5, the first walk ends at the head on
    // 4 and the second at the end on 6.
    auto walk = [this] (int from, int step, int endState)
    {
        const auto limit = (int) (grid->getNumSteps() * grid->getStepResolution());

        for (int p = from; p >= 0 && p < limit; p += step)
        {
            juce::Array<int> indices;
            grid->getItemIndicesStartingAt ((float) p, indices);

            if (indices.isEmpty())
                return;

            for (auto index : indices)
            {
                auto* note = grid->getNote (index);

                if (note != nullptr && note->row == row && isChainState (note->state))
                {
                    grid->getSelectedItems().addToSelection (note);

                    if (note->state == endState)
                        return;
                }
            }
        }
    };

    walk ((int) start - 1, -1, 4);
    walk ((int) start + 1, 1, 6);
}

void PianoGridNote::mouseDown (const juce::MouseEvent& e)
{
    // A press on a note that is already selected keeps the selection, so a group can be dragged by
    // any of its members.
    if (! selected)
    {
        grid->selectItem (this, ! e.mods.isCtrlDown());

        if (isChainState (state))
            selectChain();
    }

    if (e.mods.isLeftButtonDown() && e.mods.isShiftDown())
    {
        if (! isOverResizeEdge (e))
        {
            // Each item gets the event in its own coordinates, because dragging measures the
            // pointer against the component being moved.
            for (auto* item : grid->getSelectedItems().getItemArray())
                item->startDrag (e.getEventRelativeTo (item));
        }
        else
        {
            for (auto* note : selectedNotes (*grid))
                note->startResize();
        }
    }
    else if (e.mods.isLeftButtonDown() && e.mods.isAltDown())
    {
        for (auto* note : selectedNotes (*grid))
            note->startLevelEdit();
    }
}

void PianoGridNote::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && e.mods.isShiftDown())
    {
        // The flag set on the press decides, so leaving the edge during a resize does not turn it
        // into a move.
        if (resizing)
        {
            for (auto* note : selectedNotes (*grid))
                note->dragResize (e);
        }
        else if (dragging)
        {
            for (auto* item : grid->getSelectedItems().getItemArray())
                item->drag (e.getEventRelativeTo (item));
        }
    }
    else if (e.mods.isAltDown() && levelEditing)
    {
        for (auto* note : selectedNotes (*grid))
            note->dragLevel (e);
    }
}

void PianoGridNote::mouseUp (const juce::MouseEvent& e)
{
    // JUCE passes the modifiers as they were before the release, so the released button still
    // counts as down here.
    const auto& mods = e.mods;
    auto* listener = grid->getListener();

    if (mods.isLeftButtonDown() && mods.isShiftDown())
    {
        if (resizing)
        {
            for (auto* note : selectedNotes (*grid))
                note->endResize();
        }
        else if (dragging)
        {
            for (auto* item : grid->getSelectedItems().getItemArray())
                item->endDrag (e.getEventRelativeTo (item));
        }

        repaint();
        grid->repaint();
    }
    else if (mods.isAltDown())
    {
        // Each selected note is reported with its own values.
        if (levelEditing)
        {
            for (auto* note : selectedNotes (*grid))
            {
                repaint();
                grid->repaint();
                note->endLevelEdit();

                if (listener != nullptr)
                    listener->noteAction (8, (int) note->level, note);
            }
        }
        else if (mods.isRightButtonDown() && showsStepValue (state))
        {
            // Only the clicked note's state was checked; the cycle applies to every selected note,
            // whatever its state.
            for (auto* note : selectedNotes (*grid))
            {
                note->cycleStepValue();

                if (listener != nullptr)
                    listener->noteAction (7, note->stepValue, note);

                repaint();
                grid->repaint();
            }
        }
    }
    else if (mods.isRightButtonDown())
    {
        if (mods.isShiftDown())
        {
            if (listener != nullptr && (state == 3 || state == 2))
                listener->noteAction (state == 3 ? 2 : 3, 0, this);
        }
        else if (mods.isCtrlDown())
        {
            if (listener != nullptr && (state == 3 || state == 6))
                listener->noteAction (state == 3 ? 4 : 6, 0, this);

            repaint();
            grid->repaint();
        }
        else
        {
            deleteWithChainRepair(); // deletes this note when the listener accepts
        }
    }
}

// A plain right click deletes this note once the listener accepts; a tied
// note's neighbours on its row are then retyped so that the chain stays whole
// (the device does the same on its side, so the listener is not told).
void PianoGridNote::deleteWithChainRepair()
{
    auto* owner = grid;
    const auto noteRow = row;
    const auto noteStart = start;
    const auto noteState = state;

    // Once the note is out of the grid, the lookups below cannot find it, but the object must live
    // on until they are done.
    owner->removeItem (this, false);

    if (owner->indexOfItem (this) >= 0)
        return; // refused: the note and its chain stay as they are

    // Tied notes start one unit apart. The next note becomes the new head (5 to 4), or an ordinary
    // note if it was the end (6 to 3).
    if (noteState == 4 || noteState == 5)
        setNeighbourState (noteStart + 1.0f, noteRow, 5, 6, 4, 3);

    // The previous note becomes the new end (5 to 6), or an ordinary note if it was the head (4 to
    // 3). Deleting the middle of a three-note chain therefore leaves two ordinary notes; in a
    // longer chain, each side with two or more notes remains a chain of its own.
    if (noteState == 5 || noteState == 6)
        setNeighbourState (noteStart - 1.0f, noteRow, 4, 5, 3, 6);

    owner->repaint();
    // Has to stay last: neither this method nor its caller may touch a member afterwards.
    delete this;
}

void PianoGridNote::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (getFillColour());

    if (state == 3 || state == 6 || state == 7)
    {
        g.fillRect (0, 1, w, h - 2);
    }
    else if (state == 2 || state == 4 || state == 5)
    {
        // The bar takes 60 percent of the width and the triangle the rest: a note 50 wide has a 30
        // pixel bar and its tip at 50.
        const auto barWidth = (float) w * 0.6f;
        g.fillRect (0, 1, (int) barWidth, h - 2);

        juce::Path head;
        head.addTriangle (barWidth, 1.0f, (float) w, (float) h * 0.5f, barWidth, (float) h - 2.0f);
        g.fillPath (head);
    }

    g.setFont (12.0f);
    g.setColour (juce::Colour (0xff000000));
    g.drawText (getLevelText(), 2, 0, w - 4, h, juce::Justification::centredLeft, false);

    if (showsStepValue (state))
        g.drawText (juce::String (stepValue), 2, 0, w - 4, h, juce::Justification::centredRight, false);
}

} // namespace finchwork::widgets
