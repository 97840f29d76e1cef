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
        auto* device = dynamic_cast<BootloaderDevice*> (registry[(size_t) index].get());
        ASSERT_NE (device, nullptr);
        const auto& entry = entries[(size_t) index];
        EXPECT_EQ (device->getModelName(), entry.modelName);
        EXPECT_EQ (device->getMidiInputName(), entry.portNamePattern);
        EXPECT_EQ (device->getMidiInputIdentifier(), entry.usbIdPattern);
    }

    // A family whose transfer is not part of the program fails its update cleanly.
    ScriptedDialogLayer dialogs;
    auto& fennick = dynamic_cast<BootloaderDevice&> (*registry[18]);
    fennick.startUpdate();
    EXPECT_EQ (fennick.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_TRUE (dialogs.getChooserRequests().empty());
}

} // namespace
} // namespace Lumenstation
