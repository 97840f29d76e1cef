/*
 * Paints a toggle button by hand, a 14-pixel outlined box that is filled while on, with its label
 * to the right.
 */
#include "FennickRandButton.h"

namespace Lumenstation
{
namespace Fennick
{

RandButton::RandButton (const juce::String& name) : juce::Button (name)
{
    // Without this a click would leave getToggleState() unchanged, and the box would not fill.
    setClickingTogglesState (true);
}

void RandButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const bool on = getToggleState();
    const auto colour = isMouseOver || isButtonDown || on ? juce::Colour (0xffffb608) : juce::Colour (0xff555555);
    const float middle = (float) getHeight() / 2.0f;
    g.setColour (colour);
    g.drawRoundedRectangle (2.0f, middle - 7.0f, 14.0f, 14.0f, 3.0f, 1.0f);
    if (on)
        g.fillRoundedRectangle (4.0f, middle - 5.0f, 10.0f, 10.0f, 2.0f);
    auto text = getLocalBounds();
    // The label starts at x = 20, clear of the box, which ends at 2 + 14 = 16.
    text.removeFromLeft (juce::jmin (getWidth(), 20));
    g.drawText ("RAND", text, juce::Justification::centredLeft, true);
}

} // namespace Fennick
} // namespace Lumenstation
