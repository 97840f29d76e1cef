// Messages from the keyboard, handed to its device while a read sync waits for its blocks; then a
// .syx firmware file of the same bytes is read as the transfer reads it (size-checked, split) and
// checked.

#include "FuzzSupport.h"
#include "devices/castel/CastelDevice.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/castel/CastelFirmware.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* dialogs = new ScriptedDialogLayer();   // boxes are recorded, never shown
    juce::ignoreUnused (dialogs);

    AppEnvironment environment;
    ManualTaskRunner runner;
    auto imp = std::make_unique<CastelDeviceImpl> (&environment);
    imp->setTaskRunner (runner);
    CastelDevice device (std::move (imp));

    device.startSyncFromDevice();
    for (const auto& message : fuzz::midiMessages (data, size))
        device.addMidiMessage (message);
    device.handleAsyncUpdate();
    runner.pollAll();
    device.stopSync();

    const auto file = fuzz::scratchFolder().getChildFile ("firmware.syx");
    std::vector<juce::MidiMessage> messages;
    if (file.replaceWithData (data, size) && castelReadFirmwareFile (file, messages, device.getEmptyFirmwareFile()).wasOk())
        castelFirmwareIsSendable (messages);
    return 0;
}
