#pragma once

#include "VersionedDevice.h"

namespace Lumenstation
{

/** The Zorvin device of the registry, in front of its implementation. */
class ZorvinDevice : public VersionedDevice
{
public:
    /** Takes ownership of the implementation the registry made with the device manager as sender. */
    explicit ZorvinDevice (std::unique_ptr<VersionedDeviceImp> implementation);

    /** The identity texts of the family. */
    static VersionedIdentity makeIdentity();

protected:
    /** Every version but the one served gets a fresh 1.0.0 implementation: it is the only one
        the family has. */
    std::unique_ptr<VersionedDeviceImp> createReplacement (AppEnvironment* sender) override;
};

} // namespace Lumenstation
