#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** A round swatch of one of the 18 pad colours, toggling inside a radio group. */
class BriselColourButton : public juce::Button
{
public:
    static constexpr int defaultRadioGroup = 808;

    BriselColourButton (juce::uint8 colourIndex, bool crossed);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    const juce::uint8 colourIndex;
    const bool crossed;
};

} // namespace Lumenstation
