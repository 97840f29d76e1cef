#include "DeviceControl.h"
#include "ShapeEditors.h"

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
    juce::ignoreUnused (id);
    if (id == "copy") return std::make_unique<CopyEditor> (static_cast<Copy*> (device));
    if (id == "move") return std::make_unique<MoveEditor> (static_cast<Move*> (device));
    if (id == "flip") return std::make_unique<FlipEditor> (static_cast<Flip*> (device));
    if (id == "rotate") return std::make_unique<RotateEditor> (static_cast<Rotate*> (device));

    return std::make_unique<DeviceEditor> (device);
}

} // namespace Brisel
} // namespace Lumenstation
