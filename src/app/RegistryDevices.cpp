/*
 * Supplies the device objects behind the registry by handing DeviceRegistry::create a function
 * that turns a registry index into a device. That function first looks for a family whose
 * descriptor matches the registry entry, then falls back to a switch on the index itself. Either
 * way an implementation object, which is given the application environment, is wrapped in the
 * facade that callers hold as a Device. Bootloader devices also get a firmware transfer factory
 * and, for two families, a message reader. The switch depends on the registry order, so the two
 * must be changed together.
 */
#include "RegistryDevices.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/brisel/BriselFirmwareTransfer.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/castel/CastelDevice.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/castel/CastelFirmware.h"
#include "devices/castel/CastelProtocol.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/bootloader/HalvoFirmwareTransfer.h"
#include "devices/fennick/FennickDevice.h"
#include "devices/fennick/FennickDeviceImpl.h"
#include "devices/fennick/FennickFirmware.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/kelpin/KelpinDeviceImpV010100.h"
#include "devices/quenta/QuentaDevice.h"
#include "devices/quenta/QuentaFirmwareTransfer.h"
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
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "devices/ystrel/YstrelFirmwareUpdateThread.h"
#include "devices/ystrel/YstrelProtocol.h"

namespace Lumenstation
{

namespace
{
    // The facade takes ownership of its implementation, which gets the environment as a pointer.
    // An instantiation has the same signature as DescribedFamily::create, so the family table can
    // store its address directly.
    template <typename Facade, typename Imp>
    std::unique_ptr<Device> makeDevice (AppEnvironment& sender)
    {
        return std::make_unique<Facade> (std::make_unique<Imp> (&sender));
    }

    // A bootloader-mode device with its family's firmware transfer; a family whose transfer is
    // not built yet gets none, and its Update then fails with a log line. A family whose transfer
    // sends the SysEx messages its file holds names its reader, as its application-mode device
    // does, so that a file chosen on the bootloader page is checked as one chosen from the menu.
    template <typename Facade, typename Imp>
    std::unique_ptr<Device> makeBootloaderDevice (AppEnvironment& sender, FirmwareTransferFactory transfer = {},
                                                  FirmwareMessageReader messages = nullptr)
    {
        // The implementation's constructor has to accept environment, factory and reader in this
        // order. With the default arguments the factory is empty and the reader is null.
        return std::make_unique<Facade> (std::make_unique<Imp> (&sender, std::move (transfer), messages));
    }

    /** A family described by its descriptor: the registry entry with the descriptor's model name
        and USB-id pattern is the family's device. */
    struct DescribedFamily
    {
        // A reference, not a copy: descriptor() must refer to an object that lives as long as the
        // static table in createFamilyDevice.
        const FamilyDescriptor& descriptor;
        std::unique_ptr<Device> (*create) (AppEnvironment&);
    };

    // The device of one registry index (see DeviceRegistry::getEntries for the
    // order), or null while that family is not part of the program.
    std::unique_ptr<Device> createFamilyDevice (int registryIndex, AppEnvironment& sender)
    {
        // Built once, on the first call, and then reused. A family listed here is found by its
        // identity, so it keeps working when its registry entry moves to another index.
        static const DescribedFamily families[] {
            { KelpinDeviceImpV010100::descriptor(), makeDevice<KelpinDevice, KelpinDeviceImpV010100> },
            { DovrinDeviceImpV010000::descriptor(), makeDevice<DovrinDevice, DovrinDeviceImpV010000> },
            { OrvaneDeviceImpV010000::descriptor(), makeDevice<OrvaneDevice, OrvaneDeviceImpV010000> },
            { TarvikDeviceImpV010000::descriptor(), makeDevice<TarvikDevice, TarvikDeviceImpV010000> },
            { ZorvinDeviceImpV010000::descriptor(), makeDevice<ZorvinDevice, ZorvinDeviceImpV010000> },
            { YstrelProtocol::descriptor(), makeDevice<YstrelDevice, YstrelDeviceImpl> },
            { briselDescriptor(), makeDevice<BriselDevice, BriselDeviceImpl> },
            { Castel::descriptor(), makeDevice<CastelDevice, CastelDeviceImpl> },
        };

        // The index is not checked here; it must be a valid position in getEntries().
        const auto& entry = DeviceRegistry::getEntries()[(size_t) registryIndex];
        // Both the model name and the USB-id pattern have to match, so an entry that shares just
        // one of them with a descriptor falls through to the switch. Wrapping the entry's fields
        // in juce::String makes this a comparison of text.
        for (const auto& family : families)
            if (juce::String (entry.modelName) == family.descriptor.modelName
                && juce::String (entry.usbIdPattern) == family.descriptor.usbIdPattern)
                return family.create (sender);

        // Reached when no descriptor matched. These numbers are positions in the registry:
        // inserting an entry before one of them shifts the later ones, and the cases must follow.
        // An index without a case, such as 11, gets its device from the table above or none.
        switch (registryIndex)
        {
            case 5:  return makeDevice<HalvoDevice, HalvoDeviceImpV010400> (sender);
            case 6:  return makeBootloaderDevice<HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400> (sender, makeHalvoFirmwareTransfer);
            case 7:  return makeDevice<MerrowDevice, MerrowDeviceImpV010800> (sender);
            case 8:  return makeBootloaderDevice<MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800> (sender, makeMerrowFirmwareTransfer);
            // Built by hand because this implementation is given the environment itself, while
            // makeDevice passes its address.
            case 9:  return std::make_unique<QuentaDevice> (std::make_unique<QuentaDeviceImpl> (sender));
            case 10: return makeBootloaderDevice<QuentaDeviceBootloader, QuentaBootloaderDeviceImpl> (sender, makeQuentaFirmwareTransfer);
            case 12: return makeBootloaderDevice<YstrelBootloaderDevice, YstrelBootloaderDeviceImpl> (sender, makeYstrelFirmwareTransfer);
            case 14: return makeBootloaderDevice<CastelBootloaderDevice, CastelBootloaderDeviceImpl> (sender, makeCastelFirmwareTransfer,
                                                                                                      castelReadFirmwareFile);
            case 16: return makeBootloaderDevice<BriselBootloaderDevice, BriselBootloaderDeviceImpl> (sender, makeBriselFirmwareTransfer);
            case 17: return makeDevice<FennickDevice, FennickDeviceImpl> (sender);
            case 18: return makeBootloaderDevice<FennickBootloaderDevice, FennickBootloaderDeviceImpl> (sender, makeFennickFirmwareTransfer,
                                                                                                        FennickFirmwareFile::loadFirmwareMessages);
            default:
                return nullptr;
        }
    }
}

std::vector<std::unique_ptr<Device>> createRegistryDevices (AppEnvironment& sender)
{
    // The function is passed as a callback, so the registry decides the order in which indices are
    // asked for and what stands in for a null result.
    return DeviceRegistry::create (sender, createFamilyDevice);
}

} // namespace Lumenstation
