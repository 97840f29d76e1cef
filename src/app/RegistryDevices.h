#pragma once

#include "devices/core/Device.h"

#include <memory>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;

/** The device manager's registry, in registry order: each family's real device
    where the family is built into the program, and a device with the entry's
    identity and no effect everywhere else. */
std::vector<std::unique_ptr<Device>> createRegistryDevices (AppEnvironment& sender);

} // namespace Lumenstation
