/*
 * Checks the light preview by calling its mouse handlers directly and reading back its pad
 * rectangles, pressed and hovered pads, reported input and painted pixels. Points are found
 * through LED indices into padRects, while reports and colours go by pad number, so LED 8 stands
 * for pad 11. Preview gives the control its content area first, because centreOf relies on the
 * rectangles laid out for it.
 */
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/ui/PreviewControl.h"

using namespace Lumenstation::Brisel;
using namespace UiTest;

namespace
{
    // The same point serves as the current and the mouse-down position, with one click and no
    // drag, so the handler sees a plain press in the coordinates of c.
    juce::MouseEvent rightClickAt (juce::Component& c, juce::Point<int> p)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys::rightButtonModifier,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p.toFloat(),
                 juce::Time::getCurrentTime(), 1, false };
    }

    // A preview whose 200 x 103 picture sits at the top left; it records what it reports.
    struct Preview
    {
        Preview()
        {
            control.setSize (216, 145);
            // The area is larger than the picture both ways, yet the picture stays 200 x 103. The
            // space below it holds no pads, which the release in the press test uses.
            control.setContentArea ({ 0, 0, 300, 120 });
            control.onPadInput = [this] (int pad, bool on) { reported.emplace_back (pad, on); };
            control.onContextMenu = [this] { ++menus; };
        }

        juce::Point<int> centreOf (int led) const { return control.padRects[(size_t) led].getCentre(); }

        PreviewControl control;
        std::vector<std::pair<int, bool>> reported;
        int menus = 0;
    };
}

TEST (PreviewControl, SizesAndPictureLayout)
{
    Preview p;
    EXPECT_EQ (p.control.contentArea, juce::Rectangle<int> (0, 0, 200, 103));
    EXPECT_EQ (p.control.padRects[0], juce::Rectangle<int> (9, 5, 17, 11));
    EXPECT_EQ (p.control.padRects[8], juce::Rectangle<int> (6, 16, 22, 11));
    EXPECT_EQ (p.control.padRects[16], juce::Rectangle<int> (177, 16, 17, 11));
    EXPECT_EQ (p.control.padRects[79], juce::Rectangle<int> (177, 87, 17, 11));

    // Width is the limit here: 100 x 103 / 200 is 51.5, which is cut to 51.
    p.control.setContentArea ({ 4, 30, 100, 400 });
    EXPECT_EQ (p.control.contentArea, juce::Rectangle<int> (4, 30, 100, 51));

    EXPECT_EQ (p.control.preferredWidth(), 216);
    EXPECT_EQ (p.control.preferredHeight(), 145);
    p.control.setCollapsed (true);
    EXPECT_EQ (p.control.preferredWidth(), 30);
    EXPECT_EQ (p.control.preferredHeight(), 220);

    PreviewControl fresh;   // no picture yet: no point hits a pad
    EXPECT_EQ (fresh.padIndexAt ({ 0, 0 }), -1);
    // A width of zero leaves no picture either, so the lookup has to answer -1 even at the origin.
    fresh.setContentArea ({ 0, 0, 0, 50 });
    EXPECT_EQ (fresh.padIndexAt ({ 0, 0 }), -1);
}

TEST (PreviewControl, PressAndReleaseReportTheSamePad)
{
    // From LED 8 on, nine LEDs make a row: 79 is 71 further, which is 7 rows and 8 columns, so its
    // pad is 11 + 70 + 8 = 89.
    const std::pair<int, int> ledToPad[] = { { 8, 11 }, { 16, 19 }, { 79, 89 }, { 0, 1 } };
    for (auto [led, pad] : ledToPad)
    {
        Preview p;
        p.control.mouseDown (mouseAt (p.control, p.centreOf (led)));
        EXPECT_EQ (p.control.pressedPad, led);
        // This point is below the picture's 103 px, so the pad in the second report can only come
        // from the remembered press.
        p.control.mouseUp (mouseAt (p.control, { 150, 140 }));   // released away from the pad
        const std::vector<std::pair<int, bool>> expected { { pad, true }, { pad, false } };
        EXPECT_EQ (p.reported, expected) << "LED " << led;
        EXPECT_EQ (p.control.pressedPad, -1);
    }

    Preview p;
    p.control.mouseDown (mouseAt (p.control, { 2, 2 }));   // between pads
    p.control.mouseUp (mouseAt (p.control, { 2, 2 }));
    EXPECT_TRUE (p.reported.empty());

    p.control.setCollapsed (true);                         // a collapsed control ignores presses
    p.control.mouseDown (mouseAt (p.control, p.centreOf (8)));
    p.control.mouseUp (mouseAt (p.control, p.centreOf (8)));
    EXPECT_TRUE (p.reported.empty());
}

TEST (PreviewControl, RightClickOpensTheMenuOnlyOnTheTitleOrWhenCollapsed)
{
    Preview p;
    p.control.mouseDown (rightClickAt (p.control, p.centreOf (79)));   // in the picture's lower part
    EXPECT_EQ (p.menus, 0);
    EXPECT_TRUE (p.reported.empty());
    p.control.mouseDown (rightClickAt (p.control, { 100, 20 }));
    EXPECT_EQ (p.menus, 1);
    EXPECT_TRUE (p.reported.empty());

    p.control.setCollapsed (true);
    // y 150 is beyond the 145 px set by the fixture but within the collapsed height of 220.
    p.control.mouseDown (rightClickAt (p.control, { 10, 150 }));
    EXPECT_EQ (p.menus, 2);
}

TEST (PreviewControl, PaintsPadColoursGreyForBlackAndHighlightsTheHoveredPad)
{
    Preview p;
    std::array<Color, numPads> colours;
    colours.fill (black);
    colours[11] = { 63, 0, 32 };
    p.control.setColours (colours);

    auto image = paintedImage (p.control);
    // Components run to 63 and are stretched to 255: 63 becomes 0xFF, and 32 x 255 / 63 = 129.5
    // becomes 0x81.
    EXPECT_EQ (image.getPixelAt (p.centreOf (8).x, p.centreOf (8).y).getARGB(), 0xFFFF0081u);
    EXPECT_EQ (image.getPixelAt (p.centreOf (9).x, p.centreOf (9).y).getARGB(), 0xFF585858u);
    EXPECT_EQ (image.getPixelAt (3, 50).getARGB(), 0xFF000000u);    // background left of the grid

    p.control.mouseMove (mouseAt (p.control, p.centreOf (9)));
    EXPECT_EQ (p.control.hoveredPad, 9);
    const auto edge = p.control.padRects[9];
    EXPECT_EQ (paintedImage (p.control).getPixelAt (edge.getCentreX(), edge.getY()).getARGB(), 0xFFFFEB3Bu);
    p.control.mouseMove (mouseAt (p.control, { 2, 2 }));
    EXPECT_EQ (p.control.hoveredPad, -1);
    // Entering must set the hover by itself, since the pointer may land on a pad without a further
    // move.
    p.control.mouseEnter (mouseAt (p.control, p.centreOf (20)));
    EXPECT_EQ (p.control.hoveredPad, 20);
    p.control.mouseExit (mouseAt (p.control, { 300, 300 }));
    EXPECT_EQ (p.control.hoveredPad, -1);
}
