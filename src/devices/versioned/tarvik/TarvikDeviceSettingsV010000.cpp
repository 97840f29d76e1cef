/*
 * Hands the sender and device to GeneratedSettingsPage, whose template arguments in the header
 * supply the panel and callbacks.
 */
#include "devices/versioned/tarvik/TarvikDeviceSettingsV010000.h"

namespace Lumenstation
{

TarvikDeviceSettingsV010000::TarvikDeviceSettingsV010000 (AppEnvironment* senderToUse, Device* deviceToUse)
    : GeneratedSettingsPage (senderToUse, deviceToUse)
{
}

TarvikDeviceSettingsV010000::~TarvikDeviceSettingsV010000() = default;

} // namespace Lumenstation
