#pragma once

#include "QuentaParameters.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation::Quenta
{

/** Keeps bound combo boxes and sliders in step with the parameter state, refilling the item
    lists that depend on another parameter. It only shows values (never with a notification), so
    nothing it does is sent to the device. */
class ParameterUiBinder : public ParameterState::Listener
{
public:
    explicit ParameterUiBinder (const Values& values);

    void bindCombo (Parameter index, juce::ComboBox& box);
    void bindSlider (Parameter index, juce::Slider& slider);

    /** The items of the parameter's active choice, put into the box (ids from 1). */
    void fillItems (Parameter index, juce::ComboBox& box) const;
    /** Shows a value on every control bound to the index. */
    void showValue (Parameter index, int value);

    void parameterChanged (Parameter index, int value) override;

    /** Splits a comma-separated text (double quote as quote) into trimmed items, puts them in the
        box without notification and selects one. */
    static void fillComboItems (juce::ComboBox& box, const juce::String& text, int selectedIndex);

private:
    const Values& values;
    std::vector<std::pair<Parameter, juce::ComboBox*>> combos;
    std::vector<std::pair<Parameter, juce::Slider*>> sliders;
};

} // namespace Lumenstation::Quenta
