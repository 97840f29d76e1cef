/*
 * Lets the user mix a colour with three sliders and shows it in a swatch. The sliders hold the
 * only copy of the colour: getColour() computes it from them for both the callback and the
 * painting. User changes are reported through onColourChanged, while setRGB moves the sliders
 * silently, so an owner can call it from that callback without a loop.
 */
#include "BriselRgbSliderPicker.h"

namespace Lumenstation
{

BriselRGBSliderPicker::BriselRGBSliderPicker()
{
    const std::pair<juce::Slider*, juce::uint32> sliders[] {
        { &redSlider, 0xFFFF5050 }, { &greenSlider, 0xFF50FF50 }, { &blueSlider, 0xFF5080FF } };

    for (auto [slider, track] : sliders)
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setRange (0.0, 127.0, 1.0);
        slider->setValue (0.0, juce::dontSendNotification);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 42, 20);
        slider->setTextBoxIsEditable (true);
        slider->setColour (juce::Slider::trackColourId, juce::Colour (track));
        // Only the user's changes notify: setRGB sets the values silently.
        slider->onValueChange = [this]
        {
            if (onColourChanged)
                onColourChanged (getColour());
            // The swatch is painted from the slider values, so this component must be redrawn too.
            repaint();
        };
        addAndMakeVisible (*slider);
    }
}

juce::Colour BriselRGBSliderPicker::getColour() const
{
    const auto component = [] (const juce::Slider& s)
    {
        // Slider value 64 gives 128.5, rounded to 129; 127 gives exactly 255.
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (s.getValue() * 255.0 / 127.0));
    };
    return juce::Colour (component (redSlider), component (greenSlider), component (blueSlider));
}

void BriselRGBSliderPicker::setRGB (int r, int g, int b)
{
    redSlider.setValue (juce::jlimit (0, 127, r), juce::dontSendNotification);
    greenSlider.setValue (juce::jlimit (0, 127, g), juce::dontSendNotification);
    blueSlider.setValue (juce::jlimit (0, 127, b), juce::dontSendNotification);
    // The silent updates above skip onValueChange and its repaint, so the swatch is refreshed
    // here.
    repaint();
}

void BriselRGBSliderPicker::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    // The swatch is a square two thirds of the height. At 300 x 90 it is 60 wide, the gap is 12
    // and the sliders get 228 from x = 72, in rows 26 high at y = 2, 32 and 62. If the width is
    // below the side, the square overhangs equally left and right and the sliders get no width.
    const int side = (2 * h) / 3;
    const int swatchWidth = juce::jmin (w, side);
    swatchArea = { x + (swatchWidth - side) / 2, y + (h - side) / 2, side, side };

    const int gap = juce::jlimit (0, 12, w - swatchWidth);
    const int areaX = x + swatchWidth + gap;
    const int areaWidth = juce::jmax (0, x + w - areaX);
    const int t = h / 3;
    const int rowHeight = juce::jmax (0, t - 4);
    redSlider.setBounds (areaX, y + 2, areaWidth, rowHeight);
    greenSlider.setBounds (areaX, y + t + 2, areaWidth, rowHeight);
    blueSlider.setBounds (areaX, y + 2 * t + 2, areaWidth, rowHeight);
}

void BriselRGBSliderPicker::paint (juce::Graphics& g)
{
    const auto area = swatchArea.toFloat();
    const float k = area.getWidth() * 0.16f;
    g.setColour (juce::Colour (0xFF2A2A2A));
    g.fillRoundedRectangle (area, k);

    // The inset leaves a 2-pixel grey rim around the colour.
    const auto inner = area.reduced (2.0f);
    g.setColour (getColour());
    g.fillRoundedRectangle (inner, k);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (inner, k, 1.0f);
}

} // namespace Lumenstation
