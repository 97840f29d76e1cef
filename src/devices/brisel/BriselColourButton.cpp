/*
 * Paints a colour swatch that works as a radio button. Hovering, pressing or selecting it adds a
 * white ring and shrinks the fill to make room for it.
 */
#include "BriselColourButton.h"
#include "BriselProtocol.h"

namespace Lumenstation
{

// An index past the table takes the last colour, while the component ID keeps the index as it was
// passed.
BriselColourButton::BriselColourButton (juce::uint8 index, bool isCrossed)
    : juce::Button (""), colourIndex ((juce::uint8) juce::jmin ((int) index, (int) briselPadColours.size() - 1)), crossed (isCrossed)
{
    setComponentID (juce::String ((int) index));
    setRadioGroupId (defaultRadioGroup);
    setClickingTogglesState (true);
}

void BriselColourButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto r = getLocalBounds().toFloat();
    const float k = r.getHeight() / 2.0f;
    const juce::Colour colour (briselPadColours[colourIndex]);

    if (! highlighted && ! down && ! getToggleState())
    {
        g.setColour (colour);
        g.fillRoundedRectangle (r.reduced (1.0f), k);
    }
    else
    {
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (r.reduced (1.0f), k, 2.0f);
        g.setColour (colour);
        g.fillRoundedRectangle (r.reduced (3.0f), k);
    }

    if (crossed)
    {
        // The cross scales with the height: at 40 pixels k is 20, so each arm reaches 6 pixels
        // from the centre in both directions.
        const float cx = r.getCentreX(), cy = r.getCentreY(), d = 0.3f * k;
        g.setColour (juce::Colours::white);
        g.drawLine (cx - d, cy - d, cx + d, cy + d, 1.0f);
        g.drawLine (cx + d, cy - d, cx - d, cy + d, 1.0f);
    }
}

} // namespace Lumenstation
