/*
 * Applies a changed favourites combo box through its page and, after the selector's change was
 * sent, starts a sync from the device.
 */
#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000Callbacks.h"
#include "devices/versioned/pages/SettingsPage.h"
#include "devices/core/Device.h"

namespace Lumenstation
{

void ZorvinDeviceFavsV010000Callbacks::comboBoxChanged (juce::ComboBox* combo)
{
    const auto* control = owner->getPanel().findControl (combo);
    if (control == nullptr)
        return;

    // While the device is busy or the page is not ready, the control is still applied, but nothing
    // is sent and no sync starts.
    const bool sends = ! deviceIsBusy() && owner->isReady();
    owner->applyControl (*control, sends);
    if (! sends)
        return;

    if (control->spec->number == selectionCommand && owner->getDevice() != nullptr)
        owner->getDevice()->startSyncFromDevice();
}

} // namespace Lumenstation
