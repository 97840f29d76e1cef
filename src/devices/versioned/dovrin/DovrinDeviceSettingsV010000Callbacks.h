#pragma once

#include "devices/versioned/pages/SettingsCallbacks.h"

namespace Lumenstation
{

/** Listens to the Dovrin panel's sliders and combo boxes. A list change is not sent while the
    device is busy with a sync; a slider change is. */
class DovrinDeviceSettingsV010000Callbacks : public SettingsCallbacks
{
public:
    using SettingsCallbacks::SettingsCallbacks;
};

} // namespace Lumenstation
