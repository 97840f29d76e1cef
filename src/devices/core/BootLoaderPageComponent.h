#pragma once

#include "DeviceMessagePage.h"

namespace Lumenstation
{

/** Covers the content area while the current device reports bootloader mode. */
class BootLoaderPageComponent : public DeviceMessagePage
{
public:
    BootLoaderPageComponent()
        : DeviceMessagePage ("Your device is ready to be updated!",
                             "If an update is available for your device, an UPGRADE button will be visible in the left column.\n"
                             "At the end of the procedure it may be necessary to restart Lumenstation App.") {}
};

} // namespace Lumenstation
