#pragma once

#include "LightDevice.h"

namespace Lumenstation
{
namespace Brisel
{

/** Passes the signals on the chosen pads. */
class KeyFilter : public Device
{
public:
    KeyFilter() : Device ("keyfilter", "Key Filter") {}
    explicit KeyFilter (const std::array<bool, numPads>& pads) : KeyFilter() { filter = pads; }

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<KeyFilter> (filter)); }

    std::array<bool, numPads> filter {};
};

/** Passes the signals whose layer lies within range of target. */
class LayerFilter : public Device
{
public:
    LayerFilter (int targetLayer = 0, int maxDistance = 0) : Device ("layerfilter", "Layer Filter"), target (targetLayer), range (maxDistance) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<LayerFilter> (target, range)); }

    int target, range;
};

/** Passes the signals whose value of one macro (1..4) is chosen; entry v - 1 stands for v. */
class MacroFilter : public Device
{
public:
    explicit MacroFilter (int macroNumber = 1) : Device ("macrofilter", "Macro Filter"), macro (macroNumber) {}
    MacroFilter (int macroNumber, const std::array<bool, 100>& values) : MacroFilter (macroNumber) { filter = values; }

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<MacroFilter> (macro, filter)); }

    int macro;
    std::array<bool, 100> filter {};
};

} // namespace Brisel
} // namespace Lumenstation
