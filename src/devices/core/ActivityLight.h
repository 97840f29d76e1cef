#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** A MIDI activity light of the side panel: direction 0 is the In light
    (green-yellow when lit), any other the Out light (orange when lit). */
class ActivityLight : public juce::Component
{
public:
    explicit ActivityLight (int lightDirection) : direction (lightDirection) {}

    void turnOn()  { lit = true;  repaint(); }
    void turnOff() { lit = false; repaint(); }
    bool isLit() const noexcept { return lit; }

    void paint (juce::Graphics& g) override
    {
        g.setColour (! lit ? juce::Colour (0xFF000000) : direction == 0 ? juce::Colour (0xFFADFF2F) : juce::Colour (0xFFFFA500));
        g.fillEllipse (getLocalBounds().reduced (2).toFloat());
    }

private:
    const int direction;
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityLight)
};

} // namespace Lumenstation
