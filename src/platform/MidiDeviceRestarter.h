#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace Lumenstation
{

/** Restarts the system's MIDI devices when a device does not report its
    firmware version. On Windows this runs a hidden PowerShell script; on Linux
    there is nothing to restart, so it logs and returns. The emulated hub has
    one that drops and re-adds its ports. */
class MidiDeviceRestarter
{
public:
    virtual ~MidiDeviceRestarter() = default;
    /** Returns true (the result is not examined by callers). */
    virtual bool restartMidiDevices() = 0;
};

/** The restarter of the system the program runs on: the PowerShell one on
    Windows, the logging one elsewhere. */
std::unique_ptr<MidiDeviceRestarter> createSystemMidiDeviceRestarter();

} // namespace Lumenstation
