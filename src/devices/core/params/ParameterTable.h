#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <vector>

namespace Lumenstation
{

/** One parameter of a device: its identity, where it travels and what values it may take.

    A row travels either as its own message (`number`, as a rule the command byte of its set
    message) or as one value inside a block message (`block` and `offset`); a row that does not
    travel keeps -1 in both. Values are ints within [minimum, maximum], counted in steps of
    1 / scale where a control sets finer values than the device takes (the device gets the value
    divided by the scale, truncated); a row with an item list takes one of `itemValues` (the
    device value of each item, in item order). */
struct ParameterRow
{
    juce::String key;                 // the name a project file or export stores the value under
    int number = -1;                  // the parameter's own message; -1 when it has none
    int block = -1, offset = -1;      // the block message and the value's place in it; -1 when none
    int minimum = 0, maximum = 127;
    int defaultValue = 0;
    int scale = 1;                    // values count steps of 1 / scale (tenths: 57 stands for 5.7)
    juce::StringArray items;          // texts of a list parameter, in item order
    std::vector<int> itemValues;      // the device value of each item

    /** The value moved into the row's range. */
    int clamp (int value) const noexcept { return juce::jlimit (minimum, juce::jmax (minimum, maximum), value); }

    /** The item index of a device value; -1 when no item has it. */
    int itemIndexOf (int value) const;
};

/** A device's parameters in one table, built once from the family's data. The row order is the
    order in which a sync walks the parameters; lookups by message number and by key are indexed.

    The family also says what becomes of a value its device reports (DeviceValues): either it is
    checked like any other value (moved into its row's range, refused when no item has it), or it
    is kept as the device sent it, so that the device's own setting is shown as it is and goes
    back unchanged with the next set message that carries it. */
class ParameterTable
{
public:
    enum class DeviceValues
    {
        checked,   // moved into the row's range; a list row refuses a value none of its items has
        asSent     // stored as sent (any unsigned 16-bit value)
    };

    ParameterTable() = default;
    explicit ParameterTable (std::vector<ParameterRow> rows, DeviceValues deviceValues = DeviceValues::checked);

    DeviceValues getDeviceValues() const noexcept { return deviceValues; }

    int size() const noexcept                         { return (int) rows.size(); }
    const ParameterRow& operator[] (int index) const  { return rows[(size_t) index]; }
    const std::vector<ParameterRow>& getRows() const noexcept { return rows; }

    /** The row travelling as that message; -1 when none does. */
    int indexOfNumber (int number) const;
    /** The row stored under that key; -1 when none is. */
    int indexOfKey (const juce::String& key) const;
    /** The rows of one block message, in the order of their offsets. */
    std::vector<int> rowsOfBlock (int block) const;

    /** The message numbers of the rows that have one, in row order. */
    std::vector<int> numbersInOrder() const;

private:
    std::vector<ParameterRow> rows;
    DeviceValues deviceValues = DeviceValues::checked;
    std::map<int, int> byNumber;
    std::map<juce::String, int> byKey;
};

} // namespace Lumenstation
