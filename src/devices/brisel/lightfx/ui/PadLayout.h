#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace Lumenstation
{
namespace Brisel
{

/** The device's 80 lit pads and buttons as drawn in every pad-controller picture:
    rectangles 0..7 the top buttons, then eight rows of nine (eight grid pads, then the
    right-hand button). */
constexpr int numPadRects = 80;
using PadRects = std::array<juce::Rectangle<int>, numPadRects>;

/** Fills the pad rectangles for a picture occupying area, with the proportions of the
    hardware; every rectangle is its pad's box grown by 2 on each side. Leaves rects alone
    when the area is empty. */
void layoutPadRects (juce::Rectangle<int> area, PadRects& rects);

/** The index of the first rectangle holding p; -1 when none does. */
int rectIndexAt (const PadRects& rects, juce::Point<int> p) noexcept;

/** The pad position (row * 10 + column) that rectangle index k shows; -1 outside 0..79. */
int padForRect (int k) noexcept;

/** The rectangle index that shows a pad position; -1 for positions without one. */
int rectForPad (int pad) noexcept;

} // namespace Brisel
} // namespace Lumenstation
