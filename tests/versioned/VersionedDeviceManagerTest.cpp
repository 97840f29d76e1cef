#include <gtest/gtest.h>
#include "support/VersionedTestSupport.h"
#include "devices/core/LumenstationComponent.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "emulation/EmulatedMidiHub.h"
#include "emulation/versioned/EmulatedTarvik.h"
#include "platform/ScriptedDialogLayer.h"
#include "platform/MidiDeviceRestarter.h"

using namespace Lumenstation;

namespace
{
    struct QuietOwner : LumenstationComponent::Owner
    {
        void writeToFileLog (const juce::String&) override {}
        void addMidiMonitorRow (const juce::String&, const juce::String&, const juce::String&) override {}
    };

    struct NoRestart : MidiDeviceRestarter
    {
        bool restartMidiDevices() override { return true; }
    };

    /** The real device manager over an emulated hub, with the Tarvik entry of its registry
        taken by the Tarvik device. Its timer is stopped; the test ticks it. */
    struct TarvikOnTheDeviceManager
    {
        TarvikOnTheDeviceManager()
            : emulated (hub.add<EmulatedTarvik>())
        {
            manager = std::make_unique<LumenstationComponent> (&owner, hub, restarter, [] (AppEnvironment& sender)
            {
                return DeviceRegistry::create (sender, [] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
                {
                    if (juce::String (DeviceRegistry::getEntries()[(size_t) index].modelName) == "Tarvik")
                        return std::make_unique<TarvikDevice> (std::make_unique<TarvikDeviceImpV010000> (&s));
                    return nullptr;
                });
            });
            manager->stopTimer();
            tarvik = manager->getRegistryDevice (manager->findRegistryIndex ("Tarvik"));
        }

        ~TarvikOnTheDeviceManager()
        {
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

        ScriptedDialogLayer dialogs;
        QuietOwner owner;
        NoRestart restarter;
        EmulatedMidiHub hub;
        EmulatedTarvik& emulated;
        std::unique_ptr<LumenstationComponent> manager;
        Device* tarvik = nullptr;
    };
}

TEST (VersionedDeviceManager, TarvikIsRecognisedAskedForItsVersionAndSynced)
{
    TarvikOnTheDeviceManager setup;
    ASSERT_NE (setup.tarvik, nullptr);
    EXPECT_NE (dynamic_cast<TarvikDevice*> (setup.tarvik), nullptr);
    setup.emulated.setSetting (0x22, 74);
    setup.emulated.setSetting (0x10, 7);

    ASSERT_TRUE (setup.tickUntil ([&] { return setup.tarvik->isSyncedFromDevice(); }));
    EXPECT_EQ (setup.tarvik->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (setup.tarvik->getImplementationVersion(), 0x10000);
    EXPECT_EQ ((int) setup.tarvik->getParameterValue (0, 0x22), 74);
    EXPECT_EQ ((int) setup.tarvik->getParameterValue (0, 0x10), 7);

    // Restoring the defaults before the sync sent nothing that changed the device.
    EXPECT_EQ (setup.emulated.getSetting (0x22), 74);
    EXPECT_EQ (setup.emulated.getSetting (0x10), 7);
}

TEST (VersionedDeviceManager, AMissingBlockAcknowledgementEndsInCannotUpdateFirmware)
{
    TarvikOnTheDeviceManager setup;
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.tarvik->isSyncedFromDevice(); }));

    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-versioned-tests").getChildFile ("manager.bin");
    file.getParentDirectory().createDirectory();
    file.replaceWithData (std::vector<char> (168, 0x11).data(), 168);

    setup.emulated.setBootloaderModeInPlace (true);
    setup.emulated.setBlockFault (1, VersionedEmulatedDevice::BlockFault::noAcknowledgement);
    setup.tarvik->startFirmwareUpdate (file);

    auto hasBox = [&]
    {
        for (auto& box : setup.dialogs.getMessageBoxes())
            if (box.title == "Cannot Update Firmware" && box.text == "Device upgrade failed, please try again.")
                return true;
        return false;
    };

    ASSERT_TRUE (setup.tickUntil (hasBox, 40));
    EXPECT_EQ (setup.emulated.getNumBlocksReceived(), 2);   // the first acknowledged, the second lost
    EXPECT_EQ (setup.tarvik->getStatus(), DeviceStatus::DEVICE_READY);
}
