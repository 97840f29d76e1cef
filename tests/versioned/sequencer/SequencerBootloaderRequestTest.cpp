#include <gtest/gtest.h>
#include "../support/ScriptedFamily.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"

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

    const std::vector<std::pair<int, juce::String>> expected {
        { 0x77, "Request BootLoader Mode" }, { 0x77, "Request BootLoader Mode" },
        { 0x74, "Get BootLoader Status" }, { 0x74, "Get BootLoader Status" }, { 0x74, "Get BootLoader Status" } };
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
