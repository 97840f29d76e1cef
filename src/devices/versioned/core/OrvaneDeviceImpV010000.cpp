#include "OrvaneDeviceImpV010000.h"
#include "devices/versioned/orvane/OrvaneDeviceSettingsV010000.h"
#include <array>

namespace Lumenstation
{

OrvaneDeviceImpV010000::OrvaneDeviceImpV010000 (AppEnvironment* s)
    : VersionedStandardImp (s, familyInfo())
{
}

const VersionedFrame& OrvaneDeviceImpV010000::frame()
{
    static const VersionedFrame f { descriptor().frame };
    return f;
}

const VersionedFamilyInfo& OrvaneDeviceImpV010000::familyInfo()
{
    const auto& d = descriptor();
    static const VersionedFamilyInfo f { d.modelName, d.className, frame(), nullptr, d.frame.getHeader()[4],
                                     d.commands,
                                     {},
                                     d.blockSize, true, juce::sendNotification, "Device Status", "NoName", 1, 0 };
    return f;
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
    // The status block (0x70) is accepted and changes nothing on the page.
    auto* page = dynamic_cast<OrvaneDeviceSettingsV010000*> (getSettingsPage());
    const auto reply = frame().parse (data, size);
    if (page == nullptr || ! reply || reply.payloadSize < 2)
        return;

    if (reply.command == 0x20)
    {
        page->showPlayedNote (reply.payload[0], reply.payload[1]);
        return;
    }

    if (reply.command != 0x21)
        return;

    // The output report: quantized A, quantized B and sequencer A as 16-bit values (high byte
    // first), sequencer B as one byte. A longer payload is cut to the block; a shorter one is not
    // a report.
    std::array<juce::uint8, 24> block {};
    const int unpacked = reply.unpackPayload (block.data(), (int) block.size());
    if (unpacked < 7)
    {
        juce::Logger::writeToLog ("OrvaneDeviceImpV010000::handleLongReply : output report of "
                                  + juce::String (unpacked) + " bytes ignored");
        return;
    }

    auto wide = [&block] (int at) { return outputVolts ((block[(size_t) at] << 8) | block[(size_t) at + 1]); };
    page->showOutputs (wide (0), wide (2), wide (4), outputVolts (block[6] * 257));
}

} // namespace Lumenstation
