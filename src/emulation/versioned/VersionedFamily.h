#pragma once

#include "../EmulatedFamily.h"

namespace Lumenstation
{

/** The families of the versioned generation on the device side, each made
    from its descriptor (header, block size, sync order, port name) and the
    factory values of its settings: the four with a five-byte header and the
    two sequencers with their 8-byte prefix. */
struct VersionedFamily : EmulatedFamily
{
    static const VersionedFamily& tarvik();
    static const VersionedFamily& dovrin();
    static const VersionedFamily& orvane();
    static const VersionedFamily& zorvin();
    static const VersionedFamily& halvo();
    static const VersionedFamily& merrow();
};

} // namespace Lumenstation
