/*
 * Paints the bar with a grey line along its bottom edge and sets the list's bounds whenever the
 * bar is resized.
 */
#include "LumenstationHeader.h"

namespace Lumenstation
{

LumenstationHeader::LumenstationHeader (LumenstationComponent& ownerComponent)
{
    deviceList.owner = &ownerComponent;
    addAndMakeVisible (deviceList);
}

LumenstationHeader::~LumenstationHeader() = default;

void LumenstationHeader::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colour (0xFF808080));
    g.drawRect (0, getHeight() - 1, getWidth(), getHeight(), 1);
}

void LumenstationHeader::resized()
{
    auto area = getLocalBounds();
    // In a bar 150 pixels wide the strip takes all 150 and the list gets width 0.
    area.removeFromLeft (juce::jmin (getWidth(), 210));
    deviceList.setBounds (area);
}

} // namespace Lumenstation
