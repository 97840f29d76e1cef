#include "DovrinDeviceImpV010000.h"
#include "VersionedIdLists.h"
#include "devices/versioned/pages/SettingsModel.h"
#include "devices/versioned/dovrin/DovrinDeviceSettingsV010000.h"
#include <array>

namespace Lumenstation
{

DovrinDeviceImpV010000::DovrinDeviceImpV010000 (AppEnvironment* s)
    : VersionedStandardImp (s, familyInfo())
{
}

const VersionedFrame& DovrinDeviceImpV010000::frame()
{
    static const VersionedFrame f { { 0x00, 0x20, 0x32, 0x7f, 0x48 } };
    return f;
}

const VersionedFamilyInfo& DovrinDeviceImpV010000::familyInfo()
{
    using namespace VersionedIdLists;
    static const VersionedFamilyInfo f { "Dovrin", "DovrinDeviceImpV010000", frame(), nullptr, 0x48,
                                     SettingsModel::syncOrderOf (DovrinDevSetV010000Types::DovrinDevSetV010000Panel::getDovrinCatalogue()),
                                     {},
                                     112, true, juce::sendNotification, "Device Status", "NoName", 1, 0,
                                     &DovrinDevSetV010000Types::DovrinDevSetV010000Panel::getDovrinCatalogue() };
    return f;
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
    // size is at least 8: header, command and two bytes. The status block (0x70) is accepted and
    // changes nothing on the page.
    auto* page = dynamic_cast<DovrinDeviceSettingsV010000*> (getSettingsPage());
    if (page == nullptr)
        return;

    const int command = data[5];

    if (command == 0x44)
    {
        page->showPlayedNote (data[6], data[7]);
        return;
    }

    if (command != 0x41)
        return;

    // The output monitor: per output a range code and a 16-bit value (high byte first), then the
    // playing step. A longer payload is cut to the block; a shorter one is not a report.
    std::array<juce::uint8, 24> block {};
    const int unpacked = unpack7Bit (data + 6, size - 6, block.data(), (int) block.size());
    if (unpacked < 10)
    {
        juce::Logger::writeToLog ("DovrinDeviceImpV010000::handleLongReply : output report of "
                                  + juce::String (unpacked) + " bytes ignored");
        return;
    }

    auto volts = [&block] (int at) { return outputVolts (block[(size_t) at], (block[(size_t) at + 1] << 8) | block[(size_t) at + 2]); };
    page->showOutputMonitor (volts (0), volts (3), volts (6), block[9]);
}

} // namespace Lumenstation
