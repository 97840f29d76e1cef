#include "DovrinDeviceImpV010000.h"
#include "devices/versioned/dovrin/DovrinDevSetV010000Panel.h"
#include "devices/versioned/dovrin/DovrinDeviceSettingsV010000.h"

namespace Lumenstation
{

const PanelCatalogue* DovrinDeviceImpV010000::settingsCatalogue()
{
    return &DovrinDevSetV010000Types::DovrinDevSetV010000Panel::getDovrinCatalogue();
}

std::unique_ptr<VersionedSettingsPage> DovrinDeviceImpV010000::createSettingsPage()
{
    return std::make_unique<DovrinDeviceSettingsV010000> (sender, device);
}

float DovrinDeviceImpV010000::outputVolts (int rangeCode, int raw)
{
    const float volts = (float) raw * 8.0f / 65535.0f;

    switch (rangeCode)
    {
        case 2:  return volts / 1.6f;
        case 4:  return volts * 0.25f;
        case 8:  return volts * 0.125f;
        default: return volts;
    }
}

void DovrinDeviceImpV010000::handleLongReply (const juce::uint8* data, int size)
{
    // The status block (0x70) is accepted and changes nothing on the page. The output monitor
    // holds per output a range code and a 16-bit value (high byte first), then the playing step.
    auto* page = dynamic_cast<DovrinDeviceSettingsV010000*> (getSettingsPage());
    if (page == nullptr)
        return;

    handleMonitorReply (data, size, 0x44, 0x41, 10,
                        [page] (int status, int note) { page->showPlayedNote (status, note); },
                        [page] (const OutputBlock& block)
                        {
                            auto volts = [&block] (size_t at) { return outputVolts (block[at], (block[at + 1] << 8) | block[at + 2]); };
                            page->showOutputMonitor (volts (0), volts (3), volts (6), block[9]);
                        });
}

} // namespace Lumenstation
