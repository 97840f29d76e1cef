#include "DovrinDeviceImpV010000.h"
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
    static const VersionedFrame f { descriptor().frame };
    return f;
}

const VersionedFamilyInfo& DovrinDeviceImpV010000::familyInfo()
{
    const auto& d = descriptor();
    static const VersionedFamilyInfo f { d.modelName, d.className, frame(), nullptr, d.frame.getHeader()[4],
                                     d.commands,
                                     {},
                                     d.blockSize, true, juce::sendNotification, "Device Status", "NoName", 1, 0 };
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
    // The status block (0x70) is accepted and changes nothing on the page.
    auto* page = dynamic_cast<DovrinDeviceSettingsV010000*> (getSettingsPage());
    const auto reply = frame().parse (data, size);
    if (page == nullptr || ! reply || reply.payloadSize < 2)
        return;

    if (reply.command == 0x44)
    {
        page->showPlayedNote (reply.payload[0], reply.payload[1]);
        return;
    }

    if (reply.command != 0x41)
        return;

    // The output monitor: per output a range code and a 16-bit value (high byte first), then the
    // playing step. A longer payload is cut to the block; a shorter one is not a report.
    std::array<juce::uint8, 24> block {};
    const int unpacked = reply.unpackPayload (block.data(), (int) block.size());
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
