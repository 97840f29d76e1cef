#include "RegistryDevices.h"
#include "devices/castel/CastelDevice.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/castel/CastelProtocol.h"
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
    template <typename Facade, typename Imp>
    std::unique_ptr<Device> makeDevice (AppEnvironment& sender)
    {
        return std::make_unique<Facade> (std::make_unique<Imp> (&sender));
    }

    /** A family described by its descriptor: the registry entry with the descriptor's model name
        and USB-id pattern is the family's device. */
    struct DescribedFamily
    {
        const FamilyDescriptor& descriptor;
        std::unique_ptr<Device> (*create) (AppEnvironment&);
    };

    // The device of one registry index (see DeviceRegistry::getEntries for the
    // order), or null while that family is not part of the program.
    std::unique_ptr<Device> createFamilyDevice (int registryIndex, AppEnvironment& sender)
    {
        static const DescribedFamily families[] {
            { DovrinDeviceImpV010000::descriptor(), makeDevice<DovrinDevice, DovrinDeviceImpV010000> },
            { OrvaneDeviceImpV010000::descriptor(), makeDevice<OrvaneDevice, OrvaneDeviceImpV010000> },
            { TarvikDeviceImpV010000::descriptor(), makeDevice<TarvikDevice, TarvikDeviceImpV010000> },
            { ZorvinDeviceImpV010000::descriptor(), makeDevice<ZorvinDevice, ZorvinDeviceImpV010000> },
            { Castel::descriptor(), makeDevice<CastelDevice, CastelDeviceImpl> },
        };

        const auto& entry = DeviceRegistry::getEntries()[(size_t) registryIndex];
        for (const auto& family : families)
            if (juce::String (entry.modelName) == family.descriptor.modelName
                && juce::String (entry.usbIdPattern) == family.descriptor.usbIdPattern)
                return family.create (sender);

        switch (registryIndex)
        {
            case 5:  return makeDevice<HalvoDevice, HalvoDeviceImpV010400> (sender);
            case 7:  return makeDevice<MerrowDevice, MerrowDeviceImpV010800> (sender);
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
