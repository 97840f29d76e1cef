/*
 * Passes a combo box or slider change to the owner's applyControl, whose second argument says
 * whether the value may also be sent. A control the panel does not find is ignored.
 */
#include "devices/versioned/pages/SettingsCallbacks.h"
#include "devices/versioned/pages/SettingsPage.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

SettingsCallbacks::SettingsCallbacks (SettingsPage* ownerPage) : owner (ownerPage) {}

SettingsCallbacks::~SettingsCallbacks() = default;

bool SettingsCallbacks::deviceIsBusy() const
{
    auto* device = owner->getDevice();
    return device != nullptr && device->getStatus() == DeviceStatus::DEVICE_BUSY;
}

void SettingsCallbacks::comboBoxChanged (juce::ComboBox* combo)
{
    if (auto* control = owner->getPanel().findControl (combo))
        owner->applyControl (*control, ! deviceIsBusy() && owner->isReady());
}

void SettingsCallbacks::sliderValueChanged (juce::Slider* slider)
{
    // The busy state counts only under slidersWaitWhileBusy; without that rule, being ready is
    // enough.
    if (auto* control = owner->getPanel().findControl (slider))
        owner->applyControl (*control, owner->isReady() && ! (owner->getRules().slidersWaitWhileBusy && deviceIsBusy()));
}

} // namespace Lumenstation
