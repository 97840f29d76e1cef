#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
namespace Fennick
{
/** A small check-box-like toggle labelled "RAND"; clicking toggles it. */
class RandButton : public juce::Button
{
public:
    explicit RandButton (const juce::String& name);

protected:
    void paintButton (juce::Graphics&, bool isMouseOver, bool isDown) override;
};
} // namespace Fennick
} // namespace Lumenstation
