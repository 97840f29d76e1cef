#include "ZorvinDevice.h"
#include "ZorvinDeviceImpV010000.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

ZorvinDevice::ZorvinDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity())
{
}

VersionedIdentity ZorvinDevice::makeIdentity()
{
    return { zorvinModelText, zorvinFileExtension, zorvinInputPortText, "", 0, false };
}

std::unique_ptr<VersionedDeviceImp> ZorvinDevice::createReplacement (AppEnvironment* sender)
{
    return std::make_unique<ZorvinDeviceImpV010000> (sender);
}

} // namespace Lumenstation
