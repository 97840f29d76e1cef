#pragma once

#include "../EmulatedFamily.h"

namespace Lumenstation
{

/** The four families with a five-byte header on the device side, each made
    from its descriptor (header, block size, sync order, port name) and the
    factory values of its settings. */
struct VersionedFamily : EmulatedFamily
{
    static const VersionedFamily& tarvik();
    static const VersionedFamily& dovrin();
    static const VersionedFamily& orvane();
    static const VersionedFamily& zorvin();
};

} // namespace Lumenstation
