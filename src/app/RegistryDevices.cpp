#include "RegistryDevices.h"
#include "devices/core/DeviceRegistry.h"

namespace Lumenstation
{

namespace
{
    // The device of one registry index (see DeviceRegistry::getEntries for the
    // order), or null while that family is not part of the program.
    std::unique_ptr<Device> createFamilyDevice (int registryIndex, AppEnvironment& sender)
    {
        juce::ignoreUnused (sender);

        switch (registryIndex)
        {
            default:
                return nullptr;
        }
    }
}

std::vector<std::unique_ptr<Device>> createRegistryDevices (AppEnvironment& sender)
{
    return DeviceRegistry::create (sender, createFamilyDevice);
}

} // namespace Lumenstation
