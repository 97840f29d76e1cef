/*
 * Draws the pad picture and turns clicks into changes of data that the owner holds: a set of flags
 * or a single root pad. In both grids resized() computes the picture area and its cells, and
 * paint() and mouseDown() then read those same cells, so a click hits what is drawn. Cells are
 * numbered differently from pads, so drawing and hit testing both go through padForRect().
 */
#include "KeyGrid.h"


#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 unlitCellColour = 0xFF585858;
    constexpr float pictureAspect = 1.95f;

    /** The pad shown by the first cell holding p; -1 when no cell does. */
    int padAt (const PadRects& cells, juce::Point<int> p) noexcept
    {
        for (int i = 0; i < numPadRects; ++i)
            if (cells[(size_t) i].contains (p))
                return padForRect (i);
        return -1;
    }

    /** The black picture with every cell shrunk by inset, in the colour chosen for its pad. */
    template <typename ColourForPad>
    void paintPicture (juce::Graphics& g, juce::Rectangle<int> area, float corner, const PadRects& cells,
                       float inset, ColourForPad&& colourForPad)
    {
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (area.toFloat(), corner);
        for (int i = 0; i < numPadRects; ++i)
        {
            g.setColour (juce::Colour (colourForPad (padForRect (i))));
            g.fillRoundedRectangle (cells[(size_t) i].toFloat().reduced (inset), 2.0f);
        }
    }
}

//==============================================================================
void KeyGrid::setAll (bool on)
{
    if (keys == nullptr)
        return;
    // keys must point to at least numPads flags, since the fill covers that many whatever the
    // picture shows.
    std::fill (keys, keys + numPads, on);
    repaint();
}

void KeyGrid::resized()
{
    const auto bounds = getLocalBounds();
    const int pw = std::min (bounds.getWidth(), 200);
    // Only the width sizes the picture, so the owner must provide the height: a component 216 px
    // wide gets a picture of 200 x 103, starting 8 px from the left.
    const int ph = (int) std::lround (pw / pictureAspect);
    area = { bounds.getX() + (bounds.getWidth() - pw) / 2, bounds.getY(), pw, ph };
    layoutPadRects (area, cells);
}

void KeyGrid::paint (juce::Graphics& g)
{
    if (area.isEmpty() || keys == nullptr)
        return;
    paintPicture (g, area, 10.0f, cells, 1.5f, [this] (int pad)
    {
        // The range test comes before the lookup, so a cell with no valid pad is drawn unlit
        // instead of reading outside the flags.
        return pad >= 0 && pad < numPads && keys[pad] ? 0xFF34C759 : unlitCellColour;
    });
}

void KeyGrid::mouseDown (const juce::MouseEvent& e)
{
    if (keys == nullptr)
        return;
    const int pad = padAt (cells, e.getPosition());
    // This covers both a click between cells, which gives -1, and a pad number that has no flag.
    if (pad < 0 || pad >= numPads)
        return;
    keys[pad] = ! keys[pad];
    repaint();
}

//==============================================================================
void RootKeyGrid::resized()
{
    const auto inner = getLocalBounds().reduced (2);
    const int aw = std::max (0, inner.getWidth()), ah = std::max (0, inner.getHeight());
    int pw = aw;
    int ph = (int) std::lround (aw / pictureAspect);
    // The picture is fitted to the width first and to the height only if it is too tall: 196 x 80
    // would need 101 px of height, so it becomes 156 x 80, centred with 20 px on each side.
    if (ph > ah)
    {
        ph = ah;
        pw = (int) std::lround (ah * pictureAspect);
    }
    area = { inner.getX() + (aw - pw) / 2, inner.getY() + (ah - ph) / 2, pw, ph };
    layoutPadRects (area, cells);
}

void RootKeyGrid::paint (juce::Graphics& g)
{
    if (area.isEmpty())
        return;
    // Without a bound root the picture still appears, with no pad highlighted, while clicks do
    // nothing.
    const int root = rootKeyRef != nullptr ? *rootKeyRef : -1;
    paintPicture (g, area, 6.0f, cells, 1.0f, [root] (int pad)
    {
        return root >= 0 && pad == root ? 0xFFFFEB3B : unlitCellColour;
    });
}

void RootKeyGrid::mouseDown (const juce::MouseEvent& e)
{
    if (rootKeyRef == nullptr)
        return;
    const int pad = padAt (cells, e.getPosition());
    if (pad < 0 || pad >= numPads)
        return;
    *rootKeyRef = *rootKeyRef == pad ? -1 : pad;
    // The root is already stored at this point, so onChange reads the new value: clicking pad 36
    // while 36 is the root leaves -1.
    repaint();
    if (onChange)
        onChange();
}

} // namespace Brisel
} // namespace Lumenstation
