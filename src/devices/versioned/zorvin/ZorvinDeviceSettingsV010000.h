#pragma once

#include "devices/versioned/zorvin/ZorvinGeneratedPage.h"
#include "devices/versioned/zorvin/ZorvinDevSetV010000Panel.h"
#include "devices/versioned/zorvin/ZorvinDeviceSettingsV010000Callbacks.h"

namespace Lumenstation
{

/** The Zorvin's settings page (firmware 1.0.0, "Global Settings"): its 57 global settings. Every
    change goes out at once as the setting's set message (the tempo as a 16-bit value); the values
    the device reports are shown; the page's parameter ids are "Zorvin-0010" to "Zorvin-0053". */
class ZorvinDeviceSettingsV010000
    : public ZorvinGeneratedPage<ZorvinDevSetV010000Types::ZorvinDevSetV010000Panel,
                                 ZorvinDeviceSettingsV010000Callbacks>
{
public:
    ZorvinDeviceSettingsV010000 (AppEnvironment* sender, Device* device);
    ~ZorvinDeviceSettingsV010000() override;
};

} // namespace Lumenstation
