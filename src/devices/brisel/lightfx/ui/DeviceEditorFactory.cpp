#include "ColourEditors.h"
#include "DeviceControl.h"
#include "TimingEditors.h"
#include "ShapeEditors.h"
#include "FilterEditors.h"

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
    if (id == "hold") return std::make_unique<HoldEditor> (static_cast<Hold*> (device));
    if (id == "loop") return std::make_unique<LoopEditor> (static_cast<Loop*> (device));
    if (id == "delay") return std::make_unique<DelayEditor> (static_cast<Delay*> (device));
    if (id == "output") return std::make_unique<OutputEditor> (static_cast<Output*> (device));
    if (id == "clear") return std::make_unique<ClearEditor> (static_cast<Clear*> (device));
    if (id == "refresh") return std::make_unique<RefreshEditor> (static_cast<Refresh*> (device));
    if (id == "paint") return std::make_unique<PaintEditor> (static_cast<Paint*> (device));
    if (id == "tone") return std::make_unique<ToneEditor> (static_cast<Tone*> (device));
    if (id == "fade") return std::make_unique<FadeEditor> (static_cast<Fade*> (device));
    if (id == "colorfilter") return std::make_unique<ColorFilterEditor> (static_cast<ColorFilter*> (device));
    if (id == "copy") return std::make_unique<CopyEditor> (static_cast<Copy*> (device));
    if (id == "move") return std::make_unique<MoveEditor> (static_cast<Move*> (device));
    if (id == "flip") return std::make_unique<FlipEditor> (static_cast<Flip*> (device));
    if (id == "rotate") return std::make_unique<RotateEditor> (static_cast<Rotate*> (device));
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
