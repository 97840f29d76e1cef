/*
 * Gives the Orvane's facade its identity from the implementation's descriptor and makes
 * replacement implementations.
 */
#include "OrvaneDevice.h"
#include "OrvaneDeviceImpV010000.h"

namespace Lumenstation
{

OrvaneDevice::OrvaneDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity())
{
}

VersionedIdentity OrvaneDevice::makeIdentity()
{
    return VersionedIdentity::of (OrvaneDeviceImpV010000::descriptor(), 2, true);
}

std::unique_ptr<VersionedDeviceImp> OrvaneDevice::createReplacement (AppEnvironment* sender)
{
    // The new implementation has no device yet; setFirmwareVersion sets it after the swap.
    return std::make_unique<OrvaneDeviceImpV010000> (sender);
}

} // namespace Lumenstation
