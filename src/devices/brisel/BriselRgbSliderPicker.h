#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** Three 0-127 sliders for red, green and blue beside a swatch of the colour they make. */
class BriselRGBSliderPicker : public juce::Component
{
public:
    BriselRGBSliderPicker();

    /** Called with the new colour after the user moved or typed into a slider. */
    std::function<void (juce::Colour)> onColourChanged;

    /** The sliders' colour: each value scaled from 0-127 to 0-255 and rounded; opaque. */
    juce::Colour getColour() const;
    /** Sets the sliders (each clamped to 0-127) without reporting anything. */
    void setRGB (int r, int g, int b);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Slider redSlider, greenSlider, blueSlider;
    juce::Rectangle<int> swatchArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselRGBSliderPicker)
};

} // namespace Lumenstation
