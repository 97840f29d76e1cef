/*
 * Shows the message list in a table box, one row per message. A list change calls updateContent,
 * which asks getNumRows for the count and refreshComponentForCell for the cells, and those take
 * their text from cellText.
 */
#include "MidiTable.h"

namespace Lumenstation::PluginHost
{

MidiTable::MidiTable (MidiLogList& list) : messages (list)
{
    createHeader();
    addAndMakeVisible (table);
    messages.onChange = [this] { table.updateContent(); };
}

MidiTable::~MidiTable()
{
    // The callback captures this table, so it must not stay in a list that outlives the table.
    messages.onChange = nullptr;
}

void MidiTable::createHeader()
{
    constexpr int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                        | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;
    auto& header = table.getHeader();
    header.addColumn ("Message", 1, 200, 30, -1, flags);
    header.addColumn ("Channel", 2, 100, 30, -1, flags);
    header.addColumn ("Data", 3, 200, 30, -1, flags);
}

int MidiTable::getNumRows()
{
    return (int) messages.size();
}

juce::String MidiTable::cellText (int row, int columnId) const
{
    if (row < 0 || (size_t) row >= messages.size())
        return {};

    // With 1000 messages, row 0 reads index 999 and row 999 reads index 0.
    const auto& message = messages[messages.size() - 1 - (size_t) row];

    switch (columnId)
    {
        case 1:  return describeMidiEvent (message);
        case 2:  return juce::String (message.getChannel());
        case 3:  return describeMidiData (message);
        default: return {};
    }
}

juce::Component* MidiTable::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    // The table box leaves the old cell component to this method, so it is freed here before a new
    // label replaces it.
    delete existing;
    return new juce::Label ({}, cellText (row, columnId));
}

void MidiTable::resized()
{
    table.setBounds (getLocalBounds());
}

} // namespace Lumenstation::PluginHost
