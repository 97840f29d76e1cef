/*
 * Maps LED numbers to rows and columns, and places the controller and its cells in the space
 * available. Row 0 has 8 cells and rows 1 to 8 have 9 each, the ninth being the side button. The
 * area from fitArea is meant for both lightBounds and paintPageAndBody, so that cells and body
 * line up. The cell array is indexed by LED number through ledAt.
 */
#include "BriselControllerLayout.h"

namespace Lumenstation
{
namespace BriselControllerLayout
{

int rowOf (int led) noexcept
{
    if (! juce::isPositiveAndBelow (led, numLeds))
        return -1;
    // Row 1 starts at LED 8, so adding 1 makes each later row start at a multiple of 9: 16 gives
    // 17 / 9 = 1, and 17 gives 18 / 9 = 2.
    return led < 8 ? 0 : (led + 1) / 9;
}

int columnOf (int led) noexcept
{
    if (! juce::isPositiveAndBelow (led, numLeds))
        return -1;
    return led < 8 ? led : led - (9 * rowOf (led) - 1);
}

int ledAt (int row, int column) noexcept
{
    if (row == 0)
        return juce::isPositiveAndBelow (column, 8) ? column : -1;
    if (row < 1 || row > 8 || ! juce::isPositiveAndBelow (column, 9))
        return -1;
    // The inverse of rowOf and columnOf: row 2, column 0 gives 17.
    return 9 * row - 1 + column;
}

// Trims the dimension that is too long for the aspect ratio, by the same amount on both sides. The
// halved excess is rounded down, so an excess of 5 trims 4 and leaves one pixel over.
juce::Rectangle<int> fitArea (juce::Rectangle<int> space)
{
    int x = space.getX(), y = space.getY(), w = space.getWidth(), h = space.getHeight();
    if ((double) h > (double) w / aspectRatio)
    {
        const int d = (h - (int) ((double) w / aspectRatio)) / 2;
        h -= 2 * d;
        y += d;
    }
    else
    {
        const int d = (w - (int) ((double) h * aspectRatio)) / 2;
        w -= 2 * d;
        x += d;
    }
    return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
}

std::array<juce::Rectangle<int>, numLeds> lightBounds (juce::Rectangle<int> area)
{
    std::array<juce::Rectangle<int>, numLeds> cells {};

    // Growing by 2 pixels would leave 4 x 4 boxes of an empty area, which could be hit although
    // nothing of the controller is drawn: without room every cell stays empty.
    if (area.isEmpty())
        return cells;

    const auto X = (double) area.getX(), Y = (double) area.getY();
    const auto Wd = (double) area.getWidth(), Hd = (double) area.getHeight();
    // All sizes derive from the height. From the top margin to the last row the layout takes 1 + 1
    // + 0.68 + 8 + 7 * 0.5 = 14.18 units, about 0.93 of the height.
    const double u = 0.0655 * Hd, padWidth = 2.66 * u, gap = 0.5 * u, buttonWidth = 1.86 * u;

    auto store = [&cells] (int led, double x, double y, double w, double h)
    {
        cells[(size_t) led] = { juce::roundToInt (x - 2.0), juce::roundToInt (y - 2.0),
                                juce::roundToInt (w + 4.0), juce::roundToInt (h + 4.0) };
    };

    // From here on each size is capped by the room still left, so in a narrow area later cells
    // shrink towards nothing before the 2-pixel growth, and never get a negative size.
    const double m = juce::jmin (Hd, u);
    const double rowTop = Y + m;
    const double r = juce::jmin (Hd - m, u);
    const double left = juce::jmin (Wd, 1.2 * u);
    const double gx = X + left;
    const double Wr = Wd - left;

    // Top buttons: slots as wide as a pad, each button centred in its slot.
    double x = gx, remaining = Wr;
    for (int column = 0; column < 8; ++column)
    {
        const double slot = juce::jmin (padWidth, remaining);
        store (ledAt (0, column), x + (padWidth - buttonWidth) / 2.0, rowTop,
               juce::jmax (0.0, slot - (padWidth - buttonWidth)), r);
        x += slot;
        remaining -= slot;
        const double g = juce::jmin (gap, remaining);
        x += g;
        remaining -= g;
    }

    const double gapBelow = juce::jmin (Hd - m - r, 0.68 * u);
    // Seven gaps lie between the eight pads; the other 1.18 gaps separate the last pad from the
    // side button, which starts at the grid's right edge.
    const double gridWidth = juce::jmin (Wr, 8.0 * padWidth + 8.18 * gap);

    double y = rowTop + r + gapBelow, heightLeft = Hd - m - r - gapBelow;
    for (int row = 1; row <= 8; ++row)
    {
        const double ph = juce::jmin (u, heightLeft);
        double px = gx, widthLeft = gridWidth;
        for (int column = 0; column < 8; ++column)
        {
            const double pw = juce::jmin (padWidth, widthLeft);
            store (ledAt (row, column), px, y, pw, ph);
            px += pw;
            widthLeft -= pw;
            const double g = juce::jmin (gap, widthLeft);
            px += g;
            widthLeft -= g;
        }

        store (ledAt (row, 8), gx + gridWidth, y, juce::jmin (Wr - gridWidth, buttonWidth), ph);

        y += ph;
        heightLeft -= ph;
        const double g = juce::jmin (gap, heightLeft);
        y += g;
        heightLeft -= g;
    }
    return cells;
}

// The page is painted even when there is no room for the body.
void paintPageAndBody (juce::Graphics& g, juce::Rectangle<int> page, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xFF605E5F));
    g.fillRoundedRectangle (page.toFloat(), 10.0f);

    if (area.isEmpty())
        return;

    const auto body = area.toFloat();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (body, 20.0f);

    // Ten outlines fading towards the middle.
    for (int i = 0; i < 10; ++i)
    {
        // Opacity falls from 0.25 to 0.025, while the radius shrinks with the inset, from 20 to
        // 11, to keep the corners concentric.
        g.setColour (juce::Colours::white.withAlpha ((1.0f - (float) i / 10.0f) * 0.25f));
        g.drawRoundedRectangle (body.reduced ((float) i), 20.0f - (float) i, 2.0f);
    }
}

} // namespace BriselControllerLayout
} // namespace Lumenstation
