// Answers from a Kelpin keyboard, handed to the Kelpin device while a read sync and a bootloader
// request run, once with the firmware 1.1.0 implementation and once with the 1.0.0 one; the first
// byte picks the device status the answers meet.

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/kelpin/KelpinDeviceImpV010000.h"

using namespace Lumenstation;

namespace
{
void answer (std::unique_ptr<KelpinDeviceImp> implementation, const uint8_t* data, size_t size)
{
    static auto* runner = new ManualTaskRunner();

    KelpinDevice device (std::move (implementation));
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
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();

    answer (std::make_unique<KelpinDeviceImpV010100> (environment), data, size);
    answer (std::make_unique<KelpinDeviceImpV010000> (environment), data, size);
    return 0;
}
