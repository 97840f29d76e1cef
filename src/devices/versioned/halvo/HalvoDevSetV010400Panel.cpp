/*
 * Makes the Halvo panel's table from the shared sequencer catalogue, with the Merrow hooks left
 * empty, and attaches the model that sends knob messages.
 */
#include "devices/versioned/halvo/HalvoDevSetV010400Panel.h"
#include "devices/versioned/pages/SequencerCatalogue.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"

namespace Lumenstation
{

namespace SequencerCatalogue
{
    // The Halvo has none of the Merrow's own rows.
    template <> SettingsMessageBuilder Maker<HalvoDeviceImpV010400>::usbBuilder()              { return nullptr; }
    // These specialisations have to stand before the first use of the maker below, or the compiler
    // could instantiate the general versions.
    template <> SettingsMessageBuilder Maker<HalvoDeviceImpV010400>::merrowBuilder (int)        { return nullptr; }
    template <> void Maker<HalvoDeviceImpV010400>::addMerrowSections (PanelCatalogue&) const    {}
}

namespace
{
    // Fits the signature the model's tables expect; the unnamed second argument is dropped and -1
    // passed in its place.
    juce::MidiMessage knobMessage (int command, int, int knob, int shift, int value)
    {
        return HalvoDeviceImpV010400::knobMessage (command, -1, knob, shift, value);
    }

    std::unique_ptr<SettingsModel> makeModel (const PanelCatalogue& catalogue, AppEnvironment* sender)
    {
        return std::make_unique<SequencerSettingsModel> (catalogue, sender, SequencerSettingsModel::Tables { 1, false, knobMessage, nullptr });
    }
}

const PanelCatalogue& HalvoDevSetV010400Panel::getHalvoCatalogue()
{
    static const PanelCatalogue catalogue = []
    {
        auto c = SequencerCatalogue::Maker<HalvoDeviceImpV010400> { "HALVO", false }.make();
        // The model factory is set while the catalogue is still a local copy, since the shared one
        // is const.
        c.makeModel = makeModel;
        return c;
    }();
    return catalogue;
}

HalvoDevSetV010400Panel::HalvoDevSetV010400Panel (SettingsPage* page)
    : SettingsPanel (getHalvoCatalogue(), page)
{
}

} // namespace Lumenstation
