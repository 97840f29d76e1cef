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
    // The screenshot scripts' hook: while the file LUMEN_EMULATION_HOLD_FILE names exists, the
    // emulated devices' answers wait (see EmulatedMidiHub::setHoldFile).
    const auto holdPath = juce::SystemStats::getEnvironmentVariable ("LUMEN_EMULATION_HOLD_FILE", {}).trim();
    if (juce::File::isAbsolutePath (holdPath))
        emulated->setHoldFile (juce::File (holdPath));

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
