/*
 * Runs firmware transfers against an emulated keyboard in its bootloader and compares what the
 * keyboard received with the file, then covers the request that puts a keyboard into that mode and
 * the factory reset. In TransferFixture, connectBootloader has to succeed before transfer is
 * called; transfer polls the task to its end, and blocks then joins the descriptions logged on the
 * sending side with the messages logged by the keyboard. The last three tests do without the
 * device manager and use a RecordingSender, alone or wired to a hub.
 */
#include "YstrelTestSupport.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/LumenstationComponent.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "devices/ystrel/YstrelFirmwareUpdateThread.h"
#include "devices/ystrel/YstrelProtocol.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/ystrel/EmulatedYstrel.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;
using namespace YstrelTest;

namespace
{
    // The bytes follow a fixed pattern, 0x85, 0xAA, 0xCF, 0xF4, 0x19 and so on, wrapping at 256.
    // Many have the top bit set, which a SysEx data byte cannot carry, so the image arrives intact
    // only if packing and unpacking agree. The size is part of the name, so files of different
    // sizes do not overwrite each other.
    juce::File writeFirmware (int size)
    {
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("lumen-ystrel-tests").getChildFile ("fw" + juce::String (size) + ".bin");
        file.getParentDirectory().createDirectory();
        juce::MemoryBlock data;
        for (int i = 0; i < size; ++i)
        {
            const auto b = (juce::uint8) (i * 37 + 0x85);
            data.append (&b, 1);
        }
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    /** The real device manager over an emulated hub with the keyboard, on the test's clock; the
        registry's bootloader entry is the family's bootloader-mode device, whose transfers the test
        polls by hand (one poll is one 50 ms step of the transfer). */
    struct TransferFixture : ::testing::Test, DeviceTest::OneDeviceOnTheManager<EmulatedYstrel>
    {
        TransferFixture()
            : OneDeviceOnTheManager ("pid_1299", [] (AppEnvironment& sender, TaskRunner& runner) -> std::unique_ptr<Device>
              {
                  // The runner is set while the implementation is still held here, before the
                  // device takes ownership, so the transfer's task runs on the fixture's clock.
                  auto imp = std::make_unique<YstrelBootloaderDeviceImpl> (&sender, makeYstrelFirmwareTransfer);
                  imp->setTaskRunner (runner);
                  return std::make_unique<YstrelBootloaderDevice> (std::move (imp));
              })
        {
        }

        /** The keyboard restarts in its bootloader and the manager connects its bootloader-mode
            device, which has reported its versions. A keyboard that has just finished an update
            runs its application first, and the manager drops the bootloader-mode device. */
        bool connectBootloader()
        {
            // After a finished update the manager may still hold the old connection. Waiting for
            // it to go keeps the final wait from succeeding at once on that stale device.
            if (isCurrent() && ! tickUntil ([this] { return ! isCurrent(); }))
                return false;
            if (! keyboard.isInBootloader())
                keyboard.enterBootloader();
            return tickUntil ([this] { return isCurrent() && bootloader->getStatus() == DeviceStatus::DEVICE_READY; });
        }

        // The manager has no current device while the keyboard restarts, so the null test has to
        // come first.
        bool isCurrent() const
        {
            return manager->getCurrentDevice() != nullptr && manager->getCurrentDevice()->device == bootloader;
        }

        /** The Firmware Upgrade command with this file on the bootloader-mode device; the transfer
            runs until it ends. False when it hangs: a block whose answer never lets it go on. */
        bool transfer (const juce::File& file)
        {
            // Both logs are emptied so that blocks() sees this transfer only; it pairs them by
            // position, and leftovers in either would shift the pairs.
            keyboard.clearMessageLog();
            owner.out.clear();
            bootloader->startFirmwareUpdate (file);
            auto& imp = bootloader->getImplementation();
            // The limit of 200 polls, 10 seconds of transfer time, turns an endless transfer into
            // a false result instead of a stuck test.
            for (int polls = 0; polls < 200; ++polls)
            {
                // No task left to poll means the transfer has ended, whether it succeeded or
                // failed; callers read the outcome from status().
                if (! clock.tasks.pollAll())
                    return true;
                // The block and its answer have to pass through the hub before the next check, or
                // a normal wait would look like a hang.
                if (! LumenTest::settle (hub))
                    return false;
                // With the hub settled, a transfer that still waits will get no answer any more. A
                // failed update is let through, so the loop can go on until its task ends.
                if (imp.getTransfer() != nullptr && imp.getTransfer()->waitingForAnswer
                    && bootloader->getStatus() != DeviceStatus::FIRMWARE_UPDATE_FAILED)
                    return false;
            }
            return false;
        }

        /** The description and file bytes of every block the keyboard received. */
        std::vector<std::pair<juce::String, int>> blocks() const
        {
            juce::StringArray descriptions;
            for (auto& d : owner.out)
                if (d.startsWith ("FW UPDATE"))
                    descriptions.add (d);

            std::vector<std::pair<juce::String, int>> result;
            for (auto& m : keyboard.getReceivedMessages())
            {
                const auto body = EmulatedDevice::sysExBody (m);
                // Byte 7 tells the blocks, 0x01 to 0x03, from other messages, and the size test
                // comes first so that it is never read past the end.
                if (body.size() < 8 || body[7] < 0x01 || body[7] > 0x03)
                    continue;
                // Packing puts one extra byte before each group of up to seven, so one byte in
                // eight, rounded up, is taken off. A full block has 586 packed bytes: 586 - 593 /
                // 8 = 586 - 74 = 512. An empty block gives 0 - 7 / 8 = 0.
                const int packed = (int) body.size() - 8;
                result.push_back ({ descriptions[(int) result.size()], packed - (packed + 7) / 8 });
            }
            return result;
        }

        int status() const { return bootloader->getStatus(); }

        EmulatedYstrel& keyboard { emulated };
        YstrelBootloaderDevice* bootloader { dynamic_cast<YstrelBootloaderDevice*> (registryDevice) };
    };

    using Blocks = std::vector<std::pair<juce::String, int>>;
}

// Each size reaches a different ending. 1500 bytes split into 512, 512 and a closing block with
// the last 476; in the other cases the closing block is empty, even at 600, where the remaining 88
// bytes go in a block of their own before it.
TEST_F (TransferFixture, SendsTheFileInBlocksOnePerAcknowledgement)
{
    struct Case { int size; Blocks expected; };
    const Case cases[] {
        { 1500, { { "FW UPDATE START", 512 }, { "FW UPDATE", 512 }, { "FW UPDATE END", 476 } } },
        { 1024, { { "FW UPDATE START", 512 }, { "FW UPDATE", 512 }, { "FW UPDATE END", 0 } } },
        { 600,  { { "FW UPDATE START", 512 }, { "FW UPDATE", 88 }, { "FW UPDATE END", 0 } } },
        { 512,  { { "FW UPDATE START", 512 }, { "FW UPDATE END", 0 } } },
        { 300,  { { "FW UPDATE START", 300 }, { "FW UPDATE END", 0 } } },
    };

    for (const auto& c : cases)
    {
        // Every case needs a new connection, because the keyboard leaves its bootloader once an
        // update is complete.
        ASSERT_TRUE (connectBootloader()) << c.size;
        const auto file = writeFirmware (c.size);

        ASSERT_TRUE (transfer (file)) << c.size;
        EXPECT_EQ (blocks(), c.expected) << c.size;
        EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATE_DONE) << c.size;

        juce::MemoryBlock data;
        file.loadFileAsData (data);
        const auto image = keyboard.getFirmwareImage();
        EXPECT_TRUE (keyboard.isFirmwareComplete());
        EXPECT_EQ (image, std::vector<uint8_t> ((const uint8_t*) data.getData(), (const uint8_t*) data.getData() + data.getSize()));
    }
}

TEST_F (TransferFixture, AnAcknowledgementWithoutStatusByteReleasesTheNextBlock)
{
    // F0 00 20 32 00 01 45 7F 02 F7: the block was taken.
    ASSERT_TRUE (connectBootloader());
    keyboard.setAckStyle (EmulatedYstrel::AckStyle::withoutStatus);
    ASSERT_TRUE (transfer (writeFirmware (1500)));
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATE_DONE);
    EXPECT_EQ (blocks(), (Blocks { { "FW UPDATE START", 512 }, { "FW UPDATE", 512 }, { "FW UPDATE END", 476 } }));
    EXPECT_TRUE (keyboard.isFirmwareComplete());
}

// Blocks are counted from 0, so the fault hits the second one. The log therefore ends with the
// refused block, and the closing block never appears.
TEST_F (TransferFixture, ARefusedBlockFailsTheUpdateAndSendsNoMore)
{
    ASSERT_TRUE (connectBootloader());
    keyboard.setBlockFault (1, EmulatedYstrel::BlockFault::refuse);
    ASSERT_TRUE (transfer (writeFirmware (1500)));
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_EQ (blocks(), (Blocks { { "FW UPDATE START", 512 }, { "FW UPDATE", 512 } }));
}

TEST_F (TransferFixture, AMissingFileFailsBeforeAnythingIsSent)
{
    ASSERT_TRUE (connectBootloader());
    ASSERT_TRUE (transfer (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no-such-ystrel-firmware.bin")));
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    // Draining the hub first means a message still on its way would be counted below.
    ASSERT_TRUE (LumenTest::hubDone (hub));
    EXPECT_EQ (keyboard.getReceivedMessages().size(), 0u);
    EXPECT_EQ (owner.out, juce::StringArray());
}

TEST (YstrelBootloaderRequest, AsksEveryFivePollsUntilCancelled)
{
    RecordingSender sender;
    ManualTaskRunner runner;
    auto i = std::make_unique<YstrelDeviceImpl> (&sender);
    i->setTaskRunner (runner);
    // The raw pointer is taken before the move and stays valid as long as the device, which owns
    // the implementation from then on.
    auto* imp = i.get();
    YstrelDevice device (std::move (i));

    const auto file = writeFirmware (10);
    device.startFirmwareUpdate (file);
    EXPECT_EQ (device.getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_EQ (ystrelFirmwarePath, file.getFullPathName());
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Ystrel Bootloader Mode..."));

    // Polls are 100 ms apart: requests at 100, 600 and 1100 ms.
    std::vector<int> requestPolls;
    // Twelve polls reach just past the third request at poll 11, so a wrong interval would change
    // the recorded list.
    for (int poll = 1; poll <= 12; ++poll)
    {
        const auto before = sender.sent.size();
        runner.pollAll();
        if (sender.sent.size() > before)
            requestPolls.push_back (poll);
    }
    EXPECT_EQ (requestPolls, (std::vector<int> { 1, 6, 11 }));
    EXPECT_EQ (sender.count ("Request Bootloader Mode"), 3);
    EXPECT_EQ (bytesOf (sender.sent[0].message), bytesOf (YstrelProtocol::ystrelBootloaderRequest()));

    // Cancel gives the device back instead of leaving it in "firmware update ready".
    runner.cancelAll();
    EXPECT_EQ (device.getStatus(), DeviceStatus::OPERATION_CANCELLED);
    // One more poll after the cancel shows that the count stays at 3.
    runner.pollAll();
    EXPECT_EQ (sender.count ("Request Bootloader Mode"), 3);

    EXPECT_FALSE (imp->isBootloaderRequestRunning());
    // Stopping with no request running has to be tolerated.
    imp->stopFirmwareUpdate();
}

TEST (YstrelBootloaderRequest, TheKeyboardComesBackAsItsBootloader)
{
    EmulatedMidiHub hub;
    auto& keyboard = hub.add<EmulatedYstrel>();
    {
        // The sender lives only in this block, and the hub is drained before it goes, so the
        // request has been delivered by the time the keyboard is checked.
        RecordingSender sender (hub, keyboard.getPortIdentifier());
        sender.sendToMidiOutputs (YstrelProtocol::ystrelBootloaderRequest(), "Request Bootloader Mode");
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }
    EXPECT_TRUE (keyboard.isInBootloader());
    EXPECT_TRUE (keyboard.getPortIdentifier().contains ("PID_1299"));
    ASSERT_TRUE (LumenTest::hubDone (hub));
}

TEST (YstrelFactoryReset, TheKeyboardRestoresItsFactoryValues)
{
    EmulatedMidiHub hub;
    auto& keyboard = hub.add<EmulatedYstrel>();
    const int factoryOctave = keyboard.getValue (0x1a);
    // Moving the octave two away from its factory value makes the reset visible; otherwise the
    // last check would pass without one.
    keyboard.setValue (0x1a, -1, 0, factoryOctave + 2);
    {
        RecordingSender sender (hub, keyboard.getPortIdentifier());
        sender.sendToMidiOutputs (YstrelProtocol::ystrelFactoryReset(), "Factory Reset");
        EXPECT_TRUE (LumenTest::hubDone (hub));
    }
    EXPECT_EQ (keyboard.getNumFactoryResets(), 1);
    EXPECT_EQ (keyboard.getValue (0x1a), factoryOctave);
}
