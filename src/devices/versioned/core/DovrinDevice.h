#pragma once

#include "VersionedFamilyDevice.h"
#include "DovrinDeviceImpV010000.h"

namespace Lumenstation
{

/** The Dovrin device of the registry, in front of its implementation. */
using DovrinDevice = VersionedFamilyDevice<DovrinDeviceImpV010000, 2, true>;

} // namespace Lumenstation
