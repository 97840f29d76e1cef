#include <gtest/gtest.h>
#include "../support/ScriptedFamily.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "emulation/versioned/EmulatedSequencer.h"
#include "../support/FamilyOnTheDeviceManager.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    /** Polls the running bootloader request n times; returns the (command, description) sent. */
    template <typename Family>
    std::vector<std::pair<int, juce::String>> pollRequest (Family& family, int n)
    {
        auto* task = family.imp->getBootloaderRequest();
        for (int i = 0; i < n && task != nullptr && task->getStepper().poll(); ++i) {}
        std::vector<std::pair<int, juce::String>> sent;
        for (auto& s : family.env.sent)
            sent.push_back ({ dataOf (s.message)[7], s.description });
        return sent;
    }
}

TEST (SequencerBootloaderRequest, HalvoAsksTwiceThenForItsModeThreeTimesAndEnds)
{
    ScriptedFamily<HalvoDevice, HalvoDeviceImpV010400> family;
    ManualTaskRunner runner;
    family.imp->setTaskRunner (runner);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("halvo-update.bin");

    family.device->startFirmwareUpdate (file);
    EXPECT_EQ (halvoFirmwarePath, file.getFullPathName());   // waits for the bootloader-mode device

    std::vector<std::pair<int, juce::String>> expected { { 0x77, "Request BootLoader Mode" }, { 0x77, "Request BootLoader Mode" } };
    EXPECT_EQ (pollRequest (family, 5), expected);   // nothing more while the bootloader is asked for

    // Once the status has left FIRMWARE_BOOLOADER_REQUESTED: three mode questions.
    family.device->setStatus (DeviceStatus::DEVICE_READY);
    for (int i = 0; i < 3; ++i)
        expected.push_back ({ 0x74, "Get BootLoader Status" });
    EXPECT_EQ (pollRequest (family, 100), expected);
    EXPECT_FALSE (family.imp->getBootloaderRequest()->getStepper().poll());   // ended by itself
    halvoFirmwarePath.clear();
}

TEST (SequencerBootloaderRequest, MerrowRepeatsUntilTheDeviceIsLost)
{
    ScriptedFamily<MerrowDevice, MerrowDeviceImpV010800> family;
    ManualTaskRunner runner;
    family.imp->setTaskRunner (runner);
    family.device->setStatus (DeviceStatus::DEVICE_READY);
    family.device->startFirmwareUpdate (juce::File ("/tmp/merrow-update.bin"));
    EXPECT_EQ (merrowFirmwarePath, "/tmp/merrow-update.bin");

    // Polls 0, 5 and 10 send.
    const auto sent = pollRequest (family, 11);
    ASSERT_EQ (sent.size(), 3u);
    for (auto& s : sent)
        EXPECT_EQ (s, (std::pair<int, juce::String> { 0x77, "Request MERROW  BootLoader Mode" }));

    // The device restarted as its bootloader-mode device: the application device is lost, and
    // nothing more goes out, so no request lands between the firmware blocks.
    family.device->setStatus (DeviceStatus::DEVICE_INIT);
    EXPECT_FALSE (family.imp->getBootloaderRequest()->getStepper().poll());
    EXPECT_EQ (pollRequest (family, 20).size(), 3u);

    // The device manager's stops on a lost device end the task as well.
    family.device->stopBootloaderRequest();
    family.device->stopFirmwareUpdate();
    EXPECT_EQ (family.imp->getBootloaderRequest(), nullptr);
    merrowFirmwarePath.clear();
}

//==============================================================================
namespace
{
    /** A connected and read emulated Halvo on the real device manager, whose tasks from now on are
        polled by hand. */
    struct HalvoOnTheManager
    {
        HalvoOnTheManager()
        {
            EmulatedSequenceModel empty;   // a short read: no steps to ask for
            for (int seq = 0; seq < 8; ++seq)
                empty.setLength (seq, 0);
            setup.emulated.setSequences (empty);
            EXPECT_TRUE (setup.connectAndSync());
            imp().setTaskRunner (runner);
            setup.emulated.clearMessageLog();
            setup.owner.monitorRows.clear();
        }

        VersionedSequencerImp& imp()
        {
            return dynamic_cast<VersionedSequencerImp&> (*dynamic_cast<VersionedDevice&> (*setup.device).getImplementation());
        }

        /** Polls the request n times, handing the device's answers over after each poll. */
        void poll (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                runner.pollAll();
                EXPECT_TRUE (LumenTest::settle (setup.hub));
            }
        }

        int requestsReceived() const
        {
            int n = 0;
            for (auto& m : setup.emulated.getReceivedMessages())
                n += dataOf (m).size() == 8 && dataOf (m)[7] == 0x77 ? 1 : 0;
            return n;
        }

        ManualTaskRunner runner;   // outlives the implementation that runs its tasks on it
        FamilyOnTheDeviceManager<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo> setup { "HALVO", 400 };
    };
}

TEST (SequencerBootloaderRequest, TheHalvoRequestWaitsUntilTheBootloaderIsAskedFor)
{
    HalvoOnTheManager halvo;
    ASSERT_EQ (halvo.setup.device->getStatus(), DeviceStatus::DEVICE_READY);

    // Started while the device is ready, the request sends nothing ...
    halvo.setup.device->requestBootloaderMode();
    halvo.poll (10);
    EXPECT_EQ (halvo.requestsReceived(), 0);
    EXPECT_TRUE (halvo.setup.owner.monitorRows.isEmpty());
    EXPECT_FALSE (halvo.setup.emulated.isInBootloader());

    // ... until the status says the bootloader is asked for: then both requests go at once.
    halvo.setup.device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    halvo.poll (1);
    EXPECT_EQ (halvo.setup.owner.monitorRows, juce::StringArray ({ "Out|Request BootLoader Mode", "Out|Request BootLoader Mode" }));
    EXPECT_TRUE (halvo.setup.emulated.isInBootloader());
}

TEST (SequencerBootloaderRequest, AHalvoFirmwareUpgradeAsksForTheBootloaderAndRequestsIt)
{
    HalvoOnTheManager halvo;
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("halvo-upgrade.bin");

    halvo.setup.device->startFirmwareUpdate (file);
    EXPECT_EQ (halvo.setup.device->getStatus(), DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);

    halvo.poll (1);
    EXPECT_EQ (halvo.setup.owner.monitorRows, juce::StringArray ({ "Out|Request BootLoader Mode", "Out|Request BootLoader Mode" }));
    EXPECT_TRUE (halvo.setup.emulated.isInBootloader());
    halvoFirmwarePath.clear();
}
