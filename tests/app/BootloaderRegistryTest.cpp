/*
 * Checks the bootloader entries of the device registry without any hardware or emulation. The
 * created devices and the entry table are matched by index, first for identity and then for what
 * starting an update does.
 */
#include <gtest/gtest.h>

#include "app/RegistryDevices.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "platform/ScriptedDialogLayer.h"

namespace Lumenstation
{
namespace
{

TEST (BootloaderRegistry, EveryBootloaderEntryIsABootloaderModeDeviceWithTheEntrysIdentity)
{
    AppEnvironment sender;
    const auto registry = createRegistryDevices (sender);
    const auto& entries = DeviceRegistry::getEntries();

    for (int index : { 6, 8, 10, 12, 14, 16, 18 })
    {
        SCOPED_TRACE (index);
        // The pointer cast gives null for another device type, which the assertion reports; the
        // reference cast in the second loop would throw instead.
        auto* device = dynamic_cast<BootloaderDevice*> (registry[(size_t) index].get());
        ASSERT_NE (device, nullptr);
        const auto& entry = entries[(size_t) index];
        EXPECT_EQ (device->getModelName(), entry.modelName);
        EXPECT_EQ (device->getMidiInputName(), entry.portNamePattern);
        EXPECT_EQ (device->getMidiInputIdentifier(), entry.usbIdPattern);
    }

    // Every family's bootloader-mode device has its transfer: Update asks for the firmware file
    // (a family without one would fail at once, without asking).
    for (int index : { 6, 8, 10, 12, 14, 16, 18 })
    {
        SCOPED_TRACE (index);
        // A fresh dialog layer for each device, so the count of one chooser request belongs to
        // this update alone.
        ScriptedDialogLayer dialogs;
        auto& device = dynamic_cast<BootloaderDevice&> (*registry[(size_t) index]);
        device.startUpdate();
        EXPECT_EQ (device.getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
        EXPECT_EQ (dialogs.getChooserRequests().size(), 1u);
    }
}

} // namespace
} // namespace Lumenstation
