/*
 * Mirrors parameter values on bound combo boxes and sliders. Binding a control fills its items or
 * sets its range and shows the current value; after that parameterChanged keeps it up to date,
 * first for the changed row, then for the boxes whose item list that row selects. Controls are
 * held as plain pointers and the values by reference, so both have to outlive the calls made here.
 */
#include "QuentaParameterUiBinder.h"

namespace Lumenstation::Quenta
{

namespace
{
    juce::StringArray splitItems (const juce::String& text)
    {
        auto items = juce::StringArray::fromTokens (text, ",", "\"");
        items.trim();
        if (items.isEmpty())
            items.add ({});
        return items;
    }

    void putItems (juce::ComboBox& box, const juce::StringArray& items)
    {
        box.clear (juce::dontSendNotification);
        for (int i = 0; i < items.size(); ++i)
            box.addItem (items[i], i + 1);
    }
}

ParameterUiBinder::ParameterUiBinder (const Values& v) : values (v) {}

void ParameterUiBinder::fillComboItems (juce::ComboBox& box, const juce::String& text, int selectedIndex)
{
    putItems (box, splitItems (text));
    box.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);
}

void ParameterUiBinder::bindCombo (Parameter index, juce::ComboBox& box)
{
    combos.push_back ({ index, &box });
    fillItems (index, box);
    showValue (index, values[(size_t) juce::jlimit (0, parameterCount - 1, index)]);
}

void ParameterUiBinder::bindSlider (Parameter index, juce::Slider& slider)
{
    if (juce::isPositiveAndBelow (index, parameterCount))
    {
        const auto& row = quentaParameterTable()[(size_t) index];
        // The range goes in before the value, because a slider constrains what it is given: a
        // value above the old maximum would otherwise be cut.
        slider.setRange (row.minimum, row.maximum, 1.0);
    }
    sliders.push_back ({ index, &slider });
    showValue (index, values[(size_t) juce::jlimit (0, parameterCount - 1, index)]);
}

void ParameterUiBinder::fillItems (Parameter index, juce::ComboBox& box) const
{
    if (const auto* choice = choiceFor (index, values))
        putItems (box, splitItems (choice->labels));
}

void ParameterUiBinder::showValue (Parameter index, int value)
{
    for (auto& [row, box] : combos)
    {
        if (row != index)
            continue;
        const auto* choice = choiceFor (index, values);
        if (choice == nullptr)
            continue;

        if (choice->itemValues != nullptr)
        {
            // Turns the device value into an item: port value 4 is item 0 in the U list. A value
            // with no item leaves the selection as it stands, which after a refill is none.
            for (int i = 0; i < choice->numItemValues; ++i)
                if (choice->itemValues[i] == value)
                {
                    box->setSelectedItemIndex (i, juce::dontSendNotification);
                    break;
                }
        }
        else if (juce::isPositiveAndBelow (value, box->getNumItems()))
        {
            box->setSelectedItemIndex (value, juce::dontSendNotification);
        }
    }

    for (auto& [row, slider] : sliders)
        if (row == index)
            slider->setValue (value, juce::dontSendNotification);
}

void ParameterUiBinder::parameterChanged (Parameter index, int value)
{
    showValue (index, value);

    const auto& table = quentaParameterTable();
    for (auto& [row, box] : combos)
    {
        const auto* list = table[(size_t) row].valueList;
        if (list == nullptr || list->numChoices <= 1 || list->controllingParameter != index)
            continue;
        // Refilling clears the selection, so the value has to be shown again afterwards. Both
        // steps take the choice from values, which must already hold the new controlling value;
        // ParameterState::setValue stores before it notifies.
        fillItems (row, *box);
        showValue (row, values[(size_t) row]);
    }
}

} // namespace Lumenstation::Quenta
