#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace finchwork::widgets
{

/** A small filled arrow that serves as a MIDI activity light: pointing up
    (direction 0) it lights green-yellow, pointing down (any other direction)
    orange; off it is black. */
class ArrowComponent : public juce::Component
{
public:
    explicit ArrowComponent (int direction);
    ~ArrowComponent() override;

    void turnOn();
    void turnOff();
    bool isLit() const noexcept         { return lit; }
    int getDirection() const noexcept   { return direction; }

    /** The colour the arrow is filled with in its current state. */
    juce::Colour getArrowColour() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setLit (bool shouldBeLit);

    const int direction;
    juce::Path arrowPath;
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowComponent)
};

} // namespace finchwork::widgets
