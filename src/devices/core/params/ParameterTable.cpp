/*
 * Builds the number and key indexes of a parameter table once, in the constructor, and answers
 * lookups from them. The indexes hold row positions, so they stay right only while the rows keep
 * their order.
 */
#include "devices/core/params/ParameterTable.h"
#include <algorithm>

namespace Lumenstation
{

int ParameterRow::itemIndexOf (int value) const
{
    // If two items share a value, the first one is returned.
    const auto found = std::find (itemValues.begin(), itemValues.end(), value);
    return found == itemValues.end() ? -1 : (int) std::distance (itemValues.begin(), found);
}

ParameterTable::ParameterTable (std::vector<ParameterRow> rowsToUse, DeviceValues deviceValuesToUse)
    : rows (std::move (rowsToUse)), deviceValues (deviceValuesToUse)
{
    // The first row with a number or key wins, as a linear search from the top would find it.
    for (int i = 0; i < size(); ++i)
    {
        // Rows without a number stay out of the index, so looking up -1 finds nothing instead of
        // the first such row.
        if (rows[(size_t) i].number >= 0)
            byNumber.emplace (rows[(size_t) i].number, i);
        if (rows[(size_t) i].key.isNotEmpty())
            byKey.emplace (rows[(size_t) i].key, i);
    }
}

int ParameterTable::indexOfNumber (int number) const
{
    const auto found = byNumber.find (number);
    return found == byNumber.end() ? -1 : found->second;
}

int ParameterTable::indexOfKey (const juce::String& key) const
{
    const auto found = byKey.find (key);
    return found == byKey.end() ? -1 : found->second;
}

std::vector<int> ParameterTable::rowsOfBlock (int block) const
{
    std::vector<int> result;
    // The block >= 0 test keeps a request for -1 from collecting the rows that belong to no block.
    for (int i = 0; i < size(); ++i)
        if (block >= 0 && rows[(size_t) i].block == block)
            result.push_back (i);

    // Stable, so rows with equal offsets keep their table order.
    std::stable_sort (result.begin(), result.end(),
                      [this] (int a, int b) { return rows[(size_t) a].offset < rows[(size_t) b].offset; });
    return result;
}

std::vector<int> ParameterTable::numbersInOrder() const
{
    std::vector<int> result;
    for (const auto& row : rows)
        if (row.number >= 0)
            result.push_back (row.number);
    return result;
}

} // namespace Lumenstation
