#pragma once

#include "devices/versioned/pages/SettingsPage.h"
#include "devices/versioned/tarvik/TarvikDevSetV010000Panel.h"
#include "devices/versioned/tarvik/TarvikDeviceSettingsV010000Callbacks.h"

namespace Lumenstation
{

/** The Tarvik's settings page (firmware 1.0.0): assigns a MIDI CC number to each of the device's
    27 controls. Every slider change goes out at once as the control's set message; the values the
    device reports are shown; the page's parameter ids are "tarvik-0010" to "tarvik-0036". */
class TarvikDeviceSettingsV010000
    : public GeneratedSettingsPage<TarvikDevSetV010000Types::TarvikDevSetV010000Panel,
                                   TarvikDeviceSettingsV010000Callbacks>
{
public:
    TarvikDeviceSettingsV010000 (AppEnvironment* sender, Device* device);
    ~TarvikDeviceSettingsV010000() override;
};

} // namespace Lumenstation
