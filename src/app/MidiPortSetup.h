#pragma once

#include "platform/MidiDeviceRestarter.h"
#include "platform/MidiPortLayer.h"

#include <memory>

namespace Lumenstation
{

class EmulatedMidiHub;

/** The MIDI ports the device manager is given: the system's, or, when the
    command line asks for emulated devices, a hub of emulated devices in their
    place, each with the matching restart of the MIDI devices. */
class MidiPortSetup
{
public:
    /** emulatedDevices: empty for the system's ports; "all" or a comma-separated
        list of device names for the emulated hub, whose answers wait while the file that
        the environment's LUMEN_EMULATION_HOLD_FILE names (an absolute path) exists (from the
        answer that the file's hex bytes begin, where it holds any: EmulatedMidiHub::setHoldFile). */
    explicit MidiPortSetup (const juce::String& emulatedDevices);
    ~MidiPortSetup();

    MidiPortLayer& getPorts() noexcept { return *ports; }
    MidiDeviceRestarter& getRestarter() noexcept { return *restarter; }

    /** The emulated hub, or null when the system's ports are used. */
    EmulatedMidiHub* getEmulatedHub() const noexcept { return hub; }

private:
    std::unique_ptr<MidiPortLayer> ports;
    std::unique_ptr<MidiDeviceRestarter> restarter;
    EmulatedMidiHub* hub = nullptr;

    JUCE_DECLARE_NON_COPYABLE (MidiPortSetup)
};

} // namespace Lumenstation
