/*
 * Keeps sliders and combo boxes in step with the parameters of a ParameterState, in both
 * directions. Each binding joins a control to a parameter index through a conversion that reads
 * the control and shows a value on it. A control's change goes to onControlChange if set,
 * otherwise into the state; a change in the state is shown on its bound controls, except the one
 * being changed.
 */
#include "devices/core/params/ParameterBinder.h"

namespace Lumenstation
{

ParameterBinder::ParameterBinder (ParameterState& stateToUse) : state (&stateToUse)
{
    state->addListener (this);
}

ParameterBinder::~ParameterBinder()
{
    state->removeListener (this);

    // Bindings hold plain pointers to the controls, so these must outlive the binder.
    for (auto& binding : bindings)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (binding.control))
            slider->removeListener (this);
        else if (auto* combo = dynamic_cast<juce::ComboBox*> (binding.control))
            combo->removeListener (this);
    }
}

void ParameterBinder::add (juce::Component& control, int index, Conversion conversion)
{
    // Showing the value at once starts the control at the state's value instead of its own
    // default.
    bindings.push_back ({ index, &control, std::move (conversion) });
    bindings.back().conversion.show (state->getValue (index));
}

void ParameterBinder::bind (juce::Slider& slider, int index)
{
    // The cast drops any fraction, so 3.7 reads as 3. Showing without notification keeps the
    // update from being reported as a user's change.
    bind (slider, index, { [&slider] { return (int) slider.getValue(); },
                           [&slider] (int value) { slider.setValue (value, juce::dontSendNotification); } });
}

void ParameterBinder::bind (juce::ComboBox& combo, int index)
{
    // An index outside the table gives no row, and the combo then falls back to item ids.
    const auto* row = index >= 0 && index < state->size() ? &state->getTable()[index] : nullptr;
    const bool listed = row != nullptr && ! row->itemValues.empty();

    bind (combo, index, {
        [&combo, row, listed]
        {
            const auto item = combo.getSelectedItemIndex();
            // With item values 0, 5, 10, the second item reads as 5, and no selection reads as 0.
            // Without a list the value is the id less one, because JUCE reserves id 0 for no
            // selection.
            return listed ? (item >= 0 && item < (int) row->itemValues.size() ? row->itemValues[(size_t) item] : 0)
                          : combo.getSelectedId() - 1;
        },
        [&combo, row, listed] (int value)
        {
            if (listed)
            {
                // A value missing from the list leaves the selection as it is.
                if (const auto item = row->itemIndexOf (value); item >= 0)
                    combo.setSelectedItemIndex (item, juce::dontSendNotification);
            }
            else
            {
                combo.setSelectedId (value + 1, juce::dontSendNotification);
            }
        } });
}

void ParameterBinder::bind (juce::Slider& slider, int index, Conversion conversion)
{
    slider.addListener (this);
    add (slider, index, std::move (conversion));
}

void ParameterBinder::bind (juce::ComboBox& combo, int index, Conversion conversion)
{
    combo.addListener (this);
    add (combo, index, std::move (conversion));
}

void ParameterBinder::setState (ParameterState& newState)
{
    if (&newState == state)
        return;

    // The old state must be left before the pointer changes, because the destructor unregisters
    // only from the current one.
    state->removeListener (this);
    state = &newState;
    state->addListener (this);
    showAll();
}

void ParameterBinder::showAll()
{
    for (auto& binding : bindings)
        binding.conversion.show (state->getValue (binding.index));
}

void ParameterBinder::controlChanged (juce::Component* control)
{
    for (auto& binding : bindings)
    {
        if (binding.control != control)
            continue;

        const auto value = binding.conversion.read();
        // Marks the binding so that parameterChanged skips it. The earlier mark is put back
        // afterwards, which keeps nested changes correct.
        const auto* previous = std::exchange (changing, &binding);

        // The callback replaces the edit: with one set, the state changes only if the callback
        // does it.
        if (onControlChange)
            onControlChange (binding.index, value, *control);
        else
            state->edit (binding.index, value);

        changing = previous;
        return;
    }
}

void ParameterBinder::parameterChanged (int index, int value)
{
    // Several controls may share an index: when one of them is moved, the others follow.
    for (auto& binding : bindings)
        if (binding.index == index && &binding != changing)
            binding.conversion.show (value);
}

} // namespace Lumenstation
