#pragma once

#include "devices/core/params/ParameterState.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace Lumenstation
{
namespace Fennick
{

/** Shows a control exactly while a parameter holds a value (the drum map's "Low Note" only in
    chromatic mode, the ten note sliders only in custom mode), and reports each visibility change
    so the page can lay itself out again. */
class ParameterUiCoordinator : public ParameterState::Listener
{
public:
    /** The control is visible exactly while parameter equals value. */
    void addRule (int parameter, int value, juce::Component& control);

    void parameterChanged (int parameter, int value) override;

    /** Called once for every control whose visibility changed. */
    std::function<void()> onLayoutChanged;

private:
    struct Rule
    {
        int parameter, value;
        juce::Component* control;
    };
    std::vector<Rule> rules;
};

} // namespace Fennick
} // namespace Lumenstation
