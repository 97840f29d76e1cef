/*
 * Pairs a Dovrin implementation with the identity built from that implementation's descriptor, and
 * creates a new implementation of the same class for a given sender when a replacement is
 * requested.
 */
#include "DovrinDevice.h"
#include "DovrinDeviceImpV010000.h"

namespace Lumenstation
{

DovrinDevice::DovrinDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity())
{
}

VersionedIdentity DovrinDevice::makeIdentity()
{
    return VersionedIdentity::of (DovrinDeviceImpV010000::descriptor(), 2, true);
}

std::unique_ptr<VersionedDeviceImp> DovrinDevice::createReplacement (AppEnvironment* sender)
{
    return std::make_unique<DovrinDeviceImpV010000> (sender);
}

} // namespace Lumenstation
