#pragma once

#include "devices/core/params/ParameterBinder.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace Lumenstation::Ystrel
{

/** Enables or shows controls by the value of another parameter ("the arpeggiator settings only
    while the arpeggiator is on"). A rule matches when the parameter holds exactly its value; an
    enable rule enables its component on a match and disables it otherwise, a show rule shows or
    hides it. When a notification changed what is visible, relayout is called once. */
class ParameterUiCoordinator : public ParameterState::Listener
{
public:
    enum class Kind { enable, show };

    /** Adds a rule and applies it at once with the parameter's current value. */
    void addRule (int parameter, int value, Kind kind, juce::Component& component, int currentValue);

    void parameterChanged (int index, int value) override;

    std::function<void()> relayout;

private:
    struct Rule
    {
        int parameter;
        int value;
        Kind kind;
        juce::Component* component;
    };

    /** Applies one rule; true when it changed a component's visibility. */
    static bool apply (const Rule& rule, int value);

    std::vector<Rule> rules;
};

/** Controls follow the state and user changes go back to it through the core binder. */
using ParameterUiBinder = ParameterBinder;

} // namespace Lumenstation::Ystrel
