// Answers from a Kelpin keyboard, handed to the Kelpin device while a read sync and a bootloader
// request run; the first byte picks the device status the answers meet.

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/kelpin/KelpinDeviceImpV010100.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();
    static auto* runner = new ManualTaskRunner();

    KelpinDevice device (std::make_unique<KelpinDeviceImpV010100> (environment));
    device.setTaskRunner (*runner);
    device.setStatus (3);
    device.startSyncFromDevice();
    device.requestBootloaderMode();

    if (size > 0)
    {
        device.setStatus (data[0] % 18);
        ++data;
        --size;
    }

    const auto messages = fuzz::midiMessages (data, size);
    juce::Array<juce::MidiMessage> batch;
    for (const auto& message : messages)
        batch.add (message);

    device.receiveMidiMessages (batch);
    runner->pollAll();
    return 0;
}
