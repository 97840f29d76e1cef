#include "TarvikDeviceImpV010000.h"
#include "devices/versioned/tarvik/TarvikDeviceSettingsV010000.h"

namespace Lumenstation
{

std::unique_ptr<VersionedSettingsPage> TarvikDeviceImpV010000::createSettingsPage()
{
    return std::make_unique<TarvikDeviceSettingsV010000> (sender, device);
}

} // namespace Lumenstation
