/*
 * Draws and edits one pattern's notes as a piano roll, directly in the pattern's fixed slots,
 * without a copy. Slots are addressed by index, so the selection, the move origins and the
 * painting share the same numbering. A mouse press picks a gesture (delete, select, move,
 * lengthen, lasso or pending click), the drag carries it out and the release ends it. Moves from
 * mouse and arrow keys both go through beginMove, which records origins, and then applyMove, which
 * checks the whole move before writing. The onChange callback reports selection changes as well as
 * note edits; the small editing methods leave that call to their caller.
 */
#include "FennickSequencerGrid.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <vector>

namespace Lumenstation
{
namespace Fennick
{

// Bit d of a mask stands for d semitones above the root, and a scale outside 0..8 accepts each
// pitch. The second modulo lifts negative differences: pitch 0 with root 2 gives -2, then degree
// 10, and bit 10 of 0xab5 is clear, so the answer is false.
bool isInScale (int scale, int root, int pitch) noexcept
{
    static const int masks[] { 0xab5, 0x5ad, 0x6ad, 0x5ab, 0xad5, 0x6b5, 0x56b, 0xfff, 0x001 };
    const int mask = juce::isPositiveAndBelow (scale, 9) ? masks[scale] : 0xfff;
    const int degree = ((pitch - root) % 12 + 12) % 12;
    return (mask >> degree) & 1;
}

SequencerGrid::SequencerGrid (int perStep, int steps) : maxPerStep (perStep), stepLimit (steps)
{
    setWantsKeyboardFocus (true);
}

// Keeps the pointer, so the pattern must outlive its use here. The selection holds slot numbers,
// which would point at unrelated notes of the new pattern, so it is cleared, even when it is
// shared through setSelection.
void SequencerGrid::setPattern (PatternData* p)
{
    pattern = p;
    selection->clear();
    repaint();
}

// The component's size is computed only here. setStepWidth and setRowHeight merely store their
// value, so a zoom needs this call after them. With the defaults, 16 steps give 1280 by 2304
// pixels.
void SequencerGrid::setNumSteps (int n)
{
    numSteps = n;
    setSize ((int) (n * stepWidth), (int) (rows * rowHeight));
    repaint();
}

// The selection is borrowed, not copied, and must stay alive while set; null switches back to the
// grid's own one.
void SequencerGrid::setSelection (NoteSelection* s)
{
    selection = s != nullptr ? s : &ownSelection;
    repaint();
}

// A time shift of 50 is neutral and each unit moves the note by a hundredth of a step: step 3, no
// gate start, shift 75 and 80-pixel steps give x = 240 + 20 = 260. Very short gates still get 3
// pixels, so they stay visible and clickable.
juce::Rectangle<float> SequencerGrid::noteBounds (const NoteData& n) const
{
    const float start = n.gateStart == gateStartNone ? 0.0f : GateLengthTable::lengthOf (juce::jlimit (0, 11, (int) n.gateStart));
    const float x = (n.step + start) * stepWidth + (n.timeShift - 50) / 100.0f * stepWidth;
    const float width = juce::jmax (GateLengthTable::lengthOf (n.gateLength) * stepWidth, 4.0f) - 1.0f;
    return { x, (rows - n.pitch - 1) * rowHeight, width, rowHeight };
}

NoteData* SequencerGrid::noteAtPixel (float x, float y) const
{
    if (pattern == nullptr)
        return nullptr;
    const int row = rows - (int) (y / rowHeight) - 1;
    // The cast truncates towards zero, so a y slightly above the grid would count as the top row
    // without the test for negative y.
    if (y < 0 || ! juce::isPositiveAndBelow (row, rows))
        return nullptr;
    for (auto& n : pattern->notes)
        if (n.inUse() && n.pitch == row)
        {
            const auto b = noteBounds (n);
            if (x >= b.getX() && x <= b.getRight())
                return &n;
        }
    return nullptr;
}

// Matches the stored step and pitch, ignoring where time shift or gate start draw the note.
NoteData* SequencerGrid::findNote (int step, int pitch) const
{
    if (pattern != nullptr)
        for (auto& n : pattern->notes)
            if (n.inUse() && n.step == step && n.pitch == pitch)
                return &n;
    return nullptr;
}

int SequencerGrid::countNotesAt (int step) const
{
    int count = 0;
    if (pattern != nullptr)
        for (auto& n : pattern->notes)
            count += (n.inUse() && n.step == step) ? 1 : 0;
    return count;
}

// Does nothing when the pitch is already on the step, the step is full or no slot is free. The
// count is taken before the slot is filled, so on a step with orders 0..2 the new note gets order
// 3 and comes last. Callers must pass a step and pitch within the grid, as both are cut to a byte.
void SequencerGrid::addNote (int step, int pitch)
{
    if (pattern == nullptr || findNote (step, pitch) != nullptr)
        return;
    const int c = countNotesAt (step);
    if (c >= maxPerStep)
        return;
    for (auto& n : pattern->notes)
        if (! n.inUse())
        {
            resetNote (n);
            n.pitch = (Byte) pitch;
            n.type = noteNote;
            n.step = (Byte) step;
            n.order = (Byte) c;
            renumberStep (step);
            return;
        }
}

// Closes gaps while keeping the sequence: orders 0, 2, 5 become 0, 1, 2. The sort is stable, so
// notes with equal orders stay in slot order.
void SequencerGrid::renumberStep (int step)
{
    if (pattern == nullptr)
        return;
    std::vector<NoteData*> onStep;
    for (auto& n : pattern->notes)
        if (n.inUse() && n.step == step)
            onStep.push_back (&n);
    std::stable_sort (onStep.begin(), onStep.end(), [] (const NoteData* a, const NoteData* b) { return a->order < b->order; });
    for (size_t i = 0; i < onStep.size(); ++i)
        onStep[i]->order = (Byte) i;
}

void SequencerGrid::deleteSelected()
{
    if (pattern == nullptr || ! selection->any())
        return;
    std::vector<int> steps;
    for (int i = 0; i < numNoteSlots; ++i)
        if (selection->isSelected (i) && pattern->notes[i].inUse())
        {
            // Remember the step before the reset, because the emptied slot no longer tells which
            // step needs renumbering.
            if (pattern->notes[i].step < maxSteps)
                steps.push_back (pattern->notes[i].step);
            resetNote (pattern->notes[i]);
        }
    selection->clear();
    // A step can be listed twice when several of its notes were deleted; renumbering it again
    // changes nothing.
    for (int s : steps)
        if (s < numSteps)
            renumberStep (s);
    repaint();
    notify();
}

// Unmarks the slot before emptying it, so a note later placed in that slot does not appear
// selected. A focus on the note is dropped, not passed to another selected one.
void SequencerGrid::deleteNoteAt (int step, int pitch)
{
    if (auto* n = findNote (step, pitch))
    {
        const int slot = slotOf (n);
        selection->mark (slot, false);
        if (selection->focus == slot)
            selection->focus = -1;
        resetNote (*n);
        renumberStep (step);
    }
}

void SequencerGrid::clearNotes()
{
    if (pattern == nullptr)
        return;
    for (auto& n : pattern->notes)
        resetNote (n);
    selection->clear();
    repaint();
}

// A note that is already selected only takes the focus and the group stays; another note replaces
// the selection. Null has slot -1, which clears both selection and focus.
void SequencerGrid::selectNote (NoteData* note)
{
    const int slot = slotOf (note);
    if (note == nullptr || ! selection->isSelected (slot))
        selection->clear();
    selection->setFocus (slot);
    repaint();
}

void SequencerGrid::selectAll()
{
    if (pattern != nullptr)
        for (int i = 0; i < numNoteSlots; ++i)
            if (pattern->notes[i].inUse())
                selection->mark (i);
    selection->keepFocusValid();
    repaint();
    notify();
}

// Records where each slot starts and the bounding box of the selected notes, which mouseDrag uses
// to limit the drag. Must run before applyMove, whose deltas count from these origins.
void SequencerGrid::beginMove()
{
    moveMinStep = numSteps;
    moveMinPitch = rows;
    moveMaxStep = moveMaxPitch = 0;
    if (pattern != nullptr)
        for (int i = 0; i < numNoteSlots; ++i)
        {
            const auto& n = pattern->notes[i];
            moveOrigin[(size_t) i] = { n.step, n.pitch };
            if (selection->isSelected (i) && n.inUse())
            {
                moveMinStep = juce::jmin (moveMinStep, (int) n.step);
                moveMaxStep = juce::jmax (moveMaxStep, (int) n.step);
                moveMinPitch = juce::jmin (moveMinPitch, (int) n.pitch);
                moveMaxPitch = juce::jmax (moveMaxPitch, (int) n.pitch);
            }
        }
    lastDelta = {};
}

// Moves all selected notes or none. Deltas are measured from the origins of beginMove, not from
// the current positions, so repeated calls during a drag don't add up. The limit on numSteps
// protects the placed array, which has one counter per step up to maxSteps.
bool SequencerGrid::applyMove (int dx, int dy)
{
    if (pattern == nullptr || ! selection->any() || numSteps > maxSteps)
        return false;

    const auto moving = [this] (int i) { return selection->isSelected (i) && pattern->notes[i].inUse(); };
    std::array<int, maxSteps> placed {};
    for (int i = 0; i < numNoteSlots; ++i)
    {
        if (! moving (i))
            continue;
        const int step = moveOrigin[(size_t) i].first + dx, pitch = moveOrigin[(size_t) i].second + dy;
        if (! juce::isPositiveAndBelow (step, numSteps) || ! juce::isPositiveAndBelow (pitch, rows))
            return false;
        int unselectedOnStep = 0;
        for (int j = 0; j < numNoteSlots; ++j)
        {
            const auto& other = pattern->notes[j];
            // Moving notes are left out as obstacles: they all shift by the same amount and keep
            // their distances, so one may take the place another is leaving.
            if (moving (j) || ! other.inUse() || other.step != step)
                continue;
            if (other.pitch == pitch)
                return false;
            ++unselectedOnStep;
        }
        // Counts the notes that stay plus those landed so far. With a limit of 8 and 6 staying,
        // two may arrive; the third makes 9 and refuses the move.
        if (unselectedOnStep + ++placed[(size_t) step] > maxPerStep)
            return false;
    }

    // Both the step left and the step reached need new order numbers. The array has 256 entries so
    // that any byte value of a stored step can index it.
    std::array<bool, 256> marked {};
    for (int i = 0; i < numNoteSlots; ++i)
        if (moving (i))
        {
            auto& n = pattern->notes[i];
            marked[n.step] = true;
            n.step = (Byte) (moveOrigin[(size_t) i].first + dx);
            n.pitch = (Byte) (moveOrigin[(size_t) i].second + dy);
            marked[n.step] = true;
        }
    for (int s = 0; s < juce::jmin (numSteps, 256); ++s)
        if (marked[(size_t) s])
            renumberStep (s);
    lastDelta = { dx, dy };
    return true;
}

void SequencerGrid::moveSelectedBy (int dx, int dy)
{
    if (pattern == nullptr || ! selection->any())
        return;
    // Fresh origins make the delta relative to where the notes are now, so each arrow key press
    // moves one further.
    beginMove();
    if (applyMove (dx, dy))
    {
        repaint();
        notify();
    }
}

//==============================================================================
void SequencerGrid::mouseDown (const juce::MouseEvent& e)
{
    if (isShowing())
        grabKeyboardFocus();
    // Drag mode 0 is no drag, 1 moves the selection and 2 changes the length of dragNote.
    dragMode = 0;
    dragNote = nullptr;
    lassoActive = pendingClick = false;
    if (pattern == nullptr)
        return;

    const int row = rows - (int) (e.position.y / rowHeight) - 1;
    if (e.position.y < 0 || ! juce::isPositiveAndBelow (row, rows))
        return;
    const int step = (int) (e.position.x / stepWidth);
    // The drawn shape is tried first, since shift and long gates carry notes outside their own
    // cell. The cell lookup then catches clicks beside a short note on its step.
    NoteData* n = noteAtPixel (e.position.x, e.position.y);
    if (n == nullptr)
        n = findNote (step, row);

    if (e.mods.isRightButtonDown())
    {
        if (n == nullptr)
            return;
        // Right-clicking a selected note deletes the whole selection; deleteSelected repaints and
        // notifies by itself, hence the return. An unselected note is deleted alone.
        if (selection->isSelected (slotOf (n)))
        {
            deleteSelected();
            return;
        }
        selection->clear();
        const int former = n->step;
        resetNote (*n);
        renumberStep (former);
    }
    else
    {
        // 1 is Shift, 2 is Ctrl, 0 is neither, with Shift winning over both. It is kept for the
        // drag and release that follow.
        modifierMode = e.mods.isShiftDown() ? 1 : e.mods.isCtrlDown() ? 2 : 0;
        if (n == nullptr)
        {
            // On empty ground the press stays undecided: mouseDrag turns it into a lasso, or
            // mouseUp into a new note. Without a modifier the lasso starts from an empty
            // selection, otherwise it builds on the present one.
            lassoStart = lassoEnd = e.getPosition();
            selectionBeforeLasso = *selection;
            if (modifierMode == 0)
                selectionBeforeLasso.clear();
            pendingClick = true;
            clickStep = step;
            clickRow = row;
            return;
        }

        const int slot = slotOf (n);
        if (modifierMode == 1)
            selection->setFocus (slot);
        else if (modifierMode == 2)
        {
            const bool nowSelected = ! selection->isSelected (slot);
            selection->mark (slot, nowSelected);
            if (nowSelected)
                selection->focus = slot;
            else
                selection->keepFocusValid();
        }
        else
        {
            // Pressing a note inside a group keeps the group, so that it can be dragged together.
            if (! selection->isSelected (slot))
                selection->clear();
            selection->setFocus (slot);
        }

        // A note just deselected with Ctrl starts no drag.
        if (selection->isSelected (slot))
        {
            dragNote = n;
            downStep = step;
            downRow = row;
            // The last 6 pixels grab the length. A note drawn 3 pixels wide lies wholly in that
            // zone, so it can be lengthened but not dragged from its body.
            if (e.position.x >= noteBounds (*n).getRight() - 6.0f)
                dragMode = 2;
            else
            {
                dragMode = 1;
                beginMove();
            }
        }
    }
    repaint();
    notify();
}

void SequencerGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (pattern == nullptr)
        return;

    if (pendingClick)
    {
        // Movement under 4 pixels still counts as a click, so a slightly unsteady hand adds a note
        // instead of opening a lasso.
        if ((int) e.getPosition().getDistanceFrom (lassoStart) < 4)
            return;
        pendingClick = false;
        lassoActive = true;
    }

    if (lassoActive)
    {
        // Each event starts again from the selection before the lasso. Notes the rectangle has
        // left get their former state back, and Ctrl toggles each note once instead of at every
        // mouse movement.
        lassoEnd = e.getPosition();
        *selection = selectionBeforeLasso;
        const auto lasso = juce::Rectangle<int> (lassoStart, lassoEnd).toFloat();
        for (int i = 0; i < numNoteSlots; ++i)
        {
            const auto& n = pattern->notes[i];
            if (! n.inUse() || n.step >= numSteps || n.pitch >= rows)
                continue;
            const auto b = noteBounds (n);
            if (! lasso.isEmpty() && ! b.isEmpty() && lasso.intersects (b))
                selection->mark (i, modifierMode == 2 ? ! selection->isSelected (i) : true);
        }
        selection->keepFocusValid();
        notify();
        repaint();
        return;
    }

    if (dragMode == 1)
    {
        // The limits keep the whole group inside the grid, so it stops flush at the edge: with 16
        // steps and notes on steps 3 to 5, dx stays within -3..10.
        const int dx = juce::jlimit (-moveMinStep, numSteps - moveMaxStep - 1, (int) (e.position.x / stepWidth) - downStep);
        const int dy = juce::jlimit (-moveMinPitch, rows - moveMaxPitch - 1, rows - (int) (e.position.y / rowHeight) - downRow - 1);
        // Skips events that stay in the same cell. After a refused move the notes remain at the
        // last accepted position.
        if (juce::Point<int> (dx, dy) != lastDelta && applyMove (dx, dy))
        {
            repaint();
            notify();
        }
    }
    else if (dragMode == 2 && dragNote != nullptr)
    {
        // Measured from the note's drawn left edge and snapped to the gate table: 120 pixels at 80
        // per step asks for 1.5 steps. Only the grabbed note changes, even when more are selected.
        const float length = juce::jmax (0.06f, (e.position.x - noteBounds (*dragNote).getX()) / stepWidth);
        const auto index = (Byte) GateLengthTable::nearestIndex (length);
        if (index != dragNote->gateLength)
        {
            dragNote->gateLength = index;
            repaint();
            notify();
        }
    }
}

void SequencerGrid::mouseUp (const juce::MouseEvent&)
{
    // Still pending means the press never became a lasso. Only a plain click inside the steps adds
    // a note.
    if (pendingClick)
    {
        pendingClick = false;
        if (modifierMode == 0 && juce::isPositiveAndBelow (clickStep, numSteps))
        {
            selection->clear();
            addNote (clickStep, clickRow);
            // If addNote refused because the step is full, findNote returns null, slotOf gives -1
            // and nothing is focused.
            selection->setFocus (slotOf (findNote (clickStep, clickRow)));
            notify();
        }
    }
    lassoActive = false;
    dragMode = 0;
    dragNote = nullptr;
    repaint();
}

void SequencerGrid::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The two factors are reciprocal, so one notch up and one down restore the zoom. Without a
    // modifier or handler the event goes to the base class, which passes it to the parent, for
    // example to scroll.
    const float factor = wheel.deltaY >= 0 ? 1.1f : 1.0f / 1.1f;
    if (e.mods.isCtrlDown() && onZoomHorizontally)
        onZoomHorizontally (factor);
    else if (e.mods.isAltDown() && onZoomVertically)
        onZoomVertically (factor);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

// Returning false lets the parent handle the key, so delete, escape and arrows are used up only
// while something is selected. An arrow key counts as handled even when the move is refused.
bool SequencerGrid::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        if (! selection->any())
            return false;
        deleteSelected();
        return true;
    }
    if (code == juce::KeyPress::escapeKey)
    {
        if (! selection->any())
            return false;
        selection->clear();
        repaint();
        notify();
        return true;
    }
    if (key.getModifiers().isCtrlDown() && (code == 'A' || code == 'a'))
    {
        selectAll();
        return true;
    }
    const int dx = code == juce::KeyPress::rightKey ? 1 : code == juce::KeyPress::leftKey ? -1 : 0;
    const int dy = code == juce::KeyPress::upKey ? 1 : code == juce::KeyPress::downKey ? -1 : 0;
    if ((dx != 0 || dy != 0) && selection->any())
    {
        moveSelectedBy (dx, dy);
        return true;
    }
    return false;
}

// Later layers cover earlier ones: row colours, step shading, grid lines, notes, then the lasso.
// Without a pattern, scale 7 tints all rows, as its mask has all twelve bits set.
void SequencerGrid::paint (juce::Graphics& g)
{
    if (numSteps <= 0)
        return;
    const float w = numSteps * stepWidth, h = rows * rowHeight;
    const int scale = pattern != nullptr ? pattern->scale : 7, root = pattern != nullptr ? pattern->scaleRoot : 0;
    const juce::Colour grid (0xff505050);

    for (int r = rows - 1; r >= 0; --r)
    {
        const float y = (rows - r - 1) * rowHeight;
        const int pc = r % 12;
        const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
        g.setColour (juce::Colour (black ? 0xff202020 : 0xff2a2828));
        g.fillRect (0.0f, y, w, rowHeight);
        if (pc == root % 12)
        {
            g.setColour (accent.withAlpha (0.14f));
            g.fillRect (0.0f, y, w, rowHeight);
        }
        else if (isInScale (scale, root, r))
        {
            g.setColour (accent.withAlpha (0.05f));
            g.fillRect (0.0f, y, w, rowHeight);
        }
    }
    g.setColour (juce::Colours::black.withAlpha (0.1f));
    // Shades every second group of four steps: 4 to 7, 12 to 15 and so on.
    for (int s = 0; s < numSteps; ++s)
        if ((s / 4) % 2 == 1)
            g.fillRect (s * stepWidth, 0.0f, stepWidth, h);
    for (int r = 0; r < rows; ++r)
    {
        g.setColour (r % 12 == 0 ? grid.brighter (0.2f) : grid.withAlpha (0.4f));
        g.drawHorizontalLine ((int) ((rows - r - 1) * rowHeight + rowHeight), 0.0f, w);
    }
    // Runs to numSteps inclusive to draw the closing line at the right edge.
    for (int s = 0; s <= numSteps; ++s)
    {
        g.setColour (s % 16 == 0 ? grid.brighter (0.3f) : s % 4 == 0 ? grid : grid.withAlpha (0.35f));
        g.drawVerticalLine ((int) (s * stepWidth), 0.0f, h);
    }

    if (pattern != nullptr)
        for (int i = 0; i < numNoteSlots; ++i)
        {
            const auto& n = pattern->notes[i];
            // Notes past the shown length are skipped here but stay in the pattern, and reappear
            // when it is lengthened.
            if (! n.inUse() || n.step >= numSteps || n.pitch >= rows)
                continue;
            const auto b = noteBounds (n);
            // Velocity sets the opacity with a floor of 0.25, so a note at velocity 16 (about
            // 0.13) remains visible.
            const auto colour = (n.type == noteNote ? accent : accent.darker (0.5f))
                                    .withAlpha (juce::jlimit (0.25f, 1.0f, n.velocity / 127.0f));
            const juce::Rectangle<float> body (b.getX() + 0.5f, b.getY() + 0.5f, b.getWidth(), rowHeight - 1.5f);
            g.setColour (colour);
            g.fillRoundedRectangle (body, 2.0f);
            if (b.getWidth() >= 24.0f && rowHeight >= 11.0f)
            {
                g.setColour (colour.contrasting (0.9f));
                g.setFont (juce::jmin (rowHeight - 4.0f, 12.0f));
                // The last number sets the octave of middle C, so pitch 60 reads C4.
                g.drawText (juce::MidiMessage::getMidiNoteName (n.pitch, true, true, 4),
                            juce::Rectangle<float> (b.getX() + 4.0f, b.getY(), b.getWidth() - 6.0f, rowHeight),
                            juce::Justification::centredLeft, false);
            }
            if (selection->isSelected (i))
            {
                const bool focused = selection->focus == i;
                g.setColour (juce::Colours::white.withAlpha (focused ? 0.9f : 0.5f));
                g.drawRoundedRectangle (body, 2.0f, focused ? 1.4f : 1.0f);
            }
        }

    if (lassoActive)
    {
        // Building the rectangle from two corners sorts them, so the lasso may be drawn in any
        // direction.
        const auto lasso = juce::Rectangle<int> (lassoStart, lassoEnd).toFloat();
        g.setColour (accent.withAlpha (0.15f));
        g.fillRect (lasso);
        g.setColour (accent.withAlpha (0.85f));
        g.drawRect (lasso, 1.0f);
    }
}

} // namespace Fennick
} // namespace Lumenstation
