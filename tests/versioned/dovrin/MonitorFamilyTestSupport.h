#pragma once

#include <gtest/gtest.h>
#include "devices/core/LumenstationComponent.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/VersionedSettingsPage.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/ScriptedDialogLayer.h"
#include "platform/MidiDeviceRestarter.h"
#include "../pages/PageTestSupport.h"

namespace LumenTest
{

/** The real device manager over an emulated hub holding one emulated device, with the registry
    entry of that family taken by the family's device (the others left empty). The manager's timer
    is stopped; the test ticks it. */
template <typename Facade, typename Imp, typename Emulated>
struct FamilyOnTheDeviceManager
{
    struct QuietOwner : Lumenstation::LumenstationComponent::Owner
    {
        void writeToFileLog (const juce::String&) override {}
        void addMidiMonitorRow (const juce::String&, const juce::String&, const juce::String&) override {}
    };

    struct NoRestart : Lumenstation::MidiDeviceRestarter
    {
        bool restartMidiDevices() override { return true; }
    };

    explicit FamilyOnTheDeviceManager (const juce::String& modelName)
        : emulated (hub.add<Emulated>())
    {
        using namespace Lumenstation;
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, [modelName] (AppEnvironment& sender)
        {
            return DeviceRegistry::create (sender, [modelName] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
            {
                if (juce::String (DeviceRegistry::getEntries()[(size_t) index].modelName) == modelName)
                    return std::make_unique<Facade> (std::make_unique<Imp> (&s));
                return nullptr;
            });
        });
        manager->stopTimer();
        device = manager->getRegistryDevice (manager->findRegistryIndex (modelName));
    }

    ~FamilyOnTheDeviceManager()
    {
        emulated.setReportIntervalMs (0);
        manager.reset();
        hub.waitUntilIdle();
    }

    /** Ticks the state machine and lets messages and threads run until the condition holds. */
    bool tickUntil (std::function<bool()> condition, int maxTicks = 60)
    {
        for (int i = 0; i < maxTicks; ++i)
        {
            if (condition())
                return true;
            manager->timerCallback();
            manager->stopTimer();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (120);
            manager->stopTimer();
        }
        return condition();
    }

    /** The family's settings page, made on the first request. */
    template <typename Page>
    Page* pageAs() { return dynamic_cast<Page*> (device->getPage (0)); }

    /** Connects, reads the device's settings and waits until the device is ready again. */
    bool connectAndSync()
    {
        return device != nullptr
            && tickUntil ([this] { return device->isSyncedFromDevice()
                                          && device->getStatus() == Lumenstation::DeviceStatus::DEVICE_READY; });
    }

    /** Overwrites every setting of the sync list on the emulated device, writes the page to it
        and checks that the device then holds what the page shows. */
    void expectWriteRestoresThePage (Lumenstation::VersionedSettingsPage& page)
    {
        const auto& ids = Imp::familyInfo().settingsIds;
        for (auto id : ids)
            emulated.setSetting (id, 99);

        device->startSendToDevice();
        ASSERT_TRUE (tickUntil ([this] { return device->isSentToDevice()
                                                && device->getStatus() == Lumenstation::DeviceStatus::DEVICE_READY; }));
        for (auto id : ids)
            EXPECT_EQ (emulated.getSetting (id), page.getParameterValue (id)) << std::hex << (int) id;
    }

    Lumenstation::ScriptedDialogLayer dialogs;
    QuietOwner owner;
    NoRestart restarter;
    Lumenstation::EmulatedMidiHub hub;
    Emulated& emulated;
    std::unique_ptr<Lumenstation::LumenstationComponent> manager;
    Lumenstation::Device* device = nullptr;
};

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

/** A page of a family with a recording sender and a device that is ready. */
template <typename Page>
struct PageFixture : ::testing::Test
{
    PageFixture() { device.setStatus (Lumenstation::DeviceStatus::DEVICE_READY); }

    template <typename Type = juce::Component>
    Type& child (const juce::String& name)
    {
        auto* c = dynamic_cast<Type*> (page.getPanel().findChild (name));
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    juce::Slider& slider (const juce::String& name) { return child<juce::Slider> (name); }
    juce::ComboBox& combo (const juce::String& name) { return child<juce::ComboBox> (name); }

    pagetest::RecordingSender sender;
    Lumenstation::Device device;
    Page page { &sender, &device };
};

/** What a sender sent: each message's bytes in hex and its description. */
inline std::vector<juce::String> sentMessages (const pagetest::RecordingSender& sender)
{
    std::vector<juce::String> result;
    for (auto& s : sender.sent)
        result.push_back (pagetest::hex (s.bytes) + " " + s.description);
    return result;
}

} // namespace LumenTest
