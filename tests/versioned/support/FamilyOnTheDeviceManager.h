#pragma once

#include <gtest/gtest.h>
#include "devices/core/LumenstationComponent.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/VersionedSettingsPage.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/versioned/core/VersionedStandardImp.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/ScriptedDialogLayer.h"
#include "platform/MidiDeviceRestarter.h"
#include "support/DeviceTestSupport.h"

namespace LumenTest
{

/** The real device manager over an emulated hub holding one emulated device, with the registry
    entry of that family taken by the family's device (the others left empty). The manager's timer
    is stopped; the test ticks it. */
template <typename Facade, typename Imp, typename Emulated>
struct FamilyOnTheDeviceManager
{
    /** Writes no log; keeps the MIDI monitor's rows as "direction|description" ("In" rows as
        "In" alone: their text is the message itself). */
    struct QuietOwner : Lumenstation::LumenstationComponent::Owner
    {
        void writeToFileLog (const juce::String&) override {}
        void addMidiMonitorRow (const juce::String& direction, const juce::String&, const juce::String& description) override
        {
            monitorRows.add (direction == "In" ? direction : direction + "|" + description);
        }
        juce::StringArray monitorRows;
    };

    struct NoRestart : Lumenstation::MidiDeviceRestarter
    {
        bool restartMidiDevices() override { return true; }
    };

    /** maxTicksToUse: how many ticks tickUntil gives a condition unless told otherwise. */
    explicit FamilyOnTheDeviceManager (const juce::String& modelName, int maxTicksToUse = 60)
        : emulated (hub.add<Emulated>()), defaultMaxTicks (maxTicksToUse)
    {
        using namespace Lumenstation;
        manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, dialogs, [modelName] (AppEnvironment& sender)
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
        // The device's answers, the polls of its syncs and transfers and the manager's ticks all
        // count on the test's clock from the start, so no outcome depends on how busy the machine is.
        runOnTestClock();
    }

    ~FamilyOnTheDeviceManager()
    {
        emulated.setReportIntervalMs (0);
        manager.reset();
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }

    /** Ticks the state machine and moves the test's clock by the manager's own period after each
        tick, until the condition holds. */
    bool tickUntil (std::function<bool()> condition, int maxTicks = 0)
    {
        return DeviceTest::tickManagerUntil (*manager, condition, maxTicks > 0 ? maxTicks : defaultMaxTicks, clock);
    }

    /** From now on the device's delays, the polls of its tasks and the ticks count on the test's
        clock (TestClock); the constructor calls it, and a setup that puts another device in place
        calls it again. A device that makes another implementation later goes back to the
        program's runner. */
    void runOnTestClock()
    {
        clock.start();
        if (auto* facade = dynamic_cast<Lumenstation::VersionedDevice*> (device))
            if (auto* standard = dynamic_cast<Lumenstation::VersionedStandardImp*> (facade->getImplementation()))
                standard->setTaskRunner (clock.tasks);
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
    LumenTest::TestClock clock { hub };
    Emulated& emulated;
    std::unique_ptr<Lumenstation::LumenstationComponent> manager;
    Lumenstation::Device* device = nullptr;
    int defaultMaxTicks;
};

} // namespace LumenTest
