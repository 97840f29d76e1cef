#pragma once

#include "devices/versioned/pages/SettingsCallbacks.h"

namespace Lumenstation
{

/** Listens to the Orvane panel's sliders; the panel has no combo boxes. */
class OrvaneDeviceSettingsV010000Callbacks : public SettingsCallbacks
{
public:
    using SettingsCallbacks::SettingsCallbacks;
};

} // namespace Lumenstation
