/*
 * Checks how notes in a piano grid get selected, by lasso, by a press on the background and by a
 * press on a chained note, and how notes are looked up by row and position. Simulated mouse events
 * go to the grid or to a note, and the result is read from the grid's selection and from the
 * notes' own flags. The note helper's optional third argument sets a note's place in a chain: 4
 * begins it, 5 continues it, 6 ends it.
 */
#include "WidgetTestSupport.h"

using namespace widgettest;

using GridSelection = SequencerRoll;

// Sorts the corners as text, so the order in which notes were selected does not matter.
static juce::StringArray selectedCorners (PianoGrid& grid)
{
    juce::StringArray corners;
    for (auto* item : grid.getSelectedItems())
        corners.add (item->getPosition().toString());
    corners.sort (false);
    return corners;
}

// Corners lie at x = 52 + 80 * position and y = 18 * row, so position 2 in row 1 would be at (212,
// 18). The drag spans x 100 to 292 and y 0 to 36.
TEST_F (GridSelection, LassoCatchesTopLeftCornersWithRightAndBottomEdgesOutside)
{
    note (0, 2.0f);   // corner (212, 0): inside
    note (1, 1.0f);   // corner (132, 18): inside
    note (0, 3.0f);   // corner (292, 0): on the right edge
    note (2, 2.0f);   // corner (212, 36): on the bottom edge
    note (0, 0.0f);   // corner (52, 0): left of the lasso

    gesture (grid, { 100, 0 }, { { 200, 20 }, { 292, 36 } }, left);

    EXPECT_EQ (juce::StringArray ({ "132, 18", "212, 0" }), selectedCorners (grid));
    // Selection is recorded twice, in the grid's set and in the note, and both must agree.
    for (int i = 0; i < grid.getNumItems(); ++i)
        EXPECT_EQ (grid.getSelectedItems().isSelected (grid.getItem (i)), grid.getItem (i)->isSelected());
    EXPECT_TRUE (listener.calls.isEmpty());
}

TEST_F (GridSelection, AnyPressOnTheBackgroundClearsTheSelection)
{
    auto& a = note (0, 2.0f);
    auto& b = note (4, 5.0f);

    for (int mods : { left, right, left | ctrl, right | ctrl, left | shift })
    {
        // Adds to the selection without clearing it; each round starts empty because the press
        // before it cleared everything.
        grid.selectItem (&a, false);
        grid.selectItem (&b, false);
        ASSERT_EQ (2, grid.getSelectedItems().getNumSelected());

        grid.setListener (nullptr); // a ctrl press would otherwise draw a note
        grid.mouseDown (mouse (grid, cell (20, 10), mods));
        // Checked before mouseUp, so the press itself has to clear the selection.
        EXPECT_EQ (0, grid.getSelectedItems().getNumSelected()) << mods;
        EXPECT_FALSE (a.isSelected());
        grid.mouseUp (mouse (grid, cell (20, 10), mods));
        grid.setListener (&listener);
    }

    EXPECT_EQ (2, grid.getNumItems());
}

TEST_F (GridSelection, ItemQueriesReadNotesByRowAndPosition)
{
    auto& shortNote = note (7, 2.0f);
    shortNote.setLength (0.5f);
    note (7, 4.0f).setLength (1.0f);
    note (8, 4.0f);

    struct Case { int row; float position; int index; };
    // The first note ends at 2.5, cut to 2, so 2.4 misses it. The second ends at 5, and 5.0 still
    // hits.
    const Case cases[] = {
        { 7, 2.0f, 0 }, { 7, 2.4f, -1 },  // the end counts as the whole part of start + length
        { 7, 5.0f, 1 }, { 8, 4.0f, 2 }, { 8, 4.5f, -1 }, { 9, 4.0f, -1 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.index, grid.getItemIndexAt (c.row, c.position)) << c.row << " " << c.position;
        EXPECT_EQ (grid.getItem (c.index), grid.getItemAt (c.row, c.position));
    }

    EXPECT_EQ (2, grid.countItemsStartingAt (4.0f));
    // The 99 has to survive: indices are appended, the highest first.
    juce::Array<int> indices { 99 };
    grid.getItemIndicesStartingAt (4.0f, indices);
    EXPECT_EQ (juce::Array<int> ({ 99, 2, 1 }), indices);
    std::vector<int> asVector { 7 };
    grid.getItemIndicesStartingAt (4.0f, asVector);
    EXPECT_EQ (std::vector<int> ({ 7, 2, 1 }), asVector);
}

TEST_F (GridSelection, PressOnAChainNoteSelectsTheWholeChainOnItsRow)
{
    auto& head = note (10, 2.0f, 4);
    auto& middle = note (10, 3.0f, 5);
    auto& middle2 = note (10, 4.0f, 5);
    auto& end = note (10, 5.0f, 6);
    auto& otherRow = note (11, 3.0f, 5);
    auto& plain = note (10, 6.0f, 3);

    // The walk must go both ways from the middle. It stops at the end note, so the plain note
    // right behind it stays out.
    middle.mouseDown (mouse (middle, { 10, 5 }, left));

    for (auto* n : { &head, &middle, &middle2, &end })
        EXPECT_TRUE (n->isSelected());
    EXPECT_FALSE (otherRow.isSelected());
    EXPECT_FALSE (plain.isSelected());
    EXPECT_EQ (4, grid.getSelectedItems().getNumSelected());
}

TEST_F (GridSelection, ChainWalkEndsAtAPositionWhereNoNoteStarts)
{
    auto& head = note (10, 2.0f, 4);
    auto& middle = note (10, 3.0f, 5);
    auto& end = note (10, 5.0f, 6); // nothing starts at 4

    middle.mouseDown (mouse (middle, { 10, 5 }, left));
    EXPECT_TRUE (head.isSelected());
    EXPECT_FALSE (end.isSelected());

    // A press on an unselected note with ctrl adds it to the selection.
    end.mouseDown (mouse (end, { 10, 5 }, right | ctrl));
    // The two chain notes stay selected and the end note joins them, 2 + 1 = 3.
    EXPECT_EQ (3, grid.getSelectedItems().getNumSelected());
}
