#include "OrvaneDeviceImpV010000.h"
#include "VersionedIdLists.h"
#include "devices/versioned/pages/SettingsModel.h"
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
    static const VersionedFrame f { { 0x00, 0x20, 0x32, 0x7f, 0x47 } };
    return f;
}

const VersionedFamilyInfo& OrvaneDeviceImpV010000::familyInfo()
{
    using namespace VersionedIdLists;
    static const VersionedFamilyInfo f { "Orvane", "OrvaneDeviceImpV010000", frame(), nullptr, 0x47,
                                     SettingsModel::syncOrderOf (OrvaneDevSetV010000Types::OrvaneDevSetV010000Panel::getOrvaneCatalogue()),
                                     {},
                                     56, true, juce::sendNotification, "Device Status", "NoName", 1, 0,
                                     &OrvaneDevSetV010000Types::OrvaneDevSetV010000Panel::getOrvaneCatalogue() };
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
    // size is at least 8: header, command and two bytes. The status block (0x70) is accepted and
    // changes nothing on the page.
    auto* page = dynamic_cast<OrvaneDeviceSettingsV010000*> (getSettingsPage());
    if (page == nullptr)
        return;

    const int command = data[5];

    if (command == 0x20)
    {
        page->showPlayedNote (data[6], data[7]);
        return;
    }

    if (command != 0x21)
        return;

    // The output report: quantized A, quantized B and sequencer A as 16-bit values (high byte
    // first), sequencer B as one byte. A longer payload is cut to the block; a shorter one is not
    // a report.
    std::array<juce::uint8, 24> block {};
    const int unpacked = unpack7Bit (data + 6, size - 6, block.data(), (int) block.size());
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
