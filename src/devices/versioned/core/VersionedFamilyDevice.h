#pragma once

#include "VersionedDevice.h"

namespace Lumenstation
{

/** The registry device of one family of the 5-byte-header generation, in front of its
    implementation: its identity comes from Imp::descriptor(), its picture mode and whether it has
    pictures are given here. Every firmware version but the one served gets a fresh 1.0.0
    implementation: it is the only one such a family has. */
template <typename Imp, int pictureMode, bool hasPictures>
class VersionedFamilyDevice : public VersionedDevice
{
public:
    /** Takes ownership of the implementation the registry made with the device manager as sender. */
    explicit VersionedFamilyDevice (std::unique_ptr<VersionedDeviceImp> implementation)
        : VersionedDevice (std::move (implementation), makeIdentity(), hasPictures)
    {
    }

    /** The identity texts of the family. */
    static FamilyIdentity makeIdentity() { return FamilyIdentity::of (Imp::descriptor(), pictureMode); }

protected:
    std::unique_ptr<VersionedDeviceImp> createReplacement (AppEnvironment* sender) override
    {
        return std::make_unique<Imp> (sender);
    }
};

} // namespace Lumenstation
