/*
 * Lists the light operations and builds them by name. Two constant tables do the work: one pairs
 * each kind's stored id with its shown name and menu category, the other pairs the shown name with
 * a function that makes the object. The display name links them, so the same spelling must stand
 * in both, and nothing checks this when the program is built.
 */
#include "OperationCatalogue.h"
#include "ColourOperations.h"
#include "ContainerOperations.h"
#include "CopyOperation.h"
#include "FilterOperations.h"
#include "PatternOperation.h"
#include "RoutingOperations.h"
#include "ShapeOperations.h"
#include "TimedOperations.h"

namespace Lumenstation
{
namespace Brisel
{

// Returns a reference to a single table that lives until the program ends, so callers may keep it
// or pointers to its entries.
const std::array<OperationKind, 24>& operationKinds()
{
    // The size is fixed at 24: an extra entry does not compile until the size grows here and in
    // the return type, while a missing one leaves a last entry of null pointers.
    static const std::array<OperationKind, 24> kinds {{
        { "group", "Group", "Containers" },
        { "multi", "Multi", "Containers" },
        { "choke", "Choke", "Containers" },
        { "macrofilter", "Macro Filter", "Filters" },
        { "keyfilter", "Key Filter", "Filters" },
        { "colorfilter", "Color Filter", "Filters" },
        { "layerfilter", "Layer Filter", "Filters" },
        { "delay", "Delay", "Timing" },
        { "hold", "Hold", "Timing" },
        { "loop", "Loop", "Timing" },
        { "move", "Move", "Shape" },
        { "copy", "Copy", "Shape" },
        { "pattern", "Pattern", "Shape" },
        { "flip", "Flip", "Transform" },
        { "rotate", "Rotate", "Transform" },
        { "layer", "Layer", "Transform" },
        { "paint", "Paint", "Color" },
        { "tone", "Tone", "Color" },
        { "fade", "Fade", "Color" },
        { "preview", "Preview", "Utilities" },
        { "switch", "Switch", "Utilities" },
        { "clear", "Clear", "Utilities" },
        { "refresh", "Refresh", "Utilities" },
        { "output", "Output", "" },
    }};
    return kinds;
}

// Tries the makers in turn and returns a new object owned by the caller. "Key Filter" gives a
// KeyFilter, "keyfilter" gives null, so code that holds a type id must first look up its display
// name in operationKinds.
std::unique_ptr<Device> createDevice (const juce::String& name)
{
    using Maker = std::unique_ptr<Device> (*)();
    // The lambdas capture nothing and so convert to plain function pointers. Their return type is
    // spelled out because make_unique of Pattern alone would give a pointer to Pattern, and such a
    // lambda does not convert to Maker.
    static const std::pair<const char*, Maker> makers[] {
        { "Pattern",      [] () -> std::unique_ptr<Device> { return std::make_unique<Pattern>(); } },
        { "Fade",         [] () -> std::unique_ptr<Device> { return std::make_unique<Fade>(); } },
        { "Tone",         [] () -> std::unique_ptr<Device> { return std::make_unique<Tone>(); } },
        { "Paint",        [] () -> std::unique_ptr<Device> { return std::make_unique<Paint>(); } },
        { "Color Filter", [] () -> std::unique_ptr<Device> { return std::make_unique<ColorFilter>(); } },
        { "Move",         [] () -> std::unique_ptr<Device> { return std::make_unique<Move>(); } },
        { "Flip",         [] () -> std::unique_ptr<Device> { return std::make_unique<Flip>(); } },
        { "Rotate",       [] () -> std::unique_ptr<Device> { return std::make_unique<Rotate>(); } },
        { "Copy",         [] () -> std::unique_ptr<Device> { return std::make_unique<Copy>(); } },
        { "Key Filter",   [] () -> std::unique_ptr<Device> { return std::make_unique<KeyFilter>(); } },
        { "Layer Filter", [] () -> std::unique_ptr<Device> { return std::make_unique<LayerFilter>(); } },
        { "Macro Filter", [] () -> std::unique_ptr<Device> { return std::make_unique<MacroFilter>(); } },
        { "Layer",        [] () -> std::unique_ptr<Device> { return std::make_unique<Layer>(); } },
        { "Group",        [] () -> std::unique_ptr<Device> { return std::make_unique<Group>(); } },
        { "Multi",        [] () -> std::unique_ptr<Device> { return std::make_unique<Multi>(); } },
        { "Switch",       [] () -> std::unique_ptr<Device> { return std::make_unique<Switch>(); } },
        { "Refresh",      [] () -> std::unique_ptr<Device> { return std::make_unique<Refresh>(); } },
        { "Output",       [] () -> std::unique_ptr<Device> { return std::make_unique<Output> (-1); } },
        { "Preview",      [] () -> std::unique_ptr<Device> { return std::make_unique<Preview>(); } },
        { "Delay",        [] () -> std::unique_ptr<Device> { return std::make_unique<Delay>(); } },
        { "Loop",         [] () -> std::unique_ptr<Device> { return std::make_unique<Loop>(); } },
        { "Hold",         [] () -> std::unique_ptr<Device> { return std::make_unique<Hold>(); } },
        { "Choke",        [] () -> std::unique_ptr<Device> { return std::make_unique<Choke>(); } },
        { "Clear",        [] () -> std::unique_ptr<Device> { return std::make_unique<Clear>(); } },
    };

    for (const auto& [displayName, make] : makers)
        if (name == displayName)
            return make();
    // Callers must test for this before using the result.
    return nullptr;
}

} // namespace Brisel
} // namespace Lumenstation
