#pragma once

#include "LightDevice.h"

namespace Lumenstation
{
namespace Brisel
{

/** Grid modes of the shape operations. */
enum GridMode { gridFull = 0, gridSquare = 1 };

/** The pad index of (column, row) on the grid, wrapped round its edges when asked: the Full grid
    is 10 x 10 plus pad 100 just above the top row's middle (row -1, column 4 or 5), the Square
    grid the 8 x 8 pads. False when the position is off the grid. */
bool gridIndex (int column, int row, int grid, bool wrap, int& index) noexcept;

/** A shift on the pad grid, or a jump to one fixed pad. */
struct CopyOffset
{
    int x = 0, y = 0;
    bool abs = false;
    int ax = 5, ay = 5;

    CopyOffset() = default;
    /** x and y outside -9..9 stay 0; ax and ay outside 0..9 stay 5. */
    CopyOffset (int x, int y, bool abs, int ax, int ay) noexcept;

    /** Where a signal on pad lands; false when it falls off the grid (or, on the Square grid,
        starts outside it without abs). */
    bool apply (int pad, int grid, bool wrap, int& column, int& row, int& index) const noexcept;
};

/** Shifts every signal by an offset or sends it to one pad; what falls off the grid is dropped. */
class Move : public Device
{
public:
    Move (CopyOffset o = {}, int gridMode = gridFull, bool wrapAround = false)
        : Device ("move", "Move"), offset (o), grid (gridMode), wrap (wrapAround) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Move> (offset, grid, wrap)); }

    CopyOffset offset;
    int grid;
    bool wrap;
};

/** Flip and Rotate: every pad but 100 goes to a mapped grid position; with bypass the untouched
    signals come first. */
class GridMapping : public Device
{
public:
    GridMapping (const juce::String& type, const juce::String& displayName, int m, bool keepOriginals)
        : Device (type, displayName), mode (m), bypass (keepOriginals) {}

    void process (SignalList list) override;
    /** Moves (column, row) to its new place for the current mode. */
    virtual void map (int& column, int& row) const noexcept = 0;

    int mode;
    bool bypass;
};

/** Mirrors the grid: 0 horizontally, 1 vertically, 2 along the main diagonal, 3 the other. */
class Flip : public GridMapping
{
public:
    Flip (int m = 0, bool keepOriginals = false) : GridMapping ("flip", "Flip", m, keepOriginals) {}

    void map (int& column, int& row) const noexcept override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Flip> (mode, bypass)); }
};

/** Turns the grid: 0 a quarter turn anticlockwise, 1 a half turn, 2 a quarter turn clockwise. */
class Rotate : public GridMapping
{
public:
    Rotate (int m = 0, bool keepOriginals = false) : GridMapping ("rotate", "Rotate", m, keepOriginals) {}

    void map (int& column, int& row) const noexcept override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Rotate> (mode, bypass)); }
};

} // namespace Brisel
} // namespace Lumenstation
