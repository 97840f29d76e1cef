#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>

namespace Lumenstation
{

/** A 16 x 8 grid of the device's 128 palette colours: greys from dark to light first, then the
    colours by hue, darker before lighter within one hue. A click selects the entry under the
    mouse and reports its palette index. */
class BriselColourPalette : public juce::Component
{
public:
    BriselColourPalette();

    /** Called with the palette index of a clicked cell. */
    std::function<void (int)> onSelect;

    /** The palette index drawn as selected, -1 for none. The owner may set it and repaint. */
    int selectedIndex = -1;

    /** Palette indexes in the order the cells show them, row by row. */
    std::array<int, 128> displayOrder {};

    /** The cell at display position 0-127. */
    juce::Rectangle<float> cellBounds (int position) const;
    /** The palette index under a point, -1 outside the grid. */
    int paletteIndexAt (juce::Point<float> p) const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselColourPalette)
};

} // namespace Lumenstation
