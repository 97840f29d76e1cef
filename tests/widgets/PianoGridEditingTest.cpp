/*
 * Drives the piano grid with made-up mouse gestures and direct calls, then checks both what the
 * listener was told and what the grid kept. Gestures go to the grid itself for drawing and to a
 * note for moving, resizing, level changes, right-click actions and removal. The listener's answer
 * decides whether a drawn, moved, resized or removed note takes effect, so several tests run once
 * with true and once with false. Notes placed through the fixture's helper wipe the call log, so
 * it holds just the calls made after the last one was placed.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

using GridEditing = SequencerRoll;

TEST_F (GridEditing, CtrlDrawAsksTheListenerAndKeepsOnlyAcceptedNotes)
{
    // canAdd is the reply to canAddNote and answer the reply to the other callbacks. The last two
    // fields are the number of notes left and the length of the one that is kept.
    struct Case { bool canAdd, answer; bool editable; const char* calls; int notes; float length; };
    // The drag runs from step 3 to step 5, hence length 2 when lengths are editable and the
    // default 0.9 when they are not. The new note is announced with 0.9 first and its final length
    // follows in a second call. A refusal at either earlier question ends the sequence and leaves
    // no note.
    const Case cases[] = {
        { true, true, true, "canAddNote | noteAdded 60 3 0.9 1 1 3 | noteLengthChanged 60 3 2 3", 1, 2.0f },
        { true, true, false, "canAddNote | noteAdded 60 3 0.9 1 1 3 | noteLengthChanged 60 3 0.9 3", 1, 0.9f },
        { false, true, true, "canAddNote", 0, 0.0f },
        { true, false, true, "canAddNote | noteAdded 60 3 0.9 1 1 3", 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.calls);
        // Clearing with false reports nothing, but the calls of the previous case are still in the
        // log and have to be removed separately.
        grid.clear (false);
        listener.calls.clear();
        listener.canAddAnswer = c.canAdd;
        listener.answer = c.answer;
        grid.setLengthEditable (c.editable);

        // Press in the fourth step of row 60, drag into the sixth step, release.
        gesture (grid, cell (60, 3), { cell (60, 4), cell (60, 5) }, left | ctrl);

        EXPECT_EQ (juce::String (c.calls), listener.log());
        ASSERT_EQ (c.notes, grid.getNumItems());
        EXPECT_EQ (nullptr, grid.getPendingNote());
        EXPECT_EQ (0, grid.getSelectedItems().getNumSelected()); // the press deselects, the new note too

        if (c.notes == 1)
        {
            auto* n = grid.getNote (0);
            EXPECT_FLOAT_EQ (c.length, n->getLength());
            // Left edge is the 52 px margin plus 3 steps of 80 px, top is 60 rows of 18 px. The
            // width is 160 px for length 2 and 72 px for 0.9.
            EXPECT_EQ (juce::Rectangle<int> (52 + 240, 1080, juce::roundToInt (c.length * 80), 18), n->getBounds());
            // The last child component is the frontmost one, so the new note lies above its
            // neighbours.
            EXPECT_EQ (grid.getNote (0), dynamic_cast<PianoGridNote*> (grid.getChildComponent (grid.getNumChildComponents() - 1)));
        }
    }

    // Without a limit no one is asked whether a note may be added.
    grid.clear (false);
    listener.calls.clear();
    listener.answer = true;
    grid.setNoteLimit (-1);
    // A press without a drag still reports a length at the end, the unchanged 0.9, although
    // lengths are editable after the last case.
    gesture (grid, cell (60, 3), {}, left | ctrl);
    EXPECT_EQ (juce::String ("noteAdded 60 3 0.9 1 1 3 | noteLengthChanged 60 3 0.9 3"), listener.log());
}

TEST_F (GridEditing, DrawnNoteTakesTheStepValueOfTheLatestNoteAtItsStart)
{
    // Two notes start at 3.0, with step values 2 and 3, and the one added later wins. Its row does
    // not matter, and the note at 4.0 is ignored although it was added last.
    note (20, 3.0f, 3, 2);
    note (30, 3.0f, 3, 3);
    note (40, 4.0f, 3, 4);

    gesture (grid, cell (60, 3), {}, left | ctrl);
    EXPECT_TRUE (listener.log().startsWith ("canAddNote | noteAdded 60 3 0.9 1 3 3"));
    EXPECT_EQ (3, grid.getNote (3)->getStepValue());
}

TEST_F (GridEditing, ShiftDragMovesTheSelectionWhenTheListenerAgrees)
{
    for (bool answer : { true, false })
    {
        SCOPED_TRACE (answer);
        grid.clear (false);
        auto& n = note (10, 2.0f);
        listener.answer = answer;

        // Grab the note 10 px in and move the pointer one step right and one row down.
        gesture (n, { 10, 5 }, { { 90, 23 } }, left | shift);

        // The pointer travels 80 px right and 18 px down, which is one step and one row: 10, 2
        // becomes 11, 3. The listener gets the old place before the new one, and gets the same
        // call whether it agrees or refuses.
        EXPECT_EQ (juce::String ("noteMoved 10 2 11 3 0.9 1 3 1"), listener.log());
        EXPECT_EQ (answer ? 11 : 10, n.getRow());
        EXPECT_FLOAT_EQ (answer ? 3.0f : 2.0f, n.getStart());
        // Holds after a refusal too: the note must not stay where the pointer left it.
        EXPECT_EQ (grid.getNoteBounds (n), n.getBounds()); // snapped to its model place
        EXPECT_FALSE (n.isDragging());
    }

    // Dragged above the first row, no row is hit: the note goes back, nobody is asked.
    listener.answer = true;
    grid.clear (false);
    auto& n = note (10, 2.0f);
    const auto before = n.getBounds();
    gesture (n, { 10, 5 }, { { 10, -300 } }, left | shift);
    EXPECT_TRUE (listener.calls.isEmpty());
    EXPECT_EQ (before, n.getBounds());
}

TEST_F (GridEditing, ShiftDragOnTheRightEdgeChangesTheLength)
{
    for (bool answer : { true, false })
    {
        SCOPED_TRACE (answer);
        grid.clear (false);
        // Column 71 is the last one of the note, so a press there resizes instead of moving. The
        // drag adds 160 px, or 2 steps; 0.9 + 2 = 2.9 snaps down to 2.0.
        auto& n = note (10, 2.0f); // 72 px wide
        listener.answer = answer;

        gesture (n, { 71, 5 }, { { 71 + 160, 5 } }, left | shift);

        // Unlike a freshly drawn note, whose new length is reported, a resized note is reported
        // with its old one.
        EXPECT_EQ (juce::String ("noteLengthChanged 10 2 0.9 3"), listener.log()); // the length before the change
        EXPECT_FLOAT_EQ (answer ? 2.0f : 0.9f, n.getLength());
        EXPECT_EQ (grid.getNoteBounds (n), n.getBounds());
        EXPECT_FALSE (n.isResizing());
    }
}

TEST_F (GridEditing, LengthRulesOfSetNoteLength)
{
    struct Case { int snap; float start, requested, expected; };
    // The end of the grid is step 16, so a note at 15.0 is cut to 1.0 and one at 6.5 to 9.5. The
    // lower limit of 0.9 applies with snapping on; with 0 divisions the requested 0.2 is kept.
    const Case cases[] = {
        { 1, 2.0f, 0.2f, 0.9f },    // snapping: never shorter than the default length
        { 0, 2.0f, 0.2f, 0.2f },
        { 1, 15.0f, 3.0f, 1.0f },   // never past the grid's end
        { 1, 6.5f, 20.0f, 9.5f },
    };

    for (const auto& c : cases)
    {
        grid.setSnapDivisions (c.snap);
        auto& n = note (3, c.start);
        grid.setNoteLength (&n, c.start, c.requested);
        EXPECT_FLOAT_EQ (c.expected, n.getLength()) << c.start << " " << c.requested;
    }
}

TEST_F (GridEditing, AltDragSetsTheLevelOfEverySelectedNoteAndReportsEachNote)
{
    auto& a = note (10, 2.0f);
    auto& b = note (12, 5.0f);

    a.mouseDown (mouse (a, { 10, 5 }, left | alt));
    // Ctrl adds this note to the selection, so the first one stays selected and remains in level
    // editing.
    b.mouseDown (mouse (b, { 10, 5 }, left | alt | ctrl));
    ASSERT_TRUE (a.isLevelEditing() && b.isLevelEditing());

    // The press position must be passed along, otherwise the event would count as starting where
    // it ends and show no movement. Dragging 100 px down lowers the level by 0.1, from 1.0 to 0.9,
    // on the other selected note as well.
    b.mouseDrag (mouse (b, { 10, 105 }, left | alt | ctrl, juce::Point<int> (10, 5)));
    EXPECT_FLOAT_EQ (0.9f, a.getLevel());
    EXPECT_FLOAT_EQ (0.9f, b.getLevel());

    b.mouseUp (mouse (b, { 10, 105 }, left | alt | ctrl, juce::Point<int> (10, 5)));
    // The whole gesture yields one report per note, not one per drag step.
    EXPECT_EQ (juce::String ("noteAction 8 0 | noteAction 8 0"), listener.log());
    EXPECT_EQ (juce::Array<PianoGridNote*> ({ &a, &b }), listener.actionNotes);
    EXPECT_FALSE (a.isLevelEditing() || b.isLevelEditing());

    // The level is clamped into 0 ... 1.
    grid.setNoteLevel (&a, 3.0f);
    EXPECT_FLOAT_EQ (1.0f, a.getLevel());
    grid.setNoteLevel (&a, -1.0f);
    EXPECT_FLOAT_EQ (0.0f, a.getLevel());
}

TEST_F (GridEditing, RightClickActionsDependOnModifiersAndState)
{
    struct Case { int mods; int state; const char* calls; };
    // An empty string means that the state has no action for that modifier and the listener hears
    // nothing. For alt the second number is the new step value, here 1 cycled to 2.
    const Case cases[] = {
        { shift, 3, "noteAction 2 0" }, { shift, 2, "noteAction 3 0" }, { shift, 4, "" },
        { ctrl, 3, "noteAction 4 0" },  { ctrl, 6, "noteAction 6 0" },  { ctrl, 2, "" }, { ctrl, 5, "" },
        { alt, 3, "noteAction 7 2" },   { alt, 7, "noteAction 7 2" },   { alt, 2, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mods) + " state " + juce::String (c.state));
        grid.clear (false);
        auto& n = note (10, 2.0f, c.state, 1);
        // Placing the note has already emptied the call log, but not this list.
        listener.actionNotes.clear();
        gesture (n, { 10, 5 }, {}, right | c.mods);

        EXPECT_EQ (juce::String (c.calls), listener.log());
        // With a modifier held, a right click must not delete the note.
        EXPECT_EQ (1, grid.getNumItems());
        EXPECT_EQ (c.state, n.getState()); // the listener, not the grid, sets new states
        // Only noteAction fills the list of notes, so equal sizes show that no other callback was
        // made.
        EXPECT_EQ (listener.calls.size(), listener.actionNotes.size());
        for (auto* named : listener.actionNotes)
            EXPECT_EQ (&n, named);
    }
}

TEST_F (GridEditing, AltRightClickCyclesTheStepValueOfEachSelectedNote)
{
    auto& a = note (10, 2.0f, 3, 4);
    auto& b = note (12, 5.0f, 3, 0);
    grid.selectItem (&a, true);
    // Passing false keeps the first note selected, so the click on it acts on both.
    grid.selectItem (&b, false);

    gesture (a, { 10, 5 }, {}, right | alt);

    EXPECT_EQ (1, a.getStepValue());
    EXPECT_EQ (1, b.getStepValue());
    EXPECT_EQ (juce::String ("noteAction 7 1 | noteAction 7 1"), listener.log());
    EXPECT_EQ (juce::Array<PianoGridNote*> ({ &a, &b }), listener.actionNotes); // each note named once
}

TEST_F (GridEditing, StepValueCycle)
{
    // Positive values go to value % 4 + 1, so 6 gives 3 and 4 wraps round to 1. Zero and negative
    // values go to 1.
    const std::pair<int, int> cases[] = { { 4, 1 }, { 0, 1 }, { -2, 1 }, { 6, 3 }, { 1, 2 }, { 3, 4 } };

    for (auto [from, to] : cases)
    {
        // The note is built for the grid but never added to it, so the cycle is tested without
        // selection or listener.
        PianoGridNote n (&grid);
        n.setStepValue (from);
        n.cycleStepValue();
        EXPECT_EQ (to, n.getStepValue()) << from;
    }
}

TEST_F (GridEditing, PlainRightClickDeletesAndRepairsTheChain)
{
    // Chain states by position, the position right-clicked, the states left.
    struct Case { std::vector<int> chain; int clicked; const char* left; };
    // State 4 opens a chain, 5 continues it, 6 closes it and 3 stands alone. Removing position 1
    // of 4 5 5 6 splits it: the opener is left alone and becomes 3, the next 5 becomes the new
    // opener 4, and 6 stays.
    const Case cases[] = {
        { { 4, 6 }, 0, "3" },
        { { 4, 6 }, 1, "3" },
        { { 4, 5, 5, 6 }, 1, "3 4 6" },
        { { 4, 5, 6 }, 1, "3 3" },
        { { 4, 5, 5, 6 }, 0, "4 5 6" },
        { { 3 }, 0, "" },
    };

    for (const auto& c : cases)
    {
        for (bool answer : { true, false })
        {
            SCOPED_TRACE (juce::String (c.left) + (answer ? " accepted" : " refused"));
            grid.clear (false);
            juce::Array<PianoGridNote*> chain;
            for (size_t i = 0; i < c.chain.size(); ++i)
                chain.add (&note (10, 3.0f + (float) i, c.chain[i]));
            // It starts at the same step as the chain's second note and is added last, so it is
            // found at the last index afterwards.
            note (11, 4.0f, 5); // another row's note is never touched

            listener.answer = answer;
            auto* clicked = chain[c.clicked];
            // The state reported is the one the note had before the chain was repaired.
            const auto expectedCall = "noteRemoved 10 " + num (3 + c.clicked) + " 0.9 " + num (c.chain[(size_t) c.clicked]);
            gesture (*clicked, { 10, 5 }, {}, right);

            EXPECT_EQ (expectedCall, listener.log());
            juce::StringArray states;
            // A removed note may already be destroyed, so its pointer is looked up in the grid
            // first and the state is read only if it is still there.
            for (auto* n : chain)
                if (grid.indexOfItem (n) >= 0)
                    states.add (num (n->getState()));

            if (answer)
            {
                EXPECT_EQ (juce::String (c.left), states.joinIntoString (" "));
                EXPECT_EQ ((int) c.chain.size(), grid.getNumItems()); // one fewer, plus the other row's note
            }
            else
            {
                // A refusal must leave the neighbours' states alone as well as the clicked note.
                juce::StringArray unchanged;
                for (auto s : c.chain)
                    unchanged.add (num (s));
                EXPECT_EQ (unchanged.joinIntoString (" "), states.joinIntoString (" "));
            }
            EXPECT_EQ (5, grid.getNote (grid.getNumItems() - 1)->getState());
        }
    }
}

TEST_F (GridEditing, WithoutAListenerEditsAreRefusedButDeleteAndClearStillWork)
{
    auto& n = note (10, 2.0f);
    grid.setListener (nullptr);

    gesture (grid, cell (60, 3), {}, left | ctrl);             // draw
    gesture (n, { 10, 5 }, { { 90, 23 } }, left | shift);      // move
    gesture (n, { 71, 5 }, { { 231, 5 } }, left | shift);      // length
    gesture (n, { 10, 5 }, {}, right);                         // remove
    grid.removeItem (&n, true);

    // Stops the test here if the note is gone, because the lines below read it through a
    // reference.
    ASSERT_EQ (1, grid.getNumItems());
    EXPECT_EQ (10, n.getRow());
    EXPECT_FLOAT_EQ (2.0f, n.getStart());
    EXPECT_FLOAT_EQ (0.9f, n.getLength());
    EXPECT_FALSE (grid.addNote (1, 1.0f, 1, 1.0f, 1.0f, 3)); // a note limit needs someone to ask

    grid.selectItem (&n, true);
    // Returns the number of notes deleted and needs nobody's consent. The reference n must not be
    // used after this.
    EXPECT_EQ (1, grid.deleteSelectedItems());
    EXPECT_EQ (0, grid.getNumItems());
    EXPECT_FALSE (grid.hasPendingRemovals());

    grid.setNoteLimit (-1);
    EXPECT_TRUE (grid.addNote (1, 1.0f, 1.0f));
    grid.clear (true);
    EXPECT_EQ (0, grid.getNumItems());
    EXPECT_TRUE (listener.calls.isEmpty());
}

TEST_F (GridEditing, ClearDeletesEveryNoteAndTellsTheListenerWhenAsked)
{
    note (1, 1.0f);
    note (2, 2.0f);
    grid.clear (false);
    EXPECT_TRUE (listener.calls.isEmpty());
    note (1, 1.0f);
    listener.answer = false;
    // The listener is informed but has no veto: the grid is emptied although the answer is false.
    grid.clear (true);
    EXPECT_EQ (juce::String ("gridCleared"), listener.log());
    EXPECT_EQ (0, grid.getNumItems());
}

TEST_F (GridEditing, BulkUpdatesWithoutTheListener)
{
    auto& a = note (1, 2.0f, 3);
    auto& b = note (2, 2.0f, 6);
    auto& c = note (3, 4.0f, 4);

    // The mask has one bit per state: (1 << 3) + (1 << 6) = 8 + 64 = 72. The note in state 4
    // therefore keeps its 0.9.
    grid.setLengthOfNotes (0.5f, 72u); // states 3 and 6
    EXPECT_FLOAT_EQ (0.5f, a.getLength());
    EXPECT_FLOAT_EQ (0.5f, b.getLength());
    EXPECT_FLOAT_EQ (0.9f, c.getLength());
    EXPECT_EQ (40, a.getWidth()); // laid out again

    // Reaches every row at that start, so both notes at 2.0 change and the one at 4.0 keeps its
    // value.
    grid.setStepValueAt (2.0f, 4);
    EXPECT_EQ (4, a.getStepValue());
    EXPECT_EQ (4, b.getStepValue());
    EXPECT_EQ (1, c.getStepValue());

    EXPECT_EQ (&b, grid.findNote (2.0f, 2, 6));
    // Start, row and state must match together. A note in state 3 does start at 2.0, but in row 1.
    EXPECT_EQ (nullptr, grid.findNote (2.0f, 2, 3));
    EXPECT_TRUE (listener.calls.isEmpty());
}
