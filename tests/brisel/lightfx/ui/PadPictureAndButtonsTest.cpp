/*
 * Checks the geometry of the pad picture and the painting of a few small controls.
 * layoutPadRects() fills an array of 80 rectangles, the eight top buttons first and then eight
 * rows of nine, while padForRect() and rectForPad() translate between an index in that array and a
 * pad position. The painting tests give a component its size, paint it into an image and read
 * single pixels, so the size has to be set first.
 */
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/ui/EditorButtons.h"
#include "devices/brisel/lightfx/ui/PadLayout.h"

using namespace Lumenstation::Brisel;
using namespace UiTest;

TEST (PadLayout, HardwareSizedAreaGivesKnownRectangles)
{
    PadRects rects;
    layoutPadRects ({ 21, 6, 538, 276 }, rects);

    // Both centres are at x = 67: 48 + 38 / 2 for the button and 41 + 52 / 2 for the pad below it.
    EXPECT_EQ (rects[0], juce::Rectangle<int> (48, 22, 38, 22));   // first top button
    EXPECT_EQ (rects[8], juce::Rectangle<int> (41, 52, 52, 22));   // first grid pad
    EXPECT_EQ (rects[16].getX(), 499);                             // right-hand column
    EXPECT_EQ (rects[16].getWidth(), 38);
    EXPECT_EQ (rects[16].getY(), rects[8].getY());
    EXPECT_NEAR (rects[15].getX() - rects[8].getX(), 7 * 57.1, 2.0);   // pitch across
    EXPECT_NEAR (rects[8 + 9 * 7].getY() - rects[8].getY(), 7 * 27.1, 2.0);   // pitch down
}

// A zero or negative side makes layoutPadRects() leave the array unwritten; the marker { 1, 2, 3,
// 4 } in each rectangle would reveal a partial write.
TEST (PadLayout, EmptyAreaLeavesRectanglesAlone)
{
    for (auto area : { juce::Rectangle<int> (5, 5, 0, 100), juce::Rectangle<int> (5, 5, 100, 0),
                       juce::Rectangle<int> (0, 0, -3, 40) })
    {
        PadRects rects;
        rects.fill ({ 1, 2, 3, 4 });
        layoutPadRects (area, rects);
        for (auto& r : rects)
            EXPECT_EQ (r, juce::Rectangle<int> (1, 2, 3, 4)) << area.toString();
    }
}

TEST (PadLayout, TopButtonsAreNarrowerThanAndCentredOverTheirPads)
{
    for (auto area : { juce::Rectangle<int> (21, 6, 538, 276), juce::Rectangle<int> (0, 0, 120, 64),
                       juce::Rectangle<int> (3, 7, 900, 400), juce::Rectangle<int> (0, 0, 300, 160) })
    {
        PadRects rects;
        layoutPadRects (area, rects);
        for (int k = 0; k < 8; ++k)
        {
            const auto top = rects[(size_t) k], pad = rects[(size_t) (8 + k)];
            EXPECT_LT (top.getWidth(), pad.getWidth()) << area.toString() << " button " << k;
            EXPECT_LE (std::abs (top.getCentreX() - pad.getCentreX()), 1) << area.toString() << " button " << k;
            EXPECT_LT (top.getY(), pad.getY()) << area.toString() << " button " << k;
        }
        for (int r = 0; r < 8; ++r)   // the right-hand button sits on its row, right of the last pad
        {
            EXPECT_EQ (rects[(size_t) (16 + 9 * r)].getY(), rects[(size_t) (8 + 9 * r)].getY());
            EXPECT_GT (rects[(size_t) (16 + 9 * r)].getX(), rects[(size_t) (15 + 9 * r)].getX());
        }
    }
}

TEST (PadLayout, RectanglesMapToPadPositions)
{
    const std::pair<int, int> rectToPad[] = { { 0, 1 }, { 7, 8 }, { 8, 11 }, { 15, 18 }, { 16, 19 },
                                              { 17, 21 }, { 78, 88 }, { 79, 89 } };
    for (auto [k, pad] : rectToPad)
    {
        EXPECT_EQ (padForRect (k), pad) << k;
        EXPECT_EQ (rectForPad (pad), k) << pad;
    }
    // Going there and back for all 80 indexes shows that no two rectangles share a pad. For
    // example 17 is 8 + 9 * 1 + 0, which is row 2, column 1, so pad 21.
    for (int k = 0; k < numPadRects; ++k)
        EXPECT_EQ (rectForPad (padForRect (k)), k);
    // Column 0, row 9 and the corners of the top row have no rectangle. Callers get -1 for them,
    // which must not be used as an index.
    for (int pad : { -1, 0, 9, 10, 20, 90, 99, 100, 101 })
        EXPECT_EQ (rectForPad (pad), -1) << pad;
    EXPECT_EQ (padForRect (80), -1);
}

TEST (EditorButtons, NamesAndPlusGeometry)
{
    EXPECT_EQ (PlusButton().getName(), "Add");
    EXPECT_EQ (CloseButton().getName(), "close");
    EXPECT_EQ (EditIconButton().getName(), "edit");

    const auto bars = PlusButton::barsFor ({ 0, 0, 24, 24 }, 1.5f);
    EXPECT_FLOAT_EQ (bars[0].getWidth(), 13.44f);
    EXPECT_FLOAT_EQ (bars[0].getHeight(), 1.5f);
    EXPECT_FLOAT_EQ (bars[1].getWidth(), 1.5f);
    EXPECT_FLOAT_EQ (bars[1].getHeight(), 13.44f);
    for (auto& bar : bars)
        EXPECT_EQ (bar.getCentre(), juce::Point<float> (12.0f, 12.0f));
}

TEST (EditorButtons, PlusButtonPaintsItsBarsInTheIdleColour)
{
    PlusButton button;   // default thickness 3: bars from 10.5 to 13.5 cover pixels 11 and 12
    button.setSize (24, 24);
    auto image = paintedImage (button);
    EXPECT_EQ (image.getPixelAt (12, 12).getARGB(), 0xFFBDBDBDu);
    // The arm is 0.56 of the 24 px side, 13.44 px, so it runs from 5.28 to 18.72: row 7 is covered
    // and row 2 is not.
    EXPECT_EQ (image.getPixelAt (12, 7).getAlpha(), 255);     // inside the vertical bar
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (12, 2).getAlpha(), 0);       // beyond the arm
}

TEST (ActivityDot, FadesOutAndStops)
{
    ActivityDot dot;
    dot.setSize (20, 10);
    bool self = true, children = true;
    dot.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_EQ (dot.dotArea(), juce::Rectangle<float> (7.0f, 2.0f, 6.0f, 6.0f));
    EXPECT_EQ (paintedImage (dot).getPixelAt (10, 5).getAlpha(), 0);   // built dark

    dot.flash();
    EXPECT_FLOAT_EQ (dot.level, 1.0f);
    EXPECT_TRUE (dot.isFading());
    // The ticks are called by hand with no message loop in between, so their number doesn't depend
    // on the real timer.
    for (int tick = 1; tick <= 8; ++tick)
        dot.timerCallback();
    EXPECT_TRUE (dot.isFading());
    EXPECT_GT (dot.level, 0.0f);
    dot.timerCallback();   // the ninth tick ends a flash
    EXPECT_FALSE (dot.isFading());

    // Painting follows level alone: the fade has stopped, yet a level set by hand still shows.
    dot.level = 0.05f;
    const auto lit = paintedImage (dot);
    EXPECT_GT (lit.getPixelAt (10, 5).getAlpha(), 0);
    EXPECT_EQ (lit.getPixelAt (5, 5).getAlpha(), 0);          // outside the 6 px circle
    dot.flash();
    dot.level = 0.05f;
    // One tick from 0.05 has to end at exactly 0 and stop the timer; otherwise a faint dot would
    // stay or the timer would keep running.
    dot.timerCallback();
    EXPECT_EQ (dot.level, 0.0f);
    EXPECT_FALSE (dot.isFading());
    EXPECT_EQ (paintedImage (dot).getPixelAt (10, 5).getAlpha(), 0);
}
