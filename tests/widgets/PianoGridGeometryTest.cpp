/*
 * Checks how the piano grid turns steps and rows into pixels and back, how it scrolls by page, and
 * how the piano roll lays out the grid, its scroll bars and the key column. Most expected numbers
 * follow from the fixture's 52 px margin, 80 px steps, 18 px rows and a 600 x 400 roll with 12 px
 * scroll bars. Where a test changes sizes on its own roll, it calls resized() before checking the
 * layout. Key labels and key edges are tested without a grid.
 */
#include "WidgetTestSupport.h"
#include "widgets/PianoGridKeyboard.h"

using namespace widgettest;

using GridGeometry = SequencerRoll;

TEST_F (GridGeometry, WidthFollowsStepsStepWidthAndMargin)
{
    // 52 + 16 x 80 = 1332, and the width must come out the same whichever of the two setters is
    // called first.
    PianoGrid byWidth;
    byWidth.setNumSteps (16);
    byWidth.setStepWidth (80);
    EXPECT_EQ (1332, byWidth.getWidth());
    EXPECT_EQ (80, byWidth.getHeader().getStepPixels()); // header numbering follows the steps

    PianoGrid bySteps;
    bySteps.getHeader().setAutoWidth (true);
    bySteps.setStepWidth (80);
    bySteps.setNumSteps (16);
    EXPECT_EQ (1332, bySteps.getWidth());
    EXPECT_EQ (130, bySteps.getHeader().getStepPixels()); // an auto-width header keeps its own spacing
}

TEST_F (GridGeometry, PointsMapToRowsAndPositions)
{
    struct Case { int x, y; bool hit; int row; float position; };
    // With snapping, x = 300 gives (300 - 52) / 80 = 3.1, cut to 3.0, and y = 1085 gives 1085 / 18
    // = 60.3, row 60. At x = 131 the result is 0.99, still step 0. Positions are held between 0
    // and 16, while a y outside the rows is a miss.
    const Case cases[] = {
        { 300, 1085, true, 60, 3.0f },    // the fourth step
        { 131, 0, true, 0, 0.0f },
        { 10, 20, true, 1, 0.0f },        // left of the margin
        { 5000, 18 * 127, true, 127, 16.0f },  // beyond the last step
        { 300, 18 * 128, false, 0, 3.0f },     // below the last row: a miss yields row 0
        { 300, -4, false, 0, 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        // The odd start values show that both outputs are written even on a miss.
        int row = -7;
        float position = -7.0f;
        EXPECT_EQ (c.hit, grid.getPositionAt (c.x, c.y, row, position));
        EXPECT_EQ (c.row, row);
        EXPECT_FLOAT_EQ (c.position, position);
    }

    // Without snapping the position is continuous.
    PianoGrid free;
    free.setSnapDivisions (0);
    free.setNumSteps (4);
    int row = 0;
    float position = 0.0f;
    EXPECT_TRUE (free.getPositionAt (52 + 18, 3, row, position));
    EXPECT_FLOAT_EQ (6.0f, position);
}

TEST_F (GridGeometry, NoteBoundsFollowRowStartAndLength)
{
    EXPECT_EQ (juce::Rectangle<int> (52 + 240, 1080, 72, 18), note (60, 3.0f).getBounds());
    // A row beyond the 128 is accepted as a note but gets a 1 x 1 placeholder at the corner of the
    // note area.
    EXPECT_EQ (juce::Rectangle<int> (52, 0, 1, 1), grid.getNoteBounds (note (130, 3.0f)));

    grid.setFirstRow (10);
    EXPECT_EQ (juce::Rectangle<int> (52, 0, 1, 1), grid.getNoteBounds (note (9, 0.0f))); // above the first row
    // Rows count from the first one shown: 60 - 10 = 50 rows down.
    EXPECT_EQ (18 * 50, grid.getNoteBounds (note (60, 0.0f)).getY());
}

TEST_F (GridGeometry, FirstRowIsClampedToTheRows)
{
    // The upper limit is the number of rows, 128, and not the last row, 127.
    const std::pair<int, int> cases[] = { { 200, 128 }, { -3, 0 }, { 5, 5 }, { 128, 128 } };

    for (auto [asked, expected] : cases)
    {
        grid.setFirstRow (asked);
        EXPECT_EQ (expected, grid.getFirstRow()) << asked;
    }

    // Reducing the rows has to pull an earlier first row back into range.
    grid.setFirstRow (100);
    grid.setNumRows (64);
    EXPECT_EQ (64, grid.getFirstRow());
}

TEST_F (GridGeometry, ScrollToPageAndToEnd)
{
    ASSERT_EQ (1332, grid.getWidth());
    ASSERT_EQ (588, roll.getViewport().getMaximumVisibleWidth());
    // A vertical offset other than 0 reveals any page change that would also reset the height
    // scrolled to.
    roll.getViewport().setViewPosition (0, 300);

    // Page 0 starts just past the 52 px margin. The furthest position is 1332 - 588 = 744, which
    // later pages are held to, and negative pages go to 0. The extreme integers check that working
    // out the page does not overflow.
    const std::pair<int, int> cases[] = { { 0, 52 }, { 1, 744 }, { 7, 744 }, { -1, 0 },
                                          { std::numeric_limits<int>::max(), 744 },
                                          { std::numeric_limits<int>::min(), 0 } };

    for (auto [page, x] : cases)
    {
        grid.scrollToPage (page);
        EXPECT_EQ (x, roll.getViewport().getViewPositionX()) << page;
        EXPECT_EQ (300, roll.getViewport().getViewPositionY()) << page;
    }

    // Going back to the first page makes sure that scrollToEnd really has to move.
    grid.scrollToPage (0);
    grid.scrollToEnd();
    EXPECT_EQ (744, roll.getViewport().getViewPositionX());

    PianoGrid unviewed;
    unviewed.scrollToPage (1); // nothing to scroll, nothing happens
}

TEST (PianoRowLabels, EveryCIsNamedWithMiddleCInOctaveThree)
{
    // Multiples of 12 are named with octave number / 12 - 2, so 60 gives 5 - 2 = 3. Other keys
    // have an empty label.
    const std::pair<int, const char*> cases[] = { { 0, "C-2" }, { 60, "C3" }, { 120, "C8" }, { 61, "" }, { 127, "" } };

    for (auto [noteNumber, label] : cases)
        EXPECT_EQ (juce::String (label), PianoRow::getKeyLabel (noteNumber)) << noteNumber;
}

TEST (PianoRoll, SizesItsGridAndPlacesTheScrollBars)
{
    installColours();
    PianoRollComponent roll;
    auto& grid = roll.getGrid();
    auto& viewport = roll.getViewport();

    EXPECT_EQ (juce::Rectangle<int> (0, 0, 600, 400), roll.getBounds());
    // At 64 px the grid is narrower than the view, so just the vertical bar is needed: 2048 px do
    // not fit into 400.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 64, 2048), grid.getBounds());
    EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (viewport.getHorizontalScrollBar().isVisible());
    EXPECT_EQ (juce::Rectangle<int> (588, 0, 12, 400), viewport.getVerticalScrollBar().getBounds());

    grid.setStepWidth (80);
    grid.setNumSteps (16);
    grid.setRowHeight (18);
    roll.resized();
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 1332, 2304), grid.getBounds());
    EXPECT_TRUE (viewport.getHorizontalScrollBar().isVisible());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 588, 12), viewport.getHorizontalScrollBar().getBounds());
    // The horizontal bar takes the top 12 px, so the vertical one starts below it and is 400 - 12
    // = 388 px tall.
    EXPECT_EQ (juce::Rectangle<int> (588, 12, 12, 388), viewport.getVerticalScrollBar().getBounds());
}

TEST (PianoRoll, KeyColumnSitsAtTheViewedLeftEdgeAtEachLayout)
{
    installColours();
    PianoRollComponent roll;
    auto& grid = roll.getGrid();
    grid.setStepWidth (80);
    grid.setNumSteps (16);
    roll.resized();

    roll.getViewport().setViewPosition (400, 0);
    // The key column is a child of the grid, so it needs x = 400 to appear at the left edge of the
    // scrolled view. Laying out the grid puts it there.
    grid.resized();
    EXPECT_EQ (juce::Rectangle<int> (400, 0, 52, grid.getHeight()), grid.getPianoRow().getBounds());
}

TEST (PianoGridKeyboard, KeyEdgesFallOnWholePixels)
{
    // Declared before the keyboard that is built on it, so it is destroyed after it.
    juce::MidiKeyboardState state;
    finchwork::widgets::PianoGridKeyboard keyboard (state);

    struct Case { int note; float keyWidth, start, end; };
    const Case cases[] = { { 60, 10.0f, 350.0f, 360.0f },   // C: 5 octaves of 7 keys
                           { 61, 10.0f, 356.0f, 363.0f },   // C#: 350 + 5.8 rounded, 0.7 of a key wide
                           { 66, 13.0f, 501.0f, 510.0f } }; // F#: 455 + 45.63 rounded, 9.1 rounded

    for (const auto& c : cases)
    {
        const auto range = keyboard.getKeyPosition (c.note, c.keyWidth);
        EXPECT_FLOAT_EQ (c.start, range.getStart()) << c.note;
        EXPECT_FLOAT_EQ (c.end, range.getEnd()) << c.note;
    }
}
