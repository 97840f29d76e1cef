/*
 * Wraps a log monitor in a window and forwards rows and status text to it.
 */
#include "LoggerMonitorWindow.h"

namespace Lumenstation
{

LoggerMonitorWindow::LoggerMonitorWindow (const juce::String& title, juce::Colour backgroundColour, int requiredButtons)
    : MonitorWindow (title, backgroundColour, requiredButtons)
{
    monitor = new LoggerMonitor();
    // The window now owns the monitor and deletes it; the member is only a borrowed pointer.
    setContentOwned (monitor, false);
    setSize (600, 400);
}

void LoggerMonitorWindow::addItem (const juce::String& direction, const juce::String& description)
{
    if (monitor != nullptr)
        monitor->addItem (direction, description);
}

void LoggerMonitorWindow::setDeviceStatus (const juce::String& status)
{
    if (monitor != nullptr)
        monitor->setDeviceStatus (status);
}

void LoggerMonitorWindow::closeButtonPressed()
{
    // Deleted later, once the close button's own call has returned.
    juce::Component::SafePointer<LoggerMonitorWindow> window (this);
    setVisible (false);
    // The safe pointer turns null if the window is deleted before this runs, and deleting null
    // does nothing.
    juce::MessageManager::callAsync ([window] { delete window.getComponent(); });
}

} // namespace Lumenstation
