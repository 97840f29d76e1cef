#pragma once

#include "../FamilyEmulatedDevice.h"
#include "VersionedFamily.h"

namespace Lumenstation
{

/** The emulated device of a family with a five-byte header (Tarvik, Dovrin,
    Orvane, Zorvin): F0 00 20 32 <b3> <tag> <command> [value] F7, the shared
    commands at their usual numbers (00, 01-03, 74, 77). */
using VersionedEmulatedDevice = FamilyEmulatedDevice;

} // namespace Lumenstation
