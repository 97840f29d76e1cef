#pragma once

#include "devices/core/params/ParameterState.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace Lumenstation
{

/** Links sliders and combo boxes to the rows of a ParameterState, both ways.

    A control change is read as a parameter value and handed to onControlChange (by default
    ParameterState::edit, which stores it and asks for it to be sent). A stored value that changes
    for any other reason (a device reply, a file, the defaults) is shown on its controls without a
    notification, so it is never sent back. The control being changed by the user is not
    overwritten while its own change is stored (a knob between two whole values keeps its place).

    The controls and the state must outlive the binder, or the binder must be destroyed first. */
class ParameterBinder : private ParameterState::Listener,
                        private juce::Slider::Listener,
                        private juce::ComboBox::Listener
{
public:
    /** How a control's value is read as a parameter value and how a value is shown on it. */
    struct Conversion
    {
        std::function<int()> read;
        std::function<void (int)> show;
    };

    explicit ParameterBinder (ParameterState& state);
    ~ParameterBinder() override;

    /** A slider: its value truncated towards zero, a value shown as it is. */
    void bind (juce::Slider& slider, int index);
    /** A combo box: item i stands for the row's i-th item value (without item values: item id - 1). */
    void bind (juce::ComboBox& combo, int index);
    /** A control with its own conversion. */
    void bind (juce::Slider& slider, int index, Conversion conversion);
    void bind (juce::ComboBox& combo, int index, Conversion conversion);

    /** Follows another state from now on and shows its values. */
    void setState (ParameterState& newState);
    ParameterState& getState() const noexcept { return *state; }

    /** Shows every bound row's stored value on its control. */
    void showAll();

    /** What a control change does; the default edits the state. */
    std::function<void (int index, int value, juce::Component& control)> onControlChange;

private:
    struct Binding
    {
        int index;
        juce::Component* control;
        Conversion conversion;
    };

    void add (juce::Component& control, int index, Conversion conversion);
    void controlChanged (juce::Component* control);

    void parameterChanged (int index, int value) override;
    void sliderValueChanged (juce::Slider* slider) override { controlChanged (slider); }
    void comboBoxChanged (juce::ComboBox* combo) override   { controlChanged (combo); }

    ParameterState* state;
    std::vector<Binding> bindings;
    const Binding* changing = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ParameterBinder)
};

} // namespace Lumenstation
