/*
 * Draws a toggle box and its caption from the JUCE button's own toggle state and keeps no flag of
 * its own, so the code that sets that state or listens for clicks decides what it controls.
 */
#include "FennickDrumRandButton.h"

namespace Lumenstation
{
namespace Fennick
{
RandButton::RandButton (const juce::String& name) : juce::Button (name)
{
    setClickingTogglesState (true);
}

void RandButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isDown)
{
    const auto colour = juce::Colour (isMouseOver || isDown || getToggleState() ? 0xffffb608 : 0xff555555);
    const float midY = (float) getHeight() / 2.0f;
    g.setColour (colour);
    g.drawRoundedRectangle (2.0f, midY - 7.0f, 14.0f, 14.0f, 3.0f, 1.0f);
    if (getToggleState())
        g.fillRoundedRectangle (4.0f, midY - 5.0f, 10.0f, 10.0f, 2.0f);
    // jmin keeps the trim within a button narrower than 20 pixels.
    g.drawText ("RAND", getLocalBounds().withTrimmedLeft (juce::jmin (getWidth(), 20)), juce::Justification::centredLeft, true);
}
} // namespace Fennick
} // namespace Lumenstation
