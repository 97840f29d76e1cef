#include "ContainerEditors.h"
#include "DeviceControl.h"

namespace Lumenstation
{
namespace Brisel
{

// Each operation kind's panel, by type id. Kinds without a panel of their own get the generic
// one; a Preview draws its picture in its control and has none.
std::unique_ptr<DeviceEditor> createDeviceEditor (Device* device)
{
    if (device == nullptr || device->typeId == "preview")
        return {};

    const auto& id = device->typeId;
    if (id == "group") return std::make_unique<GroupEditor> (static_cast<Group*> (device));
    if (id == "multi") return std::make_unique<MultiEditor> (static_cast<Multi*> (device));
    if (id == "choke") return std::make_unique<ChokeEditor> (static_cast<Choke*> (device));
    if (id == "layer") return std::make_unique<LayerEditor> (static_cast<Layer*> (device));
    if (id == "switch") return std::make_unique<SwitchEditor> (static_cast<Switch*> (device));

    return std::make_unique<DeviceEditor> (device);
}

} // namespace Brisel
} // namespace Lumenstation
