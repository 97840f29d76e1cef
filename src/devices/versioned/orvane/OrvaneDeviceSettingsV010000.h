#pragma once

#include "devices/versioned/pages/SettingsPage.h"
#include "devices/versioned/orvane/OrvaneDevSetV010000Panel.h"
#include "devices/versioned/orvane/OrvaneDeviceSettingsV010000Callbacks.h"

namespace Lumenstation
{

/** The Orvane's page (firmware 1.0.0), titled "Device Status": shows the sixteen step values, the
    voltages of the two quantized and two sequencer outputs and the notes the device plays. The
    user edits nothing on it; its ids are "orvane-0001" to "orvane-0016" and "orvane-0021" to
    "orvane-0024".

    Its rules echo reports: a value the device reports with a notification that changed a slider
    is sent back to the device with that slider's command once the report has been handled, as
    the device's own monitor protocol has it. */
class OrvaneDeviceSettingsV010000
    : public GeneratedSettingsPage<OrvaneDevSetV010000Types::OrvaneDevSetV010000Panel,
                                   OrvaneDeviceSettingsV010000Callbacks>
{
public:
    OrvaneDeviceSettingsV010000 (AppEnvironment* sender, Device* device);
    ~OrvaneDeviceSettingsV010000() override;

    /** Sets the slider with that catalogue index (1 to 16 the steps, 17 to 20 the outputs QA, UQA,
        QB and UQB) to the value as a number; other indices do nothing. */
    void setValueByIndex (int index, const juce::var& value, juce::NotificationType notification);

    /** Shows the device's output report in volts (0 to 10), each output set with an asynchronous
        notification, in the order quantized A, quantized B, sequencer A, sequencer B. */
    void showOutputs (float quantizedA, float quantizedB, float sequencerA, float sequencerB);
};

} // namespace Lumenstation
