#pragma once

#include "VersionedFamilyDevice.h"
#include "ZorvinDeviceImpV010000.h"

namespace Lumenstation
{

/** The Zorvin device of the registry, in front of its implementation. */
using ZorvinDevice = VersionedFamilyDevice<ZorvinDeviceImpV010000, 0, false>;

} // namespace Lumenstation
