#pragma once

#include "devices/versioned/pages/SettingsPage.h"
#include "devices/versioned/dovrin/DovrinDevSetV010000Panel.h"
#include "devices/versioned/dovrin/DovrinDeviceSettingsV010000Callbacks.h"

namespace Lumenstation
{

/** The Dovrin's settings page (firmware 1.0.0): edits the 24 step values, the row C configuration
    and the MIDI and other settings, and monitors what the device outputs: the notes it plays,
    its three output voltages and the step that is playing.

    Its parameter ids are "dovrin-00nn", except the four lists whose stored keys carry the Orvane
    prefix ("orvane-0047", "orvane-0048", "orvane-0049", "orvane-0051"). */
class DovrinDeviceSettingsV010000
    : public GeneratedSettingsPage<DovrinDevSetV010000Types::DovrinDevSetV010000Panel,
                                   DovrinDeviceSettingsV010000Callbacks>
{
public:
    DovrinDeviceSettingsV010000 (AppEnvironment* sender, Device* device);
    ~DovrinDeviceSettingsV010000() override;

    DovrinDevSetV010000Types::DovrinDevSetV010000Panel& getDovrinPanel() noexcept { return panel; }

    /** Shows the device's output-monitor report: the three output voltages and the playing step.
        The bars are set with an asynchronous notification, so a bar whose value changed sends its
        whole volts back with its set command once the report has been handled. */
    void showOutputMonitor (float voltsA, float voltsB, float voltsC, int step);
};

} // namespace Lumenstation
