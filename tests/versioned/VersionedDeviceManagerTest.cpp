/*
 * Drives a Tarvik device through the real device manager and an emulated hub, first from
 * recognition to a synced page, then through a firmware transfer that loses an acknowledgement.
 * Each test builds its own setup, prepares the emulated device and ticks the manager until the
 * awaited state appears.
 */
#include <gtest/gtest.h>
#include "support/FamilyOnTheDeviceManager.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "emulation/versioned/EmulatedTarvik.h"

using namespace Lumenstation;

namespace
{
    /** The real device manager over an emulated hub, with the Tarvik entry of its registry
        taken by the Tarvik device. */
    struct TarvikOnTheDeviceManager : LumenTest::FamilyOnTheDeviceManager<TarvikDevice, TarvikDeviceImpV010000, EmulatedTarvik>
    {
        TarvikOnTheDeviceManager() : FamilyOnTheDeviceManager ("Tarvik") {}
    };
}

TEST (VersionedDeviceManager, TarvikIsRecognisedAskedForItsVersionAndSynced)
{
    TarvikOnTheDeviceManager setup;
    ASSERT_NE (setup.device, nullptr);
    EXPECT_NE (dynamic_cast<TarvikDevice*> (setup.device), nullptr);
    // Set before the first tick, so the sync is what has to carry these values to the page.
    setup.emulated.setSetting (0x22, 74);
    setup.emulated.setSetting (0x10, 7);

    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSyncedFromDevice(); }));
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (setup.device->getImplementationVersion(), 0x10000);
    EXPECT_EQ ((int) setup.device->getParameterValue (0, 0x22), 74);
    EXPECT_EQ ((int) setup.device->getParameterValue (0, 0x10), 7);

    // Restoring the defaults before the sync sent nothing that changed the device.
    EXPECT_EQ (setup.emulated.getSetting (0x22), 74);
    EXPECT_EQ (setup.emulated.getSetting (0x10), 7);
}

TEST (VersionedDeviceManager, AMissingBlockAcknowledgementEndsInCannotUpdateFirmware)
{
    TarvikOnTheDeviceManager setup;
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSyncedFromDevice(); }));

    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-versioned-tests").getChildFile ("manager.bin");
    file.getParentDirectory().createDirectory();
    // 168 bytes are three Tarvik blocks of 56, so a block is still outstanding after the one that
    // fails.
    file.replaceWithData (std::vector<char> (168, 0x11).data(), 168);

    setup.emulated.setBootloaderModeInPlace (true);
    // Counts from zero: block 0 is acknowledged and block 1 is not, which gives the two received
    // blocks checked below.
    setup.emulated.setBlockFault (1, VersionedEmulatedDevice::BlockFault::noAcknowledgement);
    setup.device->startFirmwareUpdate (file);

    auto hasBox = [&]
    {
        for (auto& box : setup.dialogs.getMessageBoxes())
            if (box.title == "Cannot Update Firmware" && box.text == "Device upgrade failed, please try again.")
                return true;
        return false;
    };

    // Waits for the dialog before reading the block count and status, since both change while the
    // transfer runs.
    ASSERT_TRUE (setup.tickUntil (hasBox, 40));
    EXPECT_EQ (setup.emulated.getNumBlocksReceived(), 2);   // the first acknowledged, the second lost
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_READY);
}
