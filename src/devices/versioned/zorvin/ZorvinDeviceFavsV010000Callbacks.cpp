#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000Callbacks.h"
#include "devices/versioned/pages/SettingsPage.h"
#include "devices/core/Device.h"

namespace Lumenstation
{

void ZorvinDeviceFavsV010000Callbacks::comboBoxChanged (juce::ComboBox* combo)
{
    if (deviceIsBusy() || ! owner->isReady())
        return;

    const auto* control = owner->getPanel().findControl (combo);
    if (control == nullptr)
        return;

    owner->sendControl (*control);

    if (control->spec->number == selectionCommand && owner->getDevice() != nullptr)
        owner->getDevice()->startSyncFromDevice();
}

} // namespace Lumenstation
