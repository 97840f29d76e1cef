// MIDI input to the device manager (with the program's registry over an emulated hub): each
// message as a port delivers it, then the hand-over on the message thread.

#include "FuzzSupport.h"
#include "app/RegistryDevices.h"
#include "devices/core/LumenstationComponent.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;

namespace
{
    struct Owner : LumenstationComponent::Owner
    {
        void writeToFileLog (const juce::String&) override {}
        void addMidiMonitorRow (const juce::String&, const juce::String&, const juce::String&) override {}
    };

    struct NoRestart : MidiDeviceRestarter
    {
        bool restartMidiDevices() override { return false; }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* hub = new EmulatedMidiHub();
    static auto* restarter = new NoRestart();
    static auto* dialogs = new ScriptedDialogLayer();
    static auto* manager = new LumenstationComponent (new Owner(), *hub, *restarter, *dialogs, createRegistryDevices);

    for (const auto& message : fuzz::midiMessages (data, size))
        manager->handleIncomingMidiMessage (nullptr, message);

    manager->handleAsyncUpdate();
    return 0;
}
