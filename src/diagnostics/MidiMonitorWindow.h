#pragma once

#include "MonitorWindow.h"
#include "MidiMonitor.h"

namespace Lumenstation
{

/** The floating MIDI monitor window. Its close button only hides it: it keeps
    its rows and goes on receiving new ones. It is built off the desktop; its
    owner sets its bounds, resizing and title bar, then calls putOnDesktop()
    and sets its visibility. */
class MidiMonitorWindow : public MonitorWindow
{
public:
    MidiMonitorWindow (const juce::String& title, juce::Colour backgroundColour, int requiredButtons,
                       MidiMonitor::SenderLookup sender);

    /** Appends a row; the device manager's entry point. */
    void addItem (const juce::String& direction, const juce::String& data, const juce::String& description);

    MidiMonitor* getMonitor() const noexcept { return monitor; }

    void closeButtonPressed() override;

private:
    MidiMonitor* monitor = nullptr;   // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitorWindow)
};

} // namespace Lumenstation
