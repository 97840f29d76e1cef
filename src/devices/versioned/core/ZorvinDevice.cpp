/*
 * Ties the Zorvin device to its implementation: the identity is made from that class's descriptor,
 * and a replacement is a new instance built with the given sender.
 */
#include "ZorvinDevice.h"
#include "ZorvinDeviceImpV010000.h"

namespace Lumenstation
{

ZorvinDevice::ZorvinDevice (std::unique_ptr<VersionedDeviceImp> implementation)
    : VersionedDevice (std::move (implementation), makeIdentity())
{
}

VersionedIdentity ZorvinDevice::makeIdentity()
{
    return VersionedIdentity::of (ZorvinDeviceImpV010000::descriptor(), 0, false);
}

std::unique_ptr<VersionedDeviceImp> ZorvinDevice::createReplacement (AppEnvironment* sender)
{
    return std::make_unique<ZorvinDeviceImpV010000> (sender);
}

} // namespace Lumenstation
