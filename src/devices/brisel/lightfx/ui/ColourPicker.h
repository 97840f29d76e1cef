#pragma once

#include "devices/brisel/lightfx/engine/LightSignal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

/** A saturation/value square beside a hue bar, with a hex field and a round swatch below,
    choosing one of the device's 6-bit colours. The colour it stands for is always
    hsvToRgb (hue, saturation, value); a new picker stands for white. */
class ColorPickerHSV : public juce::Component
{
public:
    ColorPickerHSV();

    /** Told of every colour the user sets, by mouse or hex text. */
    std::function<void (Color)> onColourChanged;

    /** Shows a colour that did not come from the user on this picker; never notifies. */
    void setColour (Color c);
    Color getColour() const noexcept;

    /** Writes the current colour into the hex field (upper case, two digits per channel)
        without repainting or notifying. */
    void updateFromHsv();

    /** Ends every change the user makes: hex text, repaint, then onColourChanged. */
    void notifyColourChanged();

    /** Sets saturation and value from a point in the square, or the hue from a point in the
        bar; a drag that began in either keeps steering it when it leaves. */
    void setFromMouse (juce::Point<int> p);

    /** Takes the hex field's six digits as r, g, b (each clamped to 63); a shorter text is
        replaced by the current colour's. */
    void applyHexText();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    double hue = 0.0;           // degrees, 0..360
    double saturation = 0.0;    // 0..1
    double value = 1.0;         // 0..1
    juce::TextEditor hexField;
    juce::Rectangle<int> svArea, hueArea, swatchArea;
    bool draggingSv = false, draggingHue = false;
};

/** A vertical strip of at most 12 colour cells, the first at the top, that the user clicks to
    take a colour again. Cells are square, as wide as the strip. */
class ColorHistory : public juce::Component
{
public:
    static constexpr size_t maxColours = 12;

    std::function<void (Color)> onColourClicked;

    /** Replaces the list with the first 12 colours given. */
    void setColours (const std::vector<Color>& list);

    /** Puts a colour first, removing an earlier equal entry, and keeps at most 12. */
    void addColour (Color c);

    const std::vector<Color>& getColours() const noexcept { return colours; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    std::vector<Color> colours;
};

} // namespace Brisel
} // namespace Lumenstation
