/*
 * Tests the two pad pictures: one switches a flag per pad, the other picks a single root pad. Both
 * work on data they do not own, through a pointer the test sets, and ignore the mouse while that
 * pointer is null. Setting the size lays out the cells, so it comes before clicks and pixel
 * checks. The tests click a cell, then compare both the data behind the grid and the colour
 * painted at the cell's centre.
 */
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/ui/KeyGrid.h"

#include <array>

using namespace Lumenstation::Brisel;
using UiTest::mouseAt;
using UiTest::paintedImage;

namespace
{
    constexpr juce::uint32 grey = 0xFF585858, green = 0xFF34C759, yellow = 0xFFFFEB3B;

    // Paints the component anew on each call, so the colour reflects the data as it is now.
    juce::uint32 pixelAtCell (juce::Component& c, const PadRects& cells, int cell)
    {
        return paintedImage (c).getPixelAt (cells[(size_t) cell].getCentreX(), cells[(size_t) cell].getCentreY()).getARGB();
    }

    // A template because both grid classes have cells and mouseDown(), and the tests use it with
    // either.
    template <typename Grid>
    void clickCell (Grid& grid, int cell)
    {
        grid.mouseDown (mouseAt (grid, grid.cells[(size_t) cell].getCentre()));
    }
}

TEST (KeyGrid, PictureIsAtMost200WideCentredAndTopAligned)
{
    struct Case { int w, h; juce::Rectangle<int> area; };
    for (auto c : { Case { 216, 106, { 8, 0, 200, 103 } },
                    Case { 216, 40, { 8, 0, 200, 103 } },     // not limited by the height
                    Case { 120, 300, { 0, 0, 120, 62 } },     // 61.5 rounds away from zero
                    Case { 0, 50, { 0, 0, 0, 0 } } })
    {
        KeyGrid grid;
        grid.setSize (c.w, c.h);
        EXPECT_EQ (grid.area, c.area) << c.w << "x" << c.h;
    }
}

TEST (KeyGrid, ClicksInvertThePadUnderThePointer)
{
    // Declared before the grid, which keeps a bare pointer to the array, so the flags outlive it.
    std::array<bool, numPads> keys {};
    KeyGrid grid;
    grid.keys = keys.data();
    grid.setSize (216, 106);

    // Cell -> pad: top-left top button, right-hand button of the first pad row, bottom-right pad.
    for (auto [cell, pad] : { std::pair { 0, 1 }, { 16, 19 }, { 78, 88 }, { 79, 89 } })
    {
        // Cells 0 to 7 are the top buttons; after them each row has nine cells. Cell 78 is 8 + 7 *
        // 9 + 7, so row 8, column 8, which is pad 88.
        clickCell (grid, cell);
        EXPECT_TRUE (keys[(size_t) pad]) << pad;
        EXPECT_EQ (std::count (keys.begin(), keys.end(), true), 1) << pad;
        EXPECT_EQ (pixelAtCell (grid, grid.cells, cell), green) << pad;
        clickCell (grid, cell);
        EXPECT_FALSE (keys[(size_t) pad]) << pad;
        EXPECT_EQ (pixelAtCell (grid, grid.cells, cell), grey) << pad;
    }

    // Between cells and outside the picture nothing changes.
    const auto gapBetweenTopButtons = juce::Point<int> ((grid.cells[0].getRight() + grid.cells[1].getX()) / 2,
                                                        grid.cells[0].getCentreY());
    // The picture covers x = 8 to 207 and y = 0 to 102, so x = 2 is left of it and y = 105 below
    // it.
    for (auto p : { gapBetweenTopButtons, juce::Point<int> (2, 50), juce::Point<int> (100, 105) })
        grid.mouseDown (mouseAt (grid, p));
    EXPECT_EQ (std::count (keys.begin(), keys.end(), true), 0);
}

TEST (KeyGrid, SetAllReachesPadsWithoutAButtonAndPointerCanChange)
{
    std::array<bool, numPads> first {}, second {};
    KeyGrid grid;
    grid.setSize (216, 106);

    grid.setAll (true);                       // without flags: nothing happens
    grid.mouseDown (mouseAt (grid, grid.cells[8].getCentre()));
    EXPECT_EQ (paintedImage (grid).getPixelAt (100, 50).getAlpha(), 0);   // and nothing is painted

    grid.keys = first.data();
    grid.setAll (true);
    for (int pad : { 0, 9, 10, 90, 100 })
        EXPECT_TRUE (first[(size_t) pad]) << pad;
    EXPECT_EQ (std::count (first.begin(), first.end(), true), numPads);
    grid.setAll (false);
    EXPECT_EQ (std::count (first.begin(), first.end(), true), 0);

    // Pointed at another set, the grid shows and changes that one.
    second[11] = true;
    // Only the pointer changes hands; the first set keeps its values and is no longer written to.
    grid.keys = second.data();
    EXPECT_EQ (pixelAtCell (grid, grid.cells, 8), green);
    clickCell (grid, 9);
    EXPECT_TRUE (second[12]);
    EXPECT_FALSE (first[12]);
}

TEST (RootKeyGrid, PictureKeeps195To1InsideA2PixelMargin)
{
    struct Case { int w, h; juce::Rectangle<int> area; };
    for (auto c : { Case { 204, 300, { 2, 98, 200, 103 } },   // width-bound, centred vertically
                    Case { 400, 100, { 106, 2, 187, 96 } },   // height-bound, centred horizontally
                    Case { 3, 3, { 2, 2, 0, 0 } } })
    {
        // The margin takes 2 px from each side. For 400 x 100 that leaves a height of 96, so the
        // width is 96 * 1.95 = 187 and x is (400 - 187) / 2 = 106. At 3 x 3 nothing is left, and
        // the size stops at 0 instead of going negative.
        RootKeyGrid grid;
        grid.setSize (c.w, c.h);
        EXPECT_EQ (grid.area, c.area) << c.w << "x" << c.h;
    }
}

TEST (RootKeyGrid, ClickPicksThePadAndClickingItAgainClearsIt)
{
    // -1 stands for no root pad.
    int root = -1, changes = 0;
    RootKeyGrid grid;
    grid.setSize (204, 107);
    grid.onChange = [&] { ++changes; };

    clickCell (grid, 0);   // without a root key: the mouse is ignored, every cell grey
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (pixelAtCell (grid, grid.cells, 0), grey);
    // This point is inside the picture but on no cell, so it shows the black background.
    EXPECT_EQ (paintedImage (grid).getPixelAt (grid.area.getX() + 3, grid.area.getCentreY()).getARGB(), 0xFF000000u);

    grid.rootKeyRef = &root;
    clickCell (grid, 16);
    EXPECT_EQ (root, 19);
    EXPECT_EQ (pixelAtCell (grid, grid.cells, 16), yellow);
    EXPECT_EQ (pixelAtCell (grid, grid.cells, 8), grey);

    clickCell (grid, 78);
    EXPECT_EQ (root, 88);
    // Picking another pad replaces the old one, so its cell goes back to grey.
    EXPECT_EQ (pixelAtCell (grid, grid.cells, 16), grey);

    clickCell (grid, 78);
    EXPECT_EQ (root, -1);
    // Clearing counts as a change too: pick 19, pick 88, clear.
    EXPECT_EQ (changes, 3);
    EXPECT_EQ (pixelAtCell (grid, grid.cells, 78), grey);

    // The point lies in the 2 px margin. A miss neither clears the root pad nor calls onChange.
    grid.mouseDown (mouseAt (grid, { 1, 1 }));   // on no cell
    EXPECT_EQ (root, -1);
    EXPECT_EQ (changes, 3);
}
