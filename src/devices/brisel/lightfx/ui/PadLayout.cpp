/*
 * Works out where the 80 pads and buttons of a controller picture lie, and converts between
 * rectangle indexes and pad positions. layoutPadRects takes its proportions from the area's height
 * and uses up the space from left to right and top to bottom, so a picture that is too narrow gets
 * clipped boxes. padForRect and rectForPad undo each other for valid indexes; a mouse position
 * goes through rectIndexAt and then padForRect.
 */
#include "PadLayout.h"

#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    // Nearest integer, halves to even (the default floating-point rounding mode).
    int roundEven (float v) noexcept { return (int) std::nearbyint (v); }
}

void layoutPadRects (juce::Rectangle<int> area, PadRects& rects)
{
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return;

    const auto x0 = (float) area.getX(), y0 = (float) area.getY();
    const auto W = (float) area.getWidth(), H = (float) area.getHeight();

    // The unit is the height of one pad. The layout needs 1 + 1 + 0.68 + 8 + 7 * 0.5 = 14.18 units
    // down, about 0.93 H, and 1.2 + 25.37 + 1.86 = 28.43 units across, about 1.86 H, so an area of
    // 1.95 : 1 holds it without clipping.
    const float u = 0.0655f * H;
    const float topMargin = std::min (H, u);
    const float yTop = y0 + topMargin;
    const float hTop = std::min (H - topMargin, u);
    const float heightBelowTop = H - topMargin - hTop;

    const float leftMargin = std::min (W, 1.2f * u);
    const float xs = x0 + leftMargin;
    const float Wr = W - leftMargin;

    const float pw = 2.66f * u, gap = 0.5f * u, bw = 1.86f * u;

    // Top buttons: centred over their pad columns, narrower than a pad.
    {
        float x = xs, remaining = Wr;
        for (int k = 0; k < 8; ++k)
        {
            const float J = std::min (pw, remaining);
            rects[(size_t) k] = { roundEven (x + (pw - bw) / 2.0f - 2.0f), roundEven (yTop - 2.0f),
                                  roundEven (std::max (J - (pw - bw), 0.0f) + 4.0f), roundEven (hTop + 4.0f) };
            const float step = std::min (gap, remaining - J);
            x += J + step;
            remaining -= J + step;
        }
    }

    const float gridGap = std::min (heightBelowTop, 0.68f * u);
    const float yGrid = yTop + hTop + gridGap;
    // Eight pads have seven gaps between them; the other 1.18 gaps separate the last pad from the
    // right-hand column.
    const float C = std::min (Wr, 8.18f * gap + 8.0f * pw);
    const float xR = xs + C;
    const int rightX = roundEven (xR - 2.0f);
    const int rightW = roundEven (std::min (Wr - C, bw) + 4.0f);

    float y = yGrid, remainingHeight = heightBelowTop - gridGap;
    for (int r = 0; r < 8; ++r)
    {
        const float h = std::min (remainingHeight, u);
        const int top = roundEven (y - 2.0f), height = roundEven (h + 4.0f);

        float x = xs, remainingWidth = C;
        for (int c = 0; c < 8; ++c)
        {
            const float J = std::min (pw, remainingWidth);
            rects[(size_t) (9 * r + 8 + c)] = { roundEven (x - 2.0f), top, roundEven (J + 4.0f), height };
            const float step = std::min (gap, remainingWidth - J);
            x += J + step;
            remainingWidth -= J + step;
        }

        rects[(size_t) (9 * r + 16)] = { rightX, top, rightW, height };

        const float step = std::min (gap, remainingHeight - h);
        y += h + step;
        remainingHeight -= h + step;
    }
}

int padForRect (int k) noexcept
{
    if (k < 0 || k >= numPadRects)
        return -1;
    if (k < 8)
        return k + 1;
    // Index 8 gives pad 11, index 16 gives 19 and index 79 gives 89.
    const int r = (k - 8) / 9, c = (k - 8) % 9;
    return 10 * (r + 1) + c + 1;
}

int rectForPad (int pad) noexcept
{
    const int row = pad / 10, column = pad % 10;
    // The top row has only eight buttons, so position 9 has no rectangle, and neither has column 0
    // of any row.
    if (pad < 1 || pad > 89 || column == 0 || (row == 0 && column == 9))
        return -1;
    if (row == 0)
        return column - 1;
    return 8 + 9 * (row - 1) + (column - 1);
}

int rectIndexAt (const PadRects& rects, juce::Point<int> p) noexcept
{
    // The grown rectangles overlap once a gap is under 4 pixels, in areas less than about 122
    // high; there the lowest index wins.
    for (int i = 0; i < numPadRects; ++i)
        if (rects[(size_t) i].contains (p))
            return i;
    return -1;
}

} // namespace Brisel
} // namespace Lumenstation
