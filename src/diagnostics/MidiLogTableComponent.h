#pragma once

#include "LogTableComponent.h"

namespace Lumenstation
{

/** The MIDI monitor's table: "ID", "direction", "data", "description". It holds
    at most 1001 rows: the row after that empties the table first. Each new row
    is scrolled into view. */
class MidiLogTableComponent : public LogTableComponent
{
public:
    MidiLogTableComponent();

    void addItem (const juce::String& direction, const juce::String& data, const juce::String& description)
    {
        addRow ({ direction, data, description });
    }

    static constexpr int rowLimit = 1000;
};

} // namespace Lumenstation
