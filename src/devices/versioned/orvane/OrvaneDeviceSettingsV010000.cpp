/*
 * Moves reported values onto the Orvane panel's sliders, by catalogue position for single values
 * and by command number for the four outputs.
 */
#include "devices/versioned/orvane/OrvaneDeviceSettingsV010000.h"

namespace Lumenstation
{

OrvaneDeviceSettingsV010000::OrvaneDeviceSettingsV010000 (AppEnvironment* senderToUse, Device* deviceToUse)
    : GeneratedSettingsPage (senderToUse, deviceToUse)
{
}

OrvaneDeviceSettingsV010000::~OrvaneDeviceSettingsV010000() = default;

void OrvaneDeviceSettingsV010000::setValueByIndex (int index, const juce::var& value, juce::NotificationType notification)
{
    // Index 17 reads controls[16], the QA bar. The pointer test skips controls without a slider.
    const auto& controls = panel.getControls();
    if (index >= 1 && index <= (int) controls.size())
        if (auto* slider = controls[(size_t) index - 1].slider)
            slider->setValue (static_cast<double> (value), notification);
}

void OrvaneDeviceSettingsV010000::showOutputs (float quantizedA, float quantizedB, float sequencerA, float sequencerB)
{
    // Commands alternate between quantized and sequencer outputs, while the arguments come in
    // pairs.
    showMonitorValue (0x21, quantizedA);
    showMonitorValue (0x23, quantizedB);
    showMonitorValue (0x22, sequencerA);
    showMonitorValue (0x24, sequencerB);
}

} // namespace Lumenstation
