#pragma once

#include "DeviceMessagePage.h"

namespace Lumenstation
{

/** Shown in the content area while no device page is shown. */
class NoDevicePageComponent : public DeviceMessagePage
{
public:
    NoDevicePageComponent()
        : DeviceMessagePage ("No device detected.", "Connect a device to configure or update it.") {}
};

} // namespace Lumenstation
