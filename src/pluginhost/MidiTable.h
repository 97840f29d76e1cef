#pragma once

#include "MidiLogList.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation::PluginHost
{

/** The logged messages as a table, newest in row 0, with the columns "Message", "Channel" and
    "Data". The table re-reads its rows whenever the log list reports a change. */
class MidiTable : public juce::Component, private juce::TableListBoxModel
{
public:
    explicit MidiTable (MidiLogList& list);
    ~MidiTable() override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
    void resized() override;

    /** The text of a cell, as the table shows it. */
    juce::String cellText (int row, int columnId) const;

    juce::TableListBox& getTableBox() noexcept { return table; }

private:
    void createHeader();

    MidiLogList& messages;
    juce::TableListBox table { {}, this };
};

} // namespace Lumenstation::PluginHost
