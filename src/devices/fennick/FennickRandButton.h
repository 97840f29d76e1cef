#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
namespace Fennick
{

/** A small check-box-like toggle labelled "RAND": amber while on, hovered or pressed, else grey. */
class RandButton : public juce::Button
{
public:
    explicit RandButton (const juce::String& name);

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
};

} // namespace Fennick
} // namespace Lumenstation
