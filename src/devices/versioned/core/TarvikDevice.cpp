#include "TarvikDevice.h"
#include "TarvikDeviceImpV010000.h"
#include "devices/core/DeviceIdentity.h"

namespace Lumenstation
{

TarvikDevice::TarvikDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity())
{
}

VersionedIdentity TarvikDevice::makeIdentity()
{
    return { tarvikModelText, tarvikFileExtension, tarvikInputPortText, "", 2, true };
}

std::unique_ptr<VersionedDeviceImp> TarvikDevice::createReplacement (AppEnvironment* sender)
{
    return std::make_unique<TarvikDeviceImpV010000> (sender);
}

} // namespace Lumenstation
