/*
 * Checks the transfer of settings between program and device: reading and writing the 35 blocks,
 * and what resends, cancelling, unplugging and firmware versions do to it. One group of tests runs
 * over the device manager and moves time on with tickUntil. The other uses DirectFennick, where
 * the test itself polls the running sync through runner and can feed in messages with receive.
 * Values travel between the emulated blocks and the parameter state, while the device status and
 * the log of sent descriptions show how a transfer went.
 */
#include "FennickTestSupport.h"
#include "devices/fennick/FennickProtocol.h"

using namespace Lumenstation;
using namespace FennickTest;

namespace
{
    /** The "Get "/"Set " descriptions of a sync, in order. */
    juce::StringArray syncDescriptions (const juce::StringArray& all, const juce::String& prefix)
    {
        // Keeps the order and drops other prefixes, so resends and version requests do not disturb
        // a comparison.
        juce::StringArray d;
        for (auto& s : all)
            if (s.startsWith (prefix))
                d.add (s);
        return d;
    }

    // Builds the 35 descriptions in sending order, each made of the prefix and the key of the
    // block's first parameter. The numbers are those first parameters, so a block ends just before
    // the next entry: block 3 covers 13 to 24. The position in the list is also the index that
    // setBlockValues and getBlockValues take; 39 stands at position 11, so block 11 starts there.
    juce::StringArray expectedBlockNames (const juce::String& prefix)
    {
        juce::StringArray names;
        for (int p : { 0, 5, 10, 13, 25, 26, 27, 29, 31, 34, 35, 39, 46, 47, 48, 49, 57, 69, 73, 77, 81, 85, 89, 93, 94,
                       95, 103, 111, 119, 127, 135, 143, 151, 159, 167 })
            names.add (prefix + Fennick::parameterTable()[p].key);
        return names;
    }
}

TEST (FennickOnTheDeviceManager, ConnectsReportsItsVersionAndReadsEveryBlock)
{
    FennickOnManager setup;
    ASSERT_NE (setup.device, nullptr);
    // Seven values for parameters 39 to 45, so 100 arrives at 39 and 40 at 45.
    setup.emulated.setBlockValues (11, { 100, 90, 80, 70, 60, 50, 40 });   // volumes
    // Block 27 starts at 111, which puts the last value, 8, at 118.
    setup.emulated.setBlockValues (27, { 1, 2, 3, 4, 5, 6, 7, 8 });        // bank A knob channels
    setup.emulated.setBlockValues (7, { 2, 1, 33 });                       // brightness, transpose, filler

    ASSERT_TRUE (setup.connectAndSync());
    EXPECT_EQ (setup.imp().getFirmwareVersion(), 0x010000);

    auto& state = setup.imp().getState();
    EXPECT_EQ (state.getValue (39), 100);
    EXPECT_EQ (state.getValue (45), 40);
    EXPECT_EQ (state.getValue (111), 1);
    EXPECT_EQ (state.getValue (118), 8);
    EXPECT_EQ (state.getValue (29), 2);
    EXPECT_EQ (state.getValue (30), 1);
    // The filler is kept as received, though settings files leave this parameter out.
    EXPECT_EQ (state.getValue (Fennick::reserveParameter), 33);

    const auto out = setup.owner.out;
    EXPECT_EQ (out[0], "Product Info Request");
    EXPECT_EQ (syncDescriptions (out, "Get "), expectedBlockNames ("Get "));
    // No resend, so each block was answered at its first request.
    EXPECT_FALSE (out.contains ("Resend Settings Request"));

    // A product-info answer outside the version wait changes nothing: same version, same page, no read.
    auto* page = setup.device->getPage (0);
    // Ends in 00 01 00 01, not in the 00 01 00 00 that is read as 65536 in the last test, so a
    // version taken from it would show.
    const std::vector<juce::uint8> answer { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x09, 0x00, 0x01, 0x00, 0x01 };
    setup.emulated.sendToProgram (juce::MidiMessage::createSysExMessage (answer.data(), (int) answer.size()));
    // The condition is never true; the call just runs to its limit so that the answer can arrive.
    setup.tickUntil ([] { return false; }, 3);
    EXPECT_EQ (setup.imp().getFirmwareVersion(), 0x010000);
    EXPECT_EQ (setup.device->getPage (0), page);
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_READY);
    // Still the 35 requests of the first read.
    EXPECT_EQ (syncDescriptions (setup.owner.out, "Get ").size(), 35);
}

TEST (FennickOnTheDeviceManager, WriteSendsEveryBlockInOrderAndTheDeviceHoldsTheValues)
{
    FennickOnManager setup;
    ASSERT_TRUE (setup.connectAndSync());

    auto& state = setup.imp().getState();
    // The three changes fall in different blocks: 23 is index 10 of block 3 (23 - 13), 57 opens
    // block 16, and 174 is index 7 of block 34 (174 - 167).
    state.setValue (23, 99);
    state.setValue (57, 1);
    state.setValue (174, 77);
    // Drops the log of the connection and the first read.
    setup.owner.out.clear();

    setup.device->startSendToDevice();
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->isSentToDevice() && setup.device->getStatus() == DeviceStatus::DEVICE_READY; }));
    // The emulated blocks are looked at only once the hub is done as well.
    ASSERT_TRUE (LumenTest::hubDone (setup.hub));

    EXPECT_EQ (syncDescriptions (setup.owner.out, "Set "), expectedBlockNames ("Set "));
    EXPECT_EQ (setup.emulated.getBlockValues (3)[10], 99);
    EXPECT_EQ (setup.emulated.getBlockValues (16)[0], 1);
    EXPECT_EQ (setup.emulated.getBlockValues (34)[7], 77);
}

// A device that comes back with the firmware it had keeps both pages; one that reports another
// firmware gets new ones: neither the settings page nor the sequencer page of the old firmware
// survives.
TEST (FennickOnTheDeviceManager, AnotherFirmwareVersionDropsBothPages)
{
    FennickOnManager setup;
    ASSERT_TRUE (setup.connectAndSync());
    // A SafePointer turns null when its component is deleted, so the checks below can tell that
    // the old pages are gone without touching freed memory.
    juce::Component::SafePointer<juce::Component> settings (setup.device->getPage (0)), sequencer (setup.device->getPage (1));
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (sequencer, nullptr);

    auto reconnect = [&setup] (int firmware)
    {
        setup.emulated.unplug();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this lambda
        // returns a bool.
        EXPECT_TRUE (setup.tickUntil ([&] { return setup.device->getStatus() == DeviceStatus::DEVICE_INIT; }));
        // Changed while the device is unplugged, so the next connection is the first to report it.
        setup.emulated.setFirmwareVersion (firmware);
        setup.emulated.replug();
        // Clears the mark left by the earlier read, which would otherwise still say "synced"
        // before the new read has run.
        setup.device->setSyncedFromDevice (false);
        return setup.connectAndSync() && setup.imp().getFirmwareVersion() == firmware;
    };

    ASSERT_TRUE (reconnect (0x010000));
    // Same firmware, so these must be the very same objects and not equal new ones.
    EXPECT_EQ (setup.device->getPage (0), settings.getComponent());
    EXPECT_EQ (setup.device->getPage (1), sequencer.getComponent());

    setup.manager->showPage (1);   // the old sequencer page is on screen when it goes
    ASSERT_EQ (setup.manager->getCurrentPage(), sequencer.getComponent());
    ASSERT_TRUE (reconnect (0x010100));
    EXPECT_EQ (settings, nullptr);
    EXPECT_EQ (sequencer, nullptr);
    EXPECT_NE (setup.device->getPage (0), nullptr);
    EXPECT_NE (setup.device->getPage (1), nullptr);
    // The manager moves to the new settings page, not to the new sequencer page, although page 1
    // was on screen.
    EXPECT_EQ (setup.manager->getCurrentPage(), setup.device->getPage (0));
}

TEST (FennickOnTheDeviceManager, LosingTheDeviceDuringASyncLeavesItUnset)
{
    FennickOnManager setup;
    ASSERT_TRUE (setup.connectAndSync());

    // Without answers the read cannot finish, so it is still running when the device is unplugged.
    setup.emulated.setSilent (true);
    setup.device->startSyncFromDevice();
    ASSERT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_BUSY);
    setup.emulated.unplug();

    // Either sign of the loss ends this wait; the extra ticks below let the rest follow before the
    // checks.
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.manager->getCurrentDevice() == nullptr || setup.imp().getRunningSync() == nullptr; }));
    setup.tickUntil ([] { return false; }, 3);
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_INIT);
    EXPECT_EQ (setup.imp().getRunningSync(), nullptr);
}

//==============================================================================
TEST (FennickParamSync, ReadEndsReadyWithFullProgressOneTickPerBlock)
{
    DirectFennick setup;
    setup.device->startSyncFromDevice();
    ASSERT_NE (setup.imp().getRunningSync(), nullptr);
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_BUSY);
    EXPECT_EQ (setup.runner.getTitles(), juce::StringArray ("Syncing..."));

    auto* sync = setup.imp().getRunningSync();
    double progress = 0.0;
    int polls = 0;
    ASSERT_TRUE (setup.pollUntil ([&]
    {
        // The sync is gone once the read has ended, so the pointer is fetched anew at each check
        // and the last progress is kept outside the lambda.
        if (auto* s = setup.imp().getRunningSync())
        {
            progress = s->getProgress();
            ++polls;
            return false;
        }
        return true;
    }));
    juce::ignoreUnused (sync);

    // One more than the 35 blocks: the sync is still found running once after the last of them.
    EXPECT_EQ (polls, 36);
    EXPECT_DOUBLE_EQ (progress, 1.0);
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_TRUE (setup.device->isSyncedFromDevice());
}

TEST (FennickParamSync, AnUnansweredBlockIsAskedFourTimesAndTheReadIsAFailure)
{
    DirectFennick setup;
    // Block 4 starts at parameter 25, SyncClockRate.
    setup.emulated.refuseBlock (4);
    setup.device->startSyncFromDevice();
    // Waits for the sync to go and not for isSyncedFromDevice, which stays false after a failed
    // read.
    ASSERT_TRUE (setup.pollUntil ([&] { return setup.imp().getRunningSync() == nullptr; }));

    const auto d = setup.sender.descriptions();
    const int first = d.indexOf ("Get SyncClockRate");
    ASSERT_GE (first, 0);
    EXPECT_EQ (d[first + 1], "Resend Settings Request");
    EXPECT_EQ (d[first + 2], "Resend Settings Request");
    EXPECT_EQ (d[first + 3], "Resend Settings Request");
    // One request and three resends make four; then the read goes on with the next block instead
    // of stopping.
    EXPECT_EQ (d[first + 4], "Get SyncClockSource");
    // The descriptions run parallel to the sent messages, so first + 3 is the last resend here
    // too.
    EXPECT_EQ (dataOf (setup.sender.sent[(size_t) first + 3].message),
               (std::vector<int> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x1a }));   // the resend is the block's get

    // Defaults must not pass for the device's values.
    EXPECT_NE (setup.device->getStatus(), DeviceStatus::DEVICE_READY);
    // One unanswered block of 35 fails the whole read, although the others are still asked for.
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
    EXPECT_FALSE (setup.device->isSyncedFromDevice());
    const auto boxes = setup.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].icon, DialogLayer::Icon::warning);
    EXPECT_TRUE (boxes[0].text.startsWith ("1 of 35 settings requests were not answered"));
}

TEST (FennickParamSync, ResendsComeEveryFivePolls)
{
    DirectFennick setup (false);
    setup.device->startSyncFromDevice();
    std::vector<int> sentAfterPoll;
    // Entry i holds the number of messages after poll i + 1, and 21 polls reach just past the
    // first block's last resend.
    for (int i = 0; i < 21; ++i)
    {
        setup.runner.pollAll();
        sentAfterPoll.push_back ((int) setup.sender.sent.size());
    }
    // The first poll sends the request. With no answer, resends follow at entries 5, 10 and 15,
    // which makes four messages. Entry 20 would be the next turn, but the block is given up and
    // the following one is asked for.
    EXPECT_EQ (sentAfterPoll[0], 1);
    EXPECT_EQ (sentAfterPoll[4], 1);
    EXPECT_EQ (sentAfterPoll[5], 2);
    EXPECT_EQ (sentAfterPoll[10], 3);
    EXPECT_EQ (sentAfterPoll[15], 4);
    EXPECT_EQ (sentAfterPoll[19], 4);
    EXPECT_EQ (sentAfterPoll[20], 5);   // given up, the next block goes out in the same poll
    // The second block, which starts at parameter 5.
    EXPECT_EQ (setup.sender.sent.back().description, "Get Track1MidiChannelOutput");
}

TEST (FennickParamSync, CancelEndsAsCancelledAndLaterAnswersDoNotRestartIt)
{
    DirectFennick setup;
    setup.device->startSyncFromDevice();
    // Two polls put the read under way, well short of its 35 blocks.
    setup.runner.pollAll();
    setup.runner.pollAll();

    // A second start while running changes nothing.
    setup.device->startSendToDevice();
    EXPECT_EQ (setup.runner.getTitles(), juce::StringArray ("Syncing..."));

    setup.runner.cancelAll();
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
    EXPECT_EQ (setup.imp().getRunningSync(), nullptr);

    const auto sentBefore = setup.sender.sent.size();
    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x74, 0x2b, 5, 5, 5, 5, 5, 5, 5 });
    // A report still updates the state when no sync is running: parameter 39 takes the first 5. It
    // must not revive the cancelled read, so the next poll sends nothing and the status stays.
    EXPECT_EQ (setup.state().getValue (39), 5);
    setup.runner.pollAll();
    EXPECT_EQ (setup.sender.sent.size(), sentBefore);
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
}

//==============================================================================
TEST (FennickDevice, IncomingMessagesAndVersions)
{
    DirectFennick setup (false);
    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x09, 0x00, 0x01, 0x00, 0x00 });
    ASSERT_EQ (setup.sender.versions.size(), 1u);
    // The bytes 00 01 00 00 after 0x09 give 0x010000, which is 65536.
    EXPECT_EQ (setup.sender.versions[0], std::make_pair (65536, 65536));

    // While a firmware block waits for its answer, any Fennick message but the product info hands back.
    setup.device->setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE);
    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x09, 0x00, 0x01, 0x00, 0x00 });
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE);
    setup.receive ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x7f, 0x01 });
    EXPECT_EQ (setup.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    // One reset, from the second message; the product info did not count as the awaited answer.
    EXPECT_EQ (setup.sender.timeoutResets, 1);

    // Same version keeps the page, a new one drops it.
    setup.device->setFirmwareVersion (65536);
    auto* page = setup.device->getPage (0);
    ASSERT_NE (page, nullptr);
    setup.device->setFirmwareVersion (65536);
    EXPECT_EQ ((juce::Component*) setup.imp().getSettingsPage(), page);
    setup.device->setFirmwareVersion (65537);
    // getSettingsPage gives the existing page or null, while getPage (0) makes a new one when
    // needed, as the next check shows.
    EXPECT_EQ (setup.imp().getSettingsPage(), nullptr);
    EXPECT_NE (setup.device->getPage (0), nullptr);

    // Pages have the indexes 0 and 1. An index past them gives null and the name "NoName" instead
    // of an error.
    EXPECT_EQ (setup.device->getPage (2), nullptr);
    EXPECT_EQ (setup.device->getPageName (2), "NoName");
    EXPECT_EQ (setup.device->getPageName (0), "Device Settings");

    setup.device->requestProductInfo();
    EXPECT_EQ (dataOf (setup.sender.sent.back().message), (std::vector<int> { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x08, 0x00 }));
    EXPECT_EQ (setup.sender.sent.back().description, "Product Info Request");
}
