#include "OrvaneDeviceImpV010000.h"
#include "devices/versioned/orvane/OrvaneDevSetV010000Panel.h"
#include "devices/versioned/orvane/OrvaneDeviceSettingsV010000.h"

namespace Lumenstation
{

const PanelCatalogue* OrvaneDeviceImpV010000::settingsCatalogue()
{
    return &OrvaneDevSetV010000Types::OrvaneDevSetV010000Panel::getOrvaneCatalogue();
}

std::unique_ptr<VersionedSettingsPage> OrvaneDeviceImpV010000::createSettingsPage()
{
    return std::make_unique<OrvaneDeviceSettingsV010000> (sender, device);
}

float OrvaneDeviceImpV010000::outputVolts (int raw)
{
    return (float) raw * 10.0f / 65535.0f;
}

void OrvaneDeviceImpV010000::handleLongReply (const juce::uint8* data, int size)
{
    // The status block (0x70) is accepted and changes nothing on the page. The output report
    // holds quantized A, quantized B and sequencer A as 16-bit values (high byte first), then
    // sequencer B as one byte.
    auto* page = dynamic_cast<OrvaneDeviceSettingsV010000*> (getSettingsPage());
    if (page == nullptr)
        return;

    handleMonitorReply (data, size, 0x20, 0x21, 7,
                        [page] (int status, int note) { page->showPlayedNote (status, note); },
                        [page] (const OutputBlock& block)
                        {
                            auto wide = [&block] (size_t at) { return outputVolts ((block[at] << 8) | block[at + 1]); };
                            page->showOutputs (wide (0), wide (2), wide (4), outputVolts (block[6] * 257));
                        });
}

} // namespace Lumenstation
