#include "MidiPortSetup.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/EmulatedMidiDeviceRestarter.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/LinuxMidiDeviceRestarter.h"
#include "platform/SystemMidiPortLayer.h"

namespace Lumenstation
{

MidiPortSetup::MidiPortSetup (const juce::String& emulatedDevices)
{
    if (emulatedDevices.trim().isEmpty())
    {
        ports = std::make_unique<SystemMidiPortLayer>();
        restarter = std::make_unique<LinuxMidiDeviceRestarter>();
        return;
    }

    auto emulated = std::make_unique<EmulatedMidiHub>();
    EmulatedDevices::addPresets (*emulated, emulatedDevices);

    hub = emulated.get();
    restarter = std::make_unique<EmulatedMidiDeviceRestarter> (*emulated);
    ports = std::move (emulated);
}

// The restarter refers to the hub, so it goes first.
MidiPortSetup::~MidiPortSetup()
{
    restarter.reset();
    ports.reset();
}

} // namespace Lumenstation
