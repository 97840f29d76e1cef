/*
 * Gives the Tarvik's facade its identity from the implementation's descriptor and makes
 * replacement implementations.
 */
#include "TarvikDevice.h"
#include "TarvikDeviceImpV010000.h"

namespace Lumenstation
{

TarvikDevice::TarvikDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity())
{
}

VersionedIdentity TarvikDevice::makeIdentity()
{
    return VersionedIdentity::of (TarvikDeviceImpV010000::descriptor(), 2, true);
}

std::unique_ptr<VersionedDeviceImp> TarvikDevice::createReplacement (AppEnvironment* sender)
{
    // Built on the old implementation's sender, which setFirmwareVersion reads before the swap.
    return std::make_unique<TarvikDeviceImpV010000> (sender);
}

} // namespace Lumenstation
