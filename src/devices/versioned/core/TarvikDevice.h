#pragma once

#include "VersionedFamilyDevice.h"
#include "TarvikDeviceImpV010000.h"

namespace Lumenstation
{

/** The Tarvik device of the registry, in front of its implementation. */
using TarvikDevice = VersionedFamilyDevice<TarvikDeviceImpV010000, 2, true>;

} // namespace Lumenstation
