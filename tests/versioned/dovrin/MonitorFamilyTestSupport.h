#pragma once

#include "../support/FamilyOnTheDeviceManager.h"
#include "../pages/PageTestSupport.h"

namespace LumenTest
{

/** A device of a family on its own, without ports: its implementation, a recording sender and its
    page, which has had its defaults restored; the device is ready. Replies are handed over with
    deliver. */
template <typename Facade, typename Imp, typename Page>
struct StandaloneDevice
{
    StandaloneDevice()
    {
        page = dynamic_cast<Page*> (device.getPage (0));
        EXPECT_NE (page, nullptr);
        device.setStatus (Lumenstation::DeviceStatus::DEVICE_READY);
        device.resetToDefaults();
    }

    /** Hands a reply in the family's frame to the device, which passes it on at once. */
    void deliver (int command, const std::vector<uint8_t>& payload)
    {
        const auto& frame = Imp::frame();
        std::vector<juce::uint8> data (frame.getHeader(), frame.getHeader() + frame.getHeaderSize());
        data.push_back ((juce::uint8) command);
        data.insert (data.end(), payload.begin(), payload.end());
        device.addMidiMessage (juce::MidiMessage::createSysExMessage (data.data(), (int) data.size()));
        device.handleUpdateNowIfNeeded();
    }

    /** Saves the device's project into `project`, loads it into another device of the family and
        checks that one saves it back equal; returns what the other device sent for what the load
        changed (after the load had returned). */
    std::vector<pagetest::RecordingSender::Sent> projectRoundTrip (juce::ValueTree& project)
    {
        device.saveState (project, false);

        StandaloneDevice other;
        EXPECT_TRUE (other.device.loadState (project));
        EXPECT_TRUE (other.sender.sent.empty());
        pagetest::pump();
        juce::ValueTree reloaded (project.getType());
        other.device.saveState (reloaded, false);
        EXPECT_TRUE (reloaded.isEquivalentTo (project));
        return other.sender.sent;
    }

    pagetest::RecordingSender sender;
    Facade device { std::make_unique<Imp> (&sender) };
    Page* page = nullptr;
};

using pagetest::PageFixture;

/** What a sender sent: each message's bytes in hex and its description. */
inline std::vector<juce::String> sentMessages (const pagetest::RecordingSender& sender)
{
    std::vector<juce::String> result;
    for (auto& s : sender.sent)
        result.push_back (pagetest::hex (s.bytes) + " " + s.description);
    return result;
}

} // namespace LumenTest
