#pragma once

#include "MidiDeviceRestarter.h"

namespace Lumenstation
{

#if JUCE_WINDOWS
/** Restarts the system's MIDI devices through a hidden PowerShell process.
    The wait for it is bounded, so a hanging PowerShell cannot freeze the
    program for good. */
class WindowsMidiDeviceRestarter : public MidiDeviceRestarter
{
public:
    bool restartMidiDevices() override;

    /** Runs a PowerShell script with no window and waits for it to end. */
    static void runHiddenPowerShell (const juce::String& script, int waitLimitMs = 30000);
};
#endif

} // namespace Lumenstation
