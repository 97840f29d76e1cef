/*
 * Connects the Tarvik implementation to its settings catalogue and creates its settings page,
 * which the caller then owns.
 */
#include "TarvikDeviceImpV010000.h"
#include "devices/versioned/tarvik/TarvikDevSetV010000Panel.h"
#include "devices/versioned/tarvik/TarvikDeviceSettingsV010000.h"

namespace Lumenstation
{

const PanelCatalogue* TarvikDeviceImpV010000::settingsCatalogue()
{
    return &TarvikDevSetV010000Types::TarvikDevSetV010000Panel::getTarvikCatalogue();
}

std::unique_ptr<VersionedSettingsPage> TarvikDeviceImpV010000::createSettingsPage()
{
    return std::make_unique<TarvikDeviceSettingsV010000> (sender, device);
}

} // namespace Lumenstation
