#pragma once

#include "VersionedEmulatedDevice.h"

namespace Lumenstation
{

/** The emulated Tarvik controller: 27 control-change assignments (commands
    10 to 2A), no reports of its own. */
class EmulatedTarvik : public VersionedEmulatedDevice
{
public:
    explicit EmulatedTarvik (int unit = 1) : VersionedEmulatedDevice (VersionedFamily::tarvik(), unit) {}
};

} // namespace Lumenstation
