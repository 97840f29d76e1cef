#pragma once

#include "MonitorWindow.h"
#include "LoggerMonitor.h"

namespace Lumenstation
{

/** A floating window with a log monitor. Nothing in the program opens one; its
    close button deletes it. */
class LoggerMonitorWindow : public MonitorWindow
{
public:
    LoggerMonitorWindow (const juce::String& title, juce::Colour backgroundColour, int requiredButtons);

    void addItem (const juce::String& direction, const juce::String& description);
    void setDeviceStatus (const juce::String& status);

    LoggerMonitor* getMonitor() const noexcept { return monitor; }

    void closeButtonPressed() override;

private:
    LoggerMonitor* monitor = nullptr;   // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoggerMonitorWindow)
};

} // namespace Lumenstation
