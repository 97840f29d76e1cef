#include "HalvoDeviceImpV010400.h"
#include "devices/versioned/halvo/HalvoDeviceSettingsV010400.h"

namespace Lumenstation
{

const PanelCatalogue* HalvoDeviceImpV010400::settingsCatalogue()
{
    return &HalvoDevSetV010400Panel::getHalvoCatalogue();
}

std::unique_ptr<VersionedSettingsPage> HalvoDeviceImpV010400::createSettingsPage()
{
    return std::make_unique<HalvoDeviceSettingsV010400> (sender, device);
}

} // namespace Lumenstation
