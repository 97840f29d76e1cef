/*
 * Gives each bootloader-mode family its own implementation, display and device class as a thin
 * subclass of shared code. Two macros stamp out the implementations and displays, and a template
 * joins one of each into a device. The family's data enters through the implementation's
 * constructor, and the device receives that implementation ready made. Only the Ystrel device adds
 * behaviour: it starts an update from a file the caller already has, passing the path through the
 * holder its family's data points to.
 */
#pragma once

#include "BootloaderDevice.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceStatus.h"

// The seven bootloader-mode devices under their own names: each family's implementation, display
// and device is the shared class with the family's data.

namespace Lumenstation
{

// The second argument is the bare name of a function in BootloaderFamilies; the macro adds the
// call. The base class keeps a reference to the result, which stays valid because those functions
// return static objects. A device made with the sender alone gets an empty factory and no message
// reader.
#define LUMEN_BOOTLOADER_IMPLEMENTATION(Name, familyData)                                          \
    class Name : public BootloaderDeviceImp                                                        \
    {                                                                                              \
    public:                                                                                        \
        explicit Name (AppEnvironment* sender, FirmwareTransferFactory transfer = {},              \
                       FirmwareMessageReader messages = nullptr)                                   \
            : BootloaderDeviceImp (BootloaderFamilies::familyData(), sender, std::move (transfer), messages) {} \
    };

// The inherited constructor takes the button caption and the update callback, so a new display
// needs no code beyond its name.
#define LUMEN_BOOTLOADER_DISPLAY(Name)                                                             \
    class Name : public BootloaderDisplayComponent                                                 \
    {                                                                                              \
    public:                                                                                        \
        using BootloaderDisplayComponent::BootloaderDisplayComponent;                              \
    };

LUMEN_BOOTLOADER_IMPLEMENTATION (BriselBootloaderDeviceImpl, brisel)
LUMEN_BOOTLOADER_IMPLEMENTATION (QuentaBootloaderDeviceImpl, quenta)
LUMEN_BOOTLOADER_IMPLEMENTATION (FennickBootloaderDeviceImpl, fennick)
LUMEN_BOOTLOADER_IMPLEMENTATION (HalvoBootloaderDeviceImpV010400, halvo)
LUMEN_BOOTLOADER_IMPLEMENTATION (MerrowBootloaderDeviceImpV010800, merrow)
LUMEN_BOOTLOADER_IMPLEMENTATION (CastelBootloaderDeviceImpl, castel)
LUMEN_BOOTLOADER_IMPLEMENTATION (YstrelBootloaderDeviceImpl, ystrel)

LUMEN_BOOTLOADER_DISPLAY (BootloaderDisplay)   // the Quenta family's display
LUMEN_BOOTLOADER_DISPLAY (BriselBootloaderDisplay)
LUMEN_BOOTLOADER_DISPLAY (FennickBootloaderDisplay)
LUMEN_BOOTLOADER_DISPLAY (HalvoBootloaderDisplay)
LUMEN_BOOTLOADER_DISPLAY (MerrowBootloaderDisplay)
LUMEN_BOOTLOADER_DISPLAY (CastelBootloaderDisplay)
LUMEN_BOOTLOADER_DISPLAY (YstrelBootloaderDisplay)

#undef LUMEN_BOOTLOADER_IMPLEMENTATION
#undef LUMEN_BOOTLOADER_DISPLAY

/** A family's bootloader-mode device: its implementation class and its display class. */
template <typename Implementation, typename Display>
class FamilyBootloaderDevice : public BootloaderDeviceWith<Display>
{
public:
    // Taking the family's own implementation type, not the base class, makes the compiler reject a
    // device built with another family's implementation. Ownership passes on to the base class.
    explicit FamilyBootloaderDevice (std::unique_ptr<Implementation> imp)
        : BootloaderDeviceWith<Display> (std::move (imp)) {}
};

// The class name also stands as text in the family's data, for log lines. Renaming the class here
// leaves that text as it was, so both need changing together.
class BriselBootloaderDevice : public FamilyBootloaderDevice<BriselBootloaderDeviceImpl, BriselBootloaderDisplay>
{ public: using FamilyBootloaderDevice::FamilyBootloaderDevice; };

// This family's display is the one whose name carries no family prefix.
class QuentaDeviceBootloader : public FamilyBootloaderDevice<QuentaBootloaderDeviceImpl, BootloaderDisplay>
{ public: using FamilyBootloaderDevice::FamilyBootloaderDevice; };

class FennickBootloaderDevice : public FamilyBootloaderDevice<FennickBootloaderDeviceImpl, FennickBootloaderDisplay>
{ public: using FamilyBootloaderDevice::FamilyBootloaderDevice; };

class HalvoBootloaderDevice : public FamilyBootloaderDevice<HalvoBootloaderDeviceImpV010400, HalvoBootloaderDisplay>
{ public: using FamilyBootloaderDevice::FamilyBootloaderDevice; };

class MerrowBootloaderDevice : public FamilyBootloaderDevice<MerrowBootloaderDeviceImpV010800, MerrowBootloaderDisplay>
{ public: using FamilyBootloaderDevice::FamilyBootloaderDevice; };

class CastelBootloaderDevice : public FamilyBootloaderDevice<CastelBootloaderDeviceImpl, CastelBootloaderDisplay>
{ public: using FamilyBootloaderDevice::FamilyBootloaderDevice; };

/** The one bootloader-mode device that the Firmware Upgrade command updates: it keeps the chosen
    file in the family's holder and starts the transfer with it, without a second chooser. */
class YstrelBootloaderDevice : public FamilyBootloaderDevice<YstrelBootloaderDeviceImpl, YstrelBootloaderDisplay>
{
public:
    using FamilyBootloaderDevice::FamilyBootloaderDevice;

    // The order matters: the path and the status must both be in place before the implementation
    // takes over.
    void startFirmwareUpdate (const juce::File& firmware) override
    {
        // This is the string that ystrel() points to as its firmwarePath, which is how the
        // implementation gets the file without asking the user.
        ystrelFirmwarePath = firmware.getFullPathName();
        // Set before the start, so that it cannot overwrite a status the start itself sets, such
        // as FIRMWARE_UPDATE_FAILED when there is no transfer factory.
        setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        getImplementation().startFirmwareUpdate (this);
    }
};

} // namespace Lumenstation
