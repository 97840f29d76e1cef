#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>

namespace Lumenstation
{

/** Where the pad controller's 80 lights are drawn, shared by the pages that show the
    controller. LED numbers: the top buttons 0-7 from the left; in pad row r (1-8, from the top)
    the pads 9r - 1 to 9r + 6 from the left and the right-hand button 9r + 7. */
namespace BriselControllerLayout
{
    constexpr int numLeds = 80;
    /** Width to height of the drawn controller. */
    constexpr float aspectRatio = 1.95f;

    /** Row of an LED: 0 for the top buttons, 1-8 for the pad rows; -1 outside 0-79. */
    int rowOf (int led) noexcept;
    /** Column of an LED: 0-7 for the top buttons and pads, 8 for the right-hand buttons; -1
        outside 0-79. */
    int columnOf (int led) noexcept;
    /** The LED at a row and column, -1 where there is none (row 0 has no column 8). */
    int ledAt (int row, int column) noexcept;

    /** The largest rectangle of aspectRatio centred in the space (integer arithmetic). */
    juce::Rectangle<int> fitArea (juce::Rectangle<int> space);

    /** Each light's cell in LED order: the slot grown by 2 pixels on every side. Slots are laid
        out in units of u = 0.0655 x height (pads 2.66u wide with 0.5u gaps, buttons 1.86u
        wide), each limited by the space left, so a small area gives shrunken cells inside it.
        An empty area gives empty cells. */
    std::array<juce::Rectangle<int>, numLeds> lightBounds (juce::Rectangle<int> area);

    /** Fills the page (rounded, 0xFF605E5F) and, when the area is not empty, the controller's
        black body with a soft inner glow. */
    void paintPageAndBody (juce::Graphics& g, juce::Rectangle<int> page, juce::Rectangle<int> area);
}

} // namespace Lumenstation
