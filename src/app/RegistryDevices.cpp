#include "RegistryDevices.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/versioned/core/DovrinDevice.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/core/OrvaneDevice.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"

namespace Lumenstation
{

namespace
{
    // The device of one registry index (see DeviceRegistry::getEntries for the
    // order), or null while that family is not part of the program.
    std::unique_ptr<Device> createFamilyDevice (int registryIndex, AppEnvironment& sender)
    {
        switch (registryIndex)
        {
            case 1:  return std::make_unique<DovrinDevice> (std::make_unique<DovrinDeviceImpV010000> (&sender));
            case 2:  return std::make_unique<OrvaneDevice> (std::make_unique<OrvaneDeviceImpV010000> (&sender));
            case 3:  return std::make_unique<TarvikDevice> (std::make_unique<TarvikDeviceImpV010000> (&sender));
            case 4:  return std::make_unique<ZorvinDevice> (std::make_unique<ZorvinDeviceImpV010000> (&sender));
            case 5:  return std::make_unique<HalvoDevice> (std::make_unique<HalvoDeviceImpV010400> (&sender));
            case 7:  return std::make_unique<MerrowDevice> (std::make_unique<MerrowDeviceImpV010800> (&sender));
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
