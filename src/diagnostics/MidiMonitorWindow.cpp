#include "MidiMonitorWindow.h"

namespace Lumenstation
{

MidiMonitorWindow::MidiMonitorWindow (const juce::String& title, juce::Colour backgroundColour, int requiredButtons,
                                      MidiMonitor::SenderLookup sender)
    // Off the desktop until the owner has set the title bar and resizing (see putOnDesktop).
    : MonitorWindow (title, backgroundColour, requiredButtons, DesktopPlacement::later)
{
    monitor = new MidiMonitor (std::move (sender));
    setContentOwned (monitor, false);
    setSize (600, 400);
}

void MidiMonitorWindow::addItem (const juce::String& direction, const juce::String& data, const juce::String& description)
{
    if (monitor != nullptr)
        monitor->addItem (direction, data, description);
}

void MidiMonitorWindow::closeButtonPressed()
{
    setVisible (false);
}

} // namespace Lumenstation
