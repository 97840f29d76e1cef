#include "devices/core/params/ParameterState.h"
#include <algorithm>

namespace Lumenstation
{

ParameterState::ParameterState (const ParameterTable& tableToUse) : table (tableToUse)
{
    for (const auto& row : table.getRows())
        values.push_back (row.defaultValue);
}

int ParameterState::getValue (int index) const noexcept
{
    return index >= 0 && index < (int) values.size() ? values[(size_t) index] : 0;
}

int ParameterState::getValueOfNumber (int number) const noexcept
{
    return getValue (table.indexOfNumber (number));
}

template <typename Call>
void ParameterState::notify (Call&& call)
{
    // From the last listener to the first; the position is checked against the current size
    // before each call, so a listener may leave the list while it is being called.
    for (auto position = listeners.size(); position > 0;)
    {
        --position;
        if (position >= listeners.size())
        {
            if (listeners.empty())
                return;
            position = listeners.size() - 1;
        }
        call (*listeners[position]);
    }
}

bool ParameterState::store (int index, int value)
{
    if (values[(size_t) index] == value)
        return false;

    values[(size_t) index] = value;
    notify ([index, value] (Listener& l) { l.parameterChanged (index, value); });
    return true;
}

bool ParameterState::setValue (int index, int value)
{
    if (index < 0 || index >= (int) values.size())
        return false;

    // A list parameter takes only the values of its items.
    const auto& row = table[index];
    if (! row.itemValues.empty() && row.itemIndexOf (value) < 0)
        return false;

    return store (index, row.clamp (value));
}

bool ParameterState::setFromDevice (int index, int value)
{
    if (table.getDeviceValues() == ParameterTable::DeviceValues::checked)
        return setValue (index, value);

    // Kept as the device holds it; only what no device message can carry is refused.
    if (index < 0 || index >= (int) values.size() || value < 0 || value > 0xffff)
        return false;

    return store (index, value);
}

void ParameterState::edit (int index, int value)
{
    if (index < 0 || index >= (int) values.size())
        return;

    setValue (index, value);
    const auto stored = values[(size_t) index];
    notify ([index, stored] (Listener& l) { l.parameterEdited (index, stored); });
}

void ParameterState::resetToDefaults()
{
    for (int i = 0; i < size(); ++i)
        setValue (i, table[i].defaultValue);
}

void ParameterState::addListener (Listener* listener)
{
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void ParameterState::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

} // namespace Lumenstation
