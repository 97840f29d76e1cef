/*
 * Drives the manager's status handling tick by tick. A typical test puts a scripted device in a
 * status, ticks the manager, and checks the status that follows along with the page calls, message
 * boxes, log lines, restarter calls and connected devices it caused. A status set on the device
 * takes effect only at the next tick, and some outcomes also depend on the status seen at the tick
 * before, so the order of setStatus and tick matters. Waiting times are counted in ticks, which is
 * why the tests pin exact numbers.
 */
#include "DeviceManagerFixture.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
using StatusMachine = DeviceManagerFixture;
}

// The first request goes out in the tick that selects the device. Without an answer it is repeated
// every 6 ticks, at 6, 12, 18 and 24, which makes five in all. Two ticks after the last one, at
// 26, the restarter is called and the device is dropped.
TEST_F (StatusMachine, silentDeviceGetsFiveRequestsThenRestartAndDrop)
{
    addPreset ("HalvoProductInfo");
    tick();   // connects, selects, DEVICE_SETUP: the first request
    auto& halvo = *scripted[5];
    ASSERT_EQ (halvo.count ("requestProductInfo"), 1);

    std::vector<int> requestTicks;
    for (int t = 1; t <= 26; ++t)
    {
        // The count before and after the tick tells in which tick a request was sent, not just how
        // many there were.
        const int before = halvo.count ("requestProductInfo");
        tick();
        if (halvo.count ("requestProductInfo") > before)
            requestTicks.push_back (t);
        // Tick 26 is left out because the restart is expected in it; the total is checked after
        // the loop.
        if (t < 26)
        {
            EXPECT_EQ (restarter.calls, 0) << t;
        }
    }

    EXPECT_EQ (requestTicks, (std::vector<int> { 6, 12, 18, 24 }));
    EXPECT_EQ (restarter.calls, 1);
    EXPECT_TRUE (manager->getConnectedDevices().isEmpty());
    // Dropping the device puts it back to its initial status, so that the next connection runs the
    // whole setup again.
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::DEVICE_INIT);

    // The next scan connects it again and sets it up anew.
    tick();
    EXPECT_EQ (manager->getConnectedDevices().size(), 1);
    // Five requests from the first connection and one from the new setup.
    EXPECT_EQ (halvo.count ("requestProductInfo"), 6);
}

// One tick in another status throws away the 20 ticks waited so far. The next 25 bring no restart,
// although 20 + 25 is far beyond the limit of 26, and the 26th does.
TEST_F (StatusMachine, leavingWaitForOneTickRestartsTheCount)
{
    auto& halvo = selectHalvo();
    tick (20);
    halvo.setStatus (DeviceStatus::DEVICE_BUSY);
    tick();
    halvo.setStatus (DeviceStatus::WAITING_FIRMWARE_VERSION);
    tick (25);
    EXPECT_EQ (restarter.calls, 0);
    tick();
    EXPECT_EQ (restarter.calls, 1);
}

TEST_F (StatusMachine, endOfTransferStatusesShowTheirBoxes)
{
    struct Case
    {
        int status;
        bool box;
        DialogLayer::Icon icon;
        const char* title;
        const char* text;
        int statusAfter;
        const char* pageCall;
    };
    // Only a finished update leads to DEVICE_SETUP, where the device is asked for its product info
    // again; the other three return to DEVICE_READY. The page stays disabled after a finished
    // update and in bootloader mode, and is enabled again after a failed or cancelled one. Rows
    // without a box leave the box fields unused.
    const Case cases[] {
        { DeviceStatus::FIRMWARE_UPDATE_DONE, true, DialogLayer::Icon::info, "Device Update Result", "Your Device is Up to date",
          DeviceStatus::DEVICE_SETUP, "setPageEnabled false" },
        { DeviceStatus::FIRMWARE_UPDATE_FAILED, true, DialogLayer::Icon::warning, "Cannot Update Firmware",
          "Device upgrade failed, please try again.", DeviceStatus::DEVICE_READY, "setPageEnabled true" },
        { DeviceStatus::OPERATION_CANCELLED, false, {}, "", "", DeviceStatus::DEVICE_READY, "setPageEnabled true" },
        { DeviceStatus::DEVICE_IN_BOOTLOADER_MODE, false, {}, "", "", DeviceStatus::DEVICE_READY, "setPageEnabled false" },
    };

    auto& halvo = selectHalvo();
    for (auto& c : cases)
    {
        SCOPED_TRACE (DeviceStatus::getName (c.status));
        // One device and one dialog layer serve all the rows, so both records are emptied before
        // each; the checks below compare the complete lists.
        dialogs.clear();
        halvo.calls.clear();
        halvo.setStatus (c.status);
        tick();

        EXPECT_EQ (halvo.getStatus(), c.statusAfter);
        EXPECT_EQ (halvo.calls, juce::StringArray (c.pageCall));
        const auto boxes = dialogs.getMessageBoxes();
        // Fatal, because boxes[0] is read next.
        ASSERT_EQ (boxes.size(), c.box ? 1u : 0u);
        if (c.box)
        {
            EXPECT_EQ (boxes[0].icon, c.icon);
            EXPECT_EQ (boxes[0].title, c.title);
            EXPECT_EQ (boxes[0].text, c.text);
            EXPECT_EQ (boxes[0].button, "OK");
        }
    }
}

TEST_F (StatusMachine, boxesGoToTheDialogLayerTheManagerWasGiven)
{
    auto& halvo = selectHalvo();
    ScriptedDialogLayer installedLater;   // now the program-wide layer; the manager keeps its own
    halvo.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    tick();

    EXPECT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_TRUE (installedLater.getMessageBoxes().empty());
}

// The status of the tick before decides how a lost device is treated. After DEVICE_BUSY the loss
// is announced with a box and no upgrade is marked for resuming; the next test shows the silent
// case. The first tick is needed so that the manager has seen DEVICE_BUSY before the status
// changes.
TEST_F (StatusMachine, notRespondingDropsAndReconnectsTheDevice)
{
    auto& halvo = selectHalvo (DeviceStatus::DEVICE_BUSY);
    tick();   // lastStatus 4
    halvo.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
    tick();

    auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].icon, DialogLayer::Icon::warning);
    EXPECT_EQ (boxes[0].title, "Midi port closed");
    EXPECT_EQ (boxes[0].text, "Trying reconnection...");
    EXPECT_TRUE (manager->getConnectedDevices().isEmpty());
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::DEVICE_INIT);
    EXPECT_EQ (halvo.count ("startSyncFromDevice"), 0);

    // The ports are still there: the next tick connects, opens and sets it up again.
    tick();
    ASSERT_NE (manager->getCurrentDevice(), nullptr);
    auto& record = *manager->getCurrentDevice();
    ASSERT_EQ (record.inputs.size(), 1);
    // The opened devices are checked too, since a record could list its ports without having them
    // open.
    EXPECT_NE (record.inputs[0]->inDevice, nullptr);
    EXPECT_NE (record.outputs[0]->outDevice, nullptr);
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::WAITING_FIRMWARE_VERSION);
    EXPECT_FALSE (manager->isUpdateResumedOnReconnect());
}

// Follows an upgrade through a lost connection: six ticks without an answer end in
// DEVICE_NOT_RESPONDING, the next drops the device without a box and remembers the upgrade, and
// the one after connects it again. The upgrade is requested once the device has reported its
// version and is in bootloader mode.
TEST_F (StatusMachine, lostDuringBootloaderRequestResumesTheUpgradeSilently)
{
    juce::StringArray upgrades;
    manager->onUpdateFirmwareFromService = [&] (const juce::String& model, const juce::String& product, const juce::String& version)
    {
        upgrades.add (model + "|" + product + "|" + version);
    };

    auto& halvo = selectHalvo (DeviceStatus::BOOTLOADER_STATUS_REQUESTED);
    tick (6);   // no answer: status 17 with lastStatus 7
    ASSERT_EQ (halvo.getStatus(), DeviceStatus::DEVICE_NOT_RESPONDING);
    tick();
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
    EXPECT_TRUE (manager->isUpdateResumedOnReconnect());

    // Back in bootloader mode and identified: the bootloader page covers the content
    // and the interrupted upgrade is asked for again.
    tick();
    // The version holds one byte for each part, so 0x010400 appears as 1.4.0 in the upgrade
    // request below.
    manager->setDeviceFirmwareVersion (0x000102, 0x010400);
    halvo.setBootloaderState (1);
    tick();
    EXPECT_TRUE (manager->isBootloaderPageShown());
    EXPECT_TRUE (manager->getBootloaderPage().isVisible());
    EXPECT_EQ (manager->getBootloaderPage().getBounds(), manager->getContentArea());
    EXPECT_FALSE (manager->getSidePanel().getPageButton (0)->isEnabled());
    // The mark is used up by the request, so that a later tick does not ask for the same upgrade
    // again.
    EXPECT_FALSE (manager->isUpdateResumedOnReconnect());
    EXPECT_EQ (upgrades, juce::StringArray ("HALVO|Product HALVO|1.4.0"));

    // Application mode again: the page goes and the buttons come back.
    halvo.setBootloaderState (2);
    manager->selectDevice ("HALVO");
    tick();
    manager->setDeviceFirmwareVersion (0x000102, 0x010400);
    tick();
    EXPECT_FALSE (manager->isBootloaderPageShown());
    EXPECT_FALSE (manager->getBootloaderPage().isVisible());
}

// The side panel's flag is consumed by the tick that handles it. In the ready status that tick
// shows the upgrade button; after BOOTLOADER_MODE_CONFIRMED it marks the device as being in
// bootloader mode, returns it to DEVICE_READY and asks for the upgrade directly.
TEST_F (StatusMachine, readyOffersANewFirmwareAndBootloaderConfirmationStartsTheUpgrade)
{
    juce::StringArray upgrades;
    manager->onUpdateFirmwareFromService = [&] (const juce::String& model, const juce::String&, const juce::String&)
    {
        upgrades.add (model);
    };

    auto& halvo = selectHalvo();
    manager->setDeviceFirmwareVersion (1, 0x010400);
    tick();
    // A known version alone offers nothing; the button waits for the flag.
    EXPECT_FALSE (manager->getSidePanel().upgradeButton.isVisible());

    manager->getSidePanel().newFirmwareAvailable = true;
    halvo.calls.clear();
    tick();
    EXPECT_TRUE (manager->getSidePanel().upgradeButton.isVisible());
    EXPECT_FALSE (manager->getSidePanel().newFirmwareAvailable.load());
    EXPECT_EQ (halvo.calls, juce::StringArray ("setPageEnabled true"));

    manager->getSidePanel().newFirmwareAvailable = true;
    halvo.setStatus (DeviceStatus::BOOTLOADER_MODE_CONFIRMED);
    tick();
    EXPECT_FALSE (manager->getSidePanel().newFirmwareAvailable.load());
    EXPECT_EQ (halvo.getBootloaderState(), 1);
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (upgrades, juce::StringArray ("HALVO"));
}

TEST_F (StatusMachine, downloadCompletionStartsTheUpdateOnlyWithAFile)
{
    auto& halvo = selectHalvo (DeviceStatus::DEVICE_READY);
    const juce::TemporaryFile firmware (".bin");
    // The file has to exist on disk, because a path to a missing file is one of the refused cases.
    ASSERT_TRUE (firmware.getFile().replaceWithText ("image"));

    struct Case { int ok; juce::String path; bool starts; };
    // An update starts only when the download succeeded and the path is a full path to an existing
    // file. Each of the other rows breaks one of these conditions: an empty path, a relative one,
    // a missing file, and a failed download with a good file.
    const Case cases[] {
        { 1, firmware.getFile().getFullPathName(), true },
        { 1, "", false },
        { 1, "relative/name.bin", false },
        { 1, firmware.getFile().getSiblingFile ("missing.bin").getFullPathName(), false },
        { 0, firmware.getFile().getFullPathName(), false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        halvo.calls.clear();
        // Disabled first, so that the check below shows the button being enabled again when no
        // update starts and left alone when one does.
        manager->getSidePanel().setUpgradeEnabled (false);
        manager->firmwareDownloadFinished (c.ok, c.path);
        EXPECT_EQ (halvo.calls.size(), c.starts ? 1 : 0);
        EXPECT_EQ (manager->getSidePanel().upgradeButton.isEnabled(), ! c.starts);
    }
}

TEST_F (StatusMachine, statusLogLines)
{
    struct Case { int status; const char* line; };
    const Case cases[] {
        { DeviceStatus::DEVICE_INIT, "Lumenstation::DeviceStatus::DEVICE_INIT" },
        { DeviceStatus::DEVICE_SETUP, "Lumenstation::DeviceStatus::DEVICE_SETUP" },
        { DeviceStatus::WAITING_FIRMWARE_VERSION, "Lumenstation::DeviceStatus::WAITING_FIRMWARE_VERSION" },
        { DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED, "Lumenstation::DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED" },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, "Lumenstation::DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE" },
    };

    auto& halvo = selectHalvo();
    for (auto& c : cases)
    {
        // The second round shows that the line is logged for each tick in the status, not only
        // when the status changes. The status is set again each time because a tick can move the
        // device on, as it does from DEVICE_SETUP.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            logger.clear();
            halvo.setStatus (c.status);
            tick();
            EXPECT_EQ (logger.getLines(), juce::StringArray (c.line));
        }
    }

    // Other statuses and values outside 0 to 17 log nothing.
    for (int status : { (int) DeviceStatus::DEVICE_BUSY, 18, -1 })
    {
        logger.clear();
        halvo.setStatus (status);
        tick();
        EXPECT_TRUE (logger.getLines().isEmpty()) << status;
    }
}
