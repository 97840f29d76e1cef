#include "DeviceControl.h"
#include "FilterEditors.h"
#include "PatternEditor.h"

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
    if (id == "pattern")
        return std::make_unique<PatternEditor> (static_cast<Pattern*> (device));
    if (id == "keyfilter")
        return std::make_unique<KeyFilterEditor> (static_cast<KeyFilter*> (device));
    if (id == "layerfilter")
        return std::make_unique<LayerFilterEditor> (static_cast<LayerFilter*> (device));
    if (id == "macrofilter")
        return std::make_unique<MacroFilterEditor> (static_cast<MacroFilter*> (device));

    return std::make_unique<DeviceEditor> (device);
}

} // namespace Brisel
} // namespace Lumenstation
