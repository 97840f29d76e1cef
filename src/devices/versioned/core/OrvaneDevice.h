#pragma once

#include "VersionedFamilyDevice.h"
#include "OrvaneDeviceImpV010000.h"

namespace Lumenstation
{

/** The Orvane device of the registry, in front of its implementation. */
using OrvaneDevice = VersionedFamilyDevice<OrvaneDeviceImpV010000, 2, true>;

} // namespace Lumenstation
