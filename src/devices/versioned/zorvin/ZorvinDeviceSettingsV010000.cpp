/*
 * Builds the settings page by passing sender and device to ZorvinGeneratedPage, which is given the
 * panel and callbacks types.
 */
#include "devices/versioned/zorvin/ZorvinDeviceSettingsV010000.h"

namespace Lumenstation
{

ZorvinDeviceSettingsV010000::ZorvinDeviceSettingsV010000 (AppEnvironment* senderToUse, Device* deviceToUse)
    : ZorvinGeneratedPage (senderToUse, deviceToUse)
{
}

ZorvinDeviceSettingsV010000::~ZorvinDeviceSettingsV010000() = default;

} // namespace Lumenstation
