/*
 * Draws the palette grid and turns clicks into palette indexes. Painting and hit testing both go
 * through displayOrder, filled in the constructor, which maps a cell position to a palette index.
 * The selection is kept as a palette index, not a position, so it does not depend on the cell
 * order.
 */
#include "BriselProgramPalette.h"
#include "BriselProtocol.h"
#include "lightfx/engine/LightSignal.h"

namespace Lumenstation
{

BriselColourPalette::BriselColourPalette()
    : displayOrder (Brisel::paletteDisplayOrder())
{
}

juce::Rectangle<float> BriselColourPalette::cellBounds (int position) const
{
    // Each cell gives up one pixel per side as a gap; jmax keeps a tiny grid from giving negative
    // sizes.
    const float cw = (float) getWidth() / 16.0f, ch = (float) getHeight() / 8.0f;
    const int column = position % 16, row = position / 16;
    return { (float) column * cw + 1.0f, (float) row * ch + 1.0f,
             juce::jmax (0.0f, cw - 2.0f), juce::jmax (0.0f, ch - 2.0f) };
}

int BriselColourPalette::paletteIndexAt (juce::Point<float> p) const
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return -1;

    // Uses the full sixteenth and eighth without the gap, so a click between two drawn cells still
    // selects one.
    const int column = (int) (p.x / ((float) getWidth() * 0.0625f));
    const int row = (int) (p.y / ((float) getHeight() * 0.125f));
    if (column < 0 || column > 15 || row < 0 || row > 7)
        return -1;
    return displayOrder[(size_t) (column + row * 16)];
}

void BriselColourPalette::paint (juce::Graphics& g)
{
    for (int p = 0; p < 128; ++p)
    {
        const auto cell = cellBounds (p);
        const int index = displayOrder[(size_t) p];
        g.setColour (briselPaletteColour (index));
        g.fillRect (cell);
        if (index == selectedIndex)
        {
            g.setColour (juce::Colours::white);
            g.drawRect (cell, 2.0f);
        }
    }
}

void BriselColourPalette::mouseDown (const juce::MouseEvent& e)
{
    const int index = paletteIndexAt (e.position);
    if (index < 0)
        return;

    selectedIndex = index;
    repaint();
    if (onSelect)
        onSelect (selectedIndex);
}

} // namespace Lumenstation
