#pragma once

#include "LogTableComponent.h"

namespace Lumenstation
{

/** The log monitor's table: "ID", "direction", "description", no row limit,
    no scrolling to new rows. A press on the margin around the list selects the
    first row. */
class LoggerLogTableComponent : public LogTableComponent
{
public:
    LoggerLogTableComponent();

    void addItem (const juce::String& direction, const juce::String& description)
    {
        addRow ({ direction, description });
    }

    void mouseDown (const juce::MouseEvent&) override;
};

} // namespace Lumenstation
