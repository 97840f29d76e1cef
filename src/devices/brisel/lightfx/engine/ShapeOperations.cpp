/*
 * Moves signals about the pad grid by splitting a pad index into column (pad % 10) and row (pad /
 * 10) and joining them again. Move goes through CopyOffset::apply and gridIndex, which can reject
 * a position; Flip and Rotate share GridMapping::process and supply just the mapping. Pad 100 lies
 * outside the 10 x 10 grid and keeps its place in all of them.
 */
#include "ShapeOperations.h"

#include <algorithm>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    // Plain % keeps the sign, so -1 % 10 is -1; this gives 9.
    int positiveMod (int v, int m) noexcept { return ((v % m) + m) % m; }
    bool inRange (int v, int lo, int hi) noexcept { return v >= lo && v <= hi; }
}

bool gridIndex (int column, int row, int grid, bool wrap, int& index) noexcept
{
    if (wrap)
    {
        if (grid == gridSquare)
        {
            // The square's columns run from 1 to 8, hence the shift by one: column 9 wraps to 1
            // and column 0 to 8.
            column = 1 + positiveMod (column - 1, 8);
            row = 1 + positiveMod (row - 1, 8);
        }
        else
        {
            column = positiveMod (column, 10);
            row = positiveMod (row, 10);
        }
    }

    // index is written even when the result is false, so callers must check the result first.
    index = column + 10 * row;
    if (grid == gridSquare)
        return inRange (column, 1, 8) && inRange (row, 1, 8);
    if (inRange (column, 0, 9) && inRange (row, 0, 9))
        return true;
    if (row == -1 && (column == 4 || column == 5))
    {
        index = 100;
        return true;
    }
    return false;
}

CopyOffset::CopyOffset (int xs, int ys, bool absolute, int axs, int ays) noexcept : abs (absolute)
{
    if (inRange (xs, -9, 9))   x = xs;
    if (inRange (ys, -9, 9))   y = ys;
    if (inRange (axs, 0, 9))   ax = axs;
    if (inRange (ays, 0, 9))   ay = ays;
}

bool CopyOffset::apply (int pad, int grid, bool wrap, int& column, int& row, int& index) const noexcept
{
    if (abs)
    {
        column = ax;
        row = ay;
    }
    else
    {
        const int c = pad % 10, r = pad / 10;
        // Border pads have no place on the Square grid, even if the shift would bring them inside.
        if (grid == gridSquare && (c == 0 || c == 9 || r == 0 || r == 9))
            return false;
        column = c + x;
        row = r + y;
    }
    return gridIndex (column, row, grid, wrap, index);
}

//==============================================================================
void Move::process (SignalList list)
{
    passFiltered (*this, std::move (list), [this] (Signal& s)
    {
        s.hasPad = true;
        if (s.pad == 100)
            return true;
        int column, row, index;
        if (! offset.apply (s.pad, grid, wrap, column, row, index))
            return false;
        s.pad = (std::uint8_t) index;
        return true;
    });
}

void GridMapping::process (SignalList list)
{
    // In place; the list grows only with bypass, by the mapped copies.
    auto& v = list.signals;
    const size_t n = v.size();
    // The originals stay in the first n places and the copies follow, to be mapped below. Pad 100
    // is not copied, as its copy would land on the same pad.
    if (bypass)
    {
        v.reserve (2 * n);
        for (size_t i = 0; i < n; ++i)
        {
            v[i].hasPad = true;
            if (v[i].pad != 100)
                v.push_back (v[i]);
        }
    }

    for (size_t i = bypass ? n : 0; i < v.size(); ++i)
    {
        auto& s = v[i];
        s.hasPad = true;
        if (s.pad == 100)
            continue;
        int c = s.pad % 10, r = s.pad / 10;
        map (c, r);
        s.pad = (std::uint8_t) (c + 10 * r);
    }
    list.reset = false;
    invokeOutput (std::move (list));
}

// The old values are saved because the diagonal modes swap them. Pad 12 (column 2, row 1) goes to
// 17, 82, 21 and 78 in modes 0 to 3; other modes leave it in place.
void Flip::map (int& c, int& r) const noexcept
{
    const int c0 = c, r0 = r;
    switch (mode)
    {
        case 0:  c = 9 - c0; break;
        case 1:  r = 9 - r0; break;
        case 2:  c = r0; r = c0; break;
        case 3:  c = 9 - r0; r = 9 - c0; break;
        default: break;
    }
}

// Pad 12 goes to 71, 87 and 28 in modes 0 to 2. Results stay within 0..9 for inputs in that range,
// so no grid check follows.
void Rotate::map (int& c, int& r) const noexcept
{
    const int c0 = c, r0 = r;
    switch (mode)
    {
        case 0:  c = r0;     r = 9 - c0; break;
        case 1:  c = 9 - c0; r = 9 - r0; break;
        case 2:  c = 9 - r0; r = c0;     break;
        default: break;
    }
}

} // namespace Brisel
} // namespace Lumenstation
