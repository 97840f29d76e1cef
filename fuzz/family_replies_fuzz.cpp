// Replies from a device, handed to every family's device of the program's registry as the
// device manager hands them over.

#include "FuzzSupport.h"
#include "app/RegistryDevices.h"
#include "devices/core/AppEnvironment.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();
    static auto* devices = new std::vector<std::unique_ptr<Device>> (createRegistryDevices (*environment));

    const auto messages = fuzz::midiMessages (data, size);

    for (auto& device : *devices)
    {
        for (const auto& message : messages)
            device->addMidiMessage (message);

        device->handleAsyncUpdate();
    }

    return 0;
}
