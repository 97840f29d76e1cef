/*
 * Chooses the editor panel that belongs to a device and returns it as a DeviceEditor. The device's
 * type id selects a row of a fixed table, and that row's function casts the device to its concrete
 * class before building the panel. Null means that there is no panel to show, which
 * DeviceControl::setEditor() accepts.
 */
#include "ColourEditors.h"
#include "ContainerEditors.h"
#include "DeviceControl.h"
#include "FilterEditors.h"
#include "PatternEditor.h"
#include "ShapeEditors.h"
#include "TimingEditors.h"

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    /** The panel of an operation of kind Operation; none when the operation is of another class. */
    template <typename Panel, typename Operation>
    std::unique_ptr<DeviceEditor> panelFor (Device* device)
    {
        // The id alone does not prove the class, so the cast is checked. On a mismatch the result
        // is null, and the search does not go on to later rows, because the caller returns
        // whatever the matched row gives.
        if (auto* op = dynamic_cast<Operation*> (device))
            return std::make_unique<Panel> (op);
        return {};
    }
}

// Each operation kind's panel, by type id, compared in this order. A Preview draws its picture in
// its control and has none.
std::unique_ptr<DeviceEditor> createDeviceEditor (Device* device)
{
    if (device == nullptr)
        return {};

    using Factory = std::unique_ptr<DeviceEditor> (*) (Device*);
    // Each row pairs an id with one instance of panelFor, stored as a plain function pointer. A
    // new kind needs its row here, otherwise its control appears without a panel.
    static const std::pair<const char*, Factory> panels[] {
        { "pattern",     panelFor<PatternEditor, Pattern> },
        { "group",       panelFor<GroupEditor, Group> },
        { "multi",       panelFor<MultiEditor, Multi> },
        { "choke",       panelFor<ChokeEditor, Choke> },
        { "copy",        panelFor<CopyEditor, Copy> },
        { "keyfilter",   panelFor<KeyFilterEditor, KeyFilter> },
        { "hold",        panelFor<HoldEditor, Hold> },
        { "loop",        panelFor<LoopEditor, Loop> },
        { "delay",       panelFor<DelayEditor, Delay> },
        { "output",      panelFor<OutputEditor, Output> },
        { "clear",       panelFor<ClearEditor, Clear> },
        { "refresh",     panelFor<RefreshEditor, Refresh> },
        { "paint",       panelFor<PaintEditor, Paint> },
        { "tone",        panelFor<ToneEditor, Tone> },
        { "fade",        panelFor<FadeEditor, Fade> },
        { "colorfilter", panelFor<ColorFilterEditor, ColorFilter> },
        { "move",        panelFor<MoveEditor, Move> },
        { "flip",        panelFor<FlipEditor, Flip> },
        { "rotate",      panelFor<RotateEditor, Rotate> },
        { "layer",       panelFor<LayerEditor, Layer> },
        { "layerfilter", panelFor<LayerFilterEditor, LayerFilter> },
        { "switch",      panelFor<SwitchEditor, Switch> },
        { "macrofilter", panelFor<MacroFilterEditor, MacroFilter> },
    };

    for (auto& [id, make] : panels)
        if (device->typeId == id)
            return make (device);

    // Reached when no row has the device's id; the result is the same null as for a null device.
    return {};
}

} // namespace Brisel
} // namespace Lumenstation
