#include "MidiPortSetup.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/EmulatedMidiDeviceRestarter.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/SystemMidiPortLayer.h"

namespace Lumenstation
{

MidiPortSetup::MidiPortSetup (const juce::String& emulatedDevices)
{
    if (emulatedDevices.trim().isEmpty())
    {
        ports = std::make_unique<SystemMidiPortLayer>();
        restarter = createSystemMidiDeviceRestarter();   // the one of the system the program runs on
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
