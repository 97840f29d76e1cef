#pragma once

#include "Device.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;

/** The fixed, ordered list of supported devices: one per family and one more
    for each family whose bootloader shows up as ports of its own. A device's
    position is its registry index. */
namespace DeviceRegistry
{
    /** Identity of one registry entry: the model name and the port patterns the
        registry reads from its device (the same pattern for input and output). */
    struct Entry
    {
        const char* modelName;
        const char* portNamePattern;
        const char* usbIdPattern;   // "" accepts any port identifier
    };

    constexpr int numEntries = 19;

    const std::array<Entry, numEntries>& getEntries();

    /** Makes the device of one registry index with the given sender, or null
        when that family is not available. */
    using FamilyFactory = std::function<std::unique_ptr<Device> (int registryIndex, AppEnvironment& sender)>;

    /** Builds the registry in order. Entries the family factory leaves null get
        a device with the entry's identity whose operations have no effect. */
    std::vector<std::unique_ptr<Device>> create (AppEnvironment& sender, const FamilyFactory& families = {});
}

} // namespace Lumenstation
