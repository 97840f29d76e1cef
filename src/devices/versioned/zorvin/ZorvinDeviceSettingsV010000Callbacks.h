#pragma once

#include "devices/versioned/pages/SettingsCallbacks.h"

namespace Lumenstation
{

/** Listens to the Zorvin settings panel's 16 combo boxes and 41 sliders. */
class ZorvinDeviceSettingsV010000Callbacks : public SettingsCallbacks
{
public:
    using SettingsCallbacks::SettingsCallbacks;
};

} // namespace Lumenstation
