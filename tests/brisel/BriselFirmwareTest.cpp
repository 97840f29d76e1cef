/*
 * Drives firmware updates against an emulated pad controller and checks what is sent, what the
 * emulator reassembles and which statuses the device passes through. The fixture puts the emulator
 * into its bootloader, waits until the manager's current device is the bootloader one, then clicks
 * Update and polls the transfer by hand. Polls and hub settling alternate, so a block and its
 * answer are handled in a fixed order without real waiting. The last test covers the step before
 * that, in which the application device is asked to restart as its bootloader.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/brisel/BriselFirmwareTransfer.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/bootloader/BootloaderDisplayComponent.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "support/ScratchFolder.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    // A file on disk together with the bytes it should hold, so that a test can compare them with
    // the image the emulator received.
    struct FirmwareFile
    {
        explicit FirmwareFile (int size)
        {
            // Seeding with the size makes the contents repeatable: two files of the same size hold
            // the same bytes.
            juce::Random r (size);
            for (int i = 0; i < size; ++i)
                bytes.push_back ((uint8_t) r.nextInt (256));
            // JUCE's replaceWithData deletes the file when given zero bytes, so the empty case has
            // to use create() for the file to exist.
            if (size > 0)
                file.replaceWithData (bytes.data(), bytes.size());
            else
                file.create();
        }

        std::vector<uint8_t> bytes;
        // Must stay declared before file, whose initialiser calls folder.get(); members are
        // initialised in declaration order.
        ScratchFolder folder { "brisel" };
        juce::File file { folder.get().getChildFile ("brisel.bin") };
    };

    /** The emulated pad controller restarted in its bootloader, and the device manager with the
        registry's bootloader-mode device, whose transfers run on a runner the test polls (one
        poll is one step of the transfer). */
    struct BriselFirmwareUpdate : ::testing::Test
    {
        /** The device manager connects the bootloader-mode device and it reports its versions. */
        bool connectBootloader()
        {
            // The factory sets the bootloader pointer when the manager asks for the BriselBoot
            // model, and status() dereferences it. That is why isCurrent() comes first in the
            // condition below and guards the status read.
            fixture.emulated.enterBootloader();
            return fixture.tickUntil ([this] { return isCurrent() && status() == DeviceStatus::DEVICE_READY; });
        }

        bool isCurrent() const
        {
            // Compares with the device the factory made last, so a device from an earlier
            // connection does not count.
            auto current = fixture.manager->getCurrentDevice();
            return current != nullptr && current->device == bootloader;
        }

        int status() const { return bootloader->getStatus(); }

        /** The user presses Update on the bootloader page with the file waiting in the family's
            firmware path. The transfer is polled while its blocks are answered; false when it
            stops making headway (a block whose answer never lets it go on). Each poll's status
            is kept. */
        bool update (const juce::File& file)
        {
            // The path has to be set before the click, because the page starts the transfer from
            // it. Clearing the sent messages makes blocks() describe this transfer only.
            briselFirmwarePath = file.getFullPathName();
            fixture.owner.out.clear();
            auto* page = dynamic_cast<BootloaderDisplayComponent*> (fixture.manager->getCurrentPage());
            if (page == nullptr)
                return false;
            // triggerClick() only posts a message in JUCE; the update does not start until the
            // posted messages are handed over.
            page->getUpdateButton().triggerClick();
            LumenTest::handOverPostedMessages();

            auto& imp = bootloader->getImplementation();
            // The limit turns a transfer that never finishes into a false result instead of an
            // endless loop.
            for (int polls = 0; polls < 100; ++polls)
            {
                const bool running = runner.pollAll();
                // Recorded before the loop can return, so the final poll's status is included:
                // 1000 bytes take three blocks and leave four entries, 12, 12, 12 and 13.
                statuses.push_back (status());
                if (! running)
                    return true;
                // Lets the block reach the emulator and its answer come back; only then does the
                // waiting flag below mean that no answer came.
                if (! LumenTest::settle (fixture.hub))
                    return false;
                // A refused block has already set the failed status. It is let through so that the
                // next poll can end the task and update() returns true, which means finished, not
                // successful.
                if (imp.getTransfer() != nullptr && imp.getTransfer()->waitingForAnswer
                    && status() != DeviceStatus::FIRMWARE_UPDATE_FAILED)
                    return false;
            }
            return false;
        }

        /** The descriptions of the firmware blocks that went out. */
        juce::StringArray blocks()
        {
            juce::StringArray d;
            // The prefix also matches the START and END descriptions, so the first and last blocks
            // are counted too.
            for (auto& s : fixture.owner.out)
                if (s.startsWith ("FW UPDATE"))
                    d.add (s);
            return d;
        }

        // Declared before fixture, which keeps its address: it is built first and destroyed last.
        ManualTaskRunner runner;
        BriselBootloaderDevice* bootloader = nullptr;   // the registry's "BriselBoot" entry, owned by the manager
        // Builds only the BriselBoot entry, giving it the test's runner; for other models it
        // returns null.
        ManagerWithBrisel fixture { &runner, [this] (const juce::String& model, AppEnvironment& sender) -> std::unique_ptr<Device>
        {
            if (model != "BriselBoot")
                return nullptr;
            auto imp = std::make_unique<BriselBootloaderDeviceImpl> (&sender, makeBriselFirmwareTransfer);
            imp->setTaskRunner (runner);
            auto device = std::make_unique<BriselBootloaderDevice> (std::move (imp));
            // The raw pointer is taken before ownership leaves with the return value, and each new
            // bootloader connection overwrites it.
            bootloader = device.get();
            return device;
        } };
        std::vector<int> statuses;
    };
}

TEST (BriselFirmware, BlockSplits)
{
    struct Row { juce::int64 length; std::vector<int> blocks; };
    // Blocks hold at most 448 bytes and there are at least two, a start and an end, even for an
    // empty file. The remainder does not always travel in the end block: 1000 bytes end with 104,
    // while 500 bytes send 52 as a data block and then an empty end block.
    for (const auto& row : { Row { 1000, { 448, 448, 104 } }, Row { 500, { 448, 52, 0 } }, Row { 300, { 300, 0 } },
                             Row { 896, { 448, 448, 0 } }, Row { 0, { 0, 0 } }, Row { 448, { 448, 0 } },
                             Row { 1400, { 448, 448, 448, 56 } } })
        EXPECT_EQ (BriselFirmwareTransfer::blockSizesFor (row.length), row.blocks) << row.length;
}

TEST_F (BriselFirmwareUpdate, TheBootloaderReassemblesTheFile)
{
    struct Case { int size; std::vector<int> blocks; };
    // Covers a remainder in the end block, an exact multiple of 448, a file that fits in the start
    // block, and an empty file.
    const Case cases[] { { 1000, { 448, 448, 104 } }, { 896, { 448, 448, 0 } }, { 300, { 300, 0 } }, { 0, { 0, 0 } } };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (connectBootloader()) << c.size;
        FirmwareFile firmware (c.size);
        // update() only appends, so the statuses of the previous size have to go first.
        statuses.clear();
        ASSERT_TRUE (update (firmware.file)) << c.size;

        EXPECT_TRUE (LumenTest::hubDone (fixture.hub));
        EXPECT_TRUE (fixture.emulated.isImageComplete()) << c.size;
        EXPECT_EQ (fixture.emulated.getImage(), firmware.bytes) << c.size;
        EXPECT_EQ (fixture.emulated.getBlockSizes(), c.blocks) << c.size;
        EXPECT_EQ (fixture.emulated.getNumBadFrames(), 0);

        // Status 12 after each block, 13 once the end block was answered.
        std::vector<int> expected (c.blocks.size(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
        expected.push_back (DeviceStatus::FIRMWARE_UPDATE_DONE);
        EXPECT_EQ (statuses, expected) << c.size;

        juce::StringArray descriptions ("FW UPDATE START");
        // The first block is START and the last END, so only the blocks between them are plain:
        // one for 1000 bytes, none for 300.
        for (size_t i = 2; i < c.blocks.size(); ++i)
            descriptions.add ("FW UPDATE");
        descriptions.add ("FW UPDATE END");
        EXPECT_EQ (blocks(), descriptions) << c.size;
        // Progress must reach exactly 1.0 for the empty file as well, where there are no bytes to
        // measure it by.
        EXPECT_EQ (bootloader->getImplementation().getTransfer()->getProgress(), 1.0) << c.size;

        // The new firmware runs: the application comes back before the next transfer.
        ASSERT_TRUE (fixture.tickUntil ([this] { return ! fixture.emulated.isInBootloader() && ! isCurrent(); })) << c.size;
    }
}

TEST_F (BriselFirmwareUpdate, BlockAnswersAndFaults)
{
    // A status byte of 0 fails the update; any other status, or an answer without a status
    // byte (F0 00 20 32 00 01 6D 7F 02 F7), acknowledges the block.
    struct Row { const char* what; int block; EmulatedBrisel::BlockFault fault; int lastStatus; int blocksSent; };
    // A 1000-byte file gives block 0 as start, 1 as data and 2 as end. A refusal stops the
    // transfer at once, so refusing block n leaves n + 1 blocks sent.
    const Row rows[] {
        { "refused start", 0, EmulatedBrisel::BlockFault::refuse, DeviceStatus::FIRMWARE_UPDATE_FAILED, 1 },
        { "refused data", 1, EmulatedBrisel::BlockFault::refuse, DeviceStatus::FIRMWARE_UPDATE_FAILED, 2 },
        { "start answered without status byte", 0, EmulatedBrisel::BlockFault::noStatusByte, DeviceStatus::FIRMWARE_UPDATE_DONE, 3 },
        { "data answered without status byte", 1, EmulatedBrisel::BlockFault::noStatusByte, DeviceStatus::FIRMWARE_UPDATE_DONE, 3 },
        { "end answered without status byte", 2, EmulatedBrisel::BlockFault::noStatusByte, DeviceStatus::FIRMWARE_UPDATE_DONE, 3 },
    };

    for (const auto& row : rows)
    {
        // Each row starts from the running application, so that connectBootloader() sees a fresh
        // connection and not the device of the row before.
        ASSERT_TRUE (fixture.tickUntil ([this] { return ! fixture.emulated.isInBootloader() && ! isCurrent(); })) << row.what;
        ASSERT_TRUE (connectBootloader()) << row.what;
        FirmwareFile firmware (1000);
        fixture.emulated.setFirmwareBlockFault (row.block, row.fault);
        EXPECT_TRUE (update (firmware.file)) << row.what;
        EXPECT_EQ (status(), row.lastStatus) << row.what;
        EXPECT_EQ (blocks().size(), row.blocksSent) << row.what;
        EXPECT_EQ (fixture.emulated.isImageComplete(), row.lastStatus == DeviceStatus::FIRMWARE_UPDATE_DONE) << row.what;
        // The fault belongs to a block number, so it is removed before the next row sets one on
        // another block.
        fixture.emulated.setFirmwareBlockFault (row.block, EmulatedBrisel::BlockFault::none);
        // A finished update brings the application back by itself. After a failed one the emulator
        // is told to leave the bootloader, which the wait at the top of the loop depends on.
        if (row.lastStatus == DeviceStatus::FIRMWARE_UPDATE_FAILED)
            fixture.emulated.leaveBootloader();
    }
}

TEST_F (BriselFirmwareUpdate, AnUnansweredBlockFailsAfterTheResponseTimeout)
{
    // 15000 ms at the device manager's 500 ms tick.
    ASSERT_TRUE (connectBootloader());
    FirmwareFile firmware (1000);
    // The start block is answered and the first data block is not, hence the two blocks sent
    // below.
    fixture.emulated.setFirmwareBlockFault (1, EmulatedBrisel::BlockFault::noAnswer);
    EXPECT_FALSE (update (firmware.file));
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    EXPECT_EQ (blocks().size(), 2);

    // The condition never holds, so each call runs its single tick. Thirty ticks make 30 * 500 =
    // 15000 ms, which still counts as waiting; the thirty-first fails the update.
    for (int tick = 0; tick < 30; ++tick)
        fixture.tickUntil ([] { return false; }, 1);
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    fixture.tickUntil ([] { return false; }, 1);
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_FALSE (bootloader->getImplementation().isTransferRunning());
    // The timeout must also end the task on the runner; otherwise a later poll could carry on with
    // a failed transfer.
    EXPECT_FALSE (runner.pollAll());
    EXPECT_EQ (blocks().size(), 2);
    fixture.tickUntil ([] { return false; }, 1);   // the next tick tells the user
    ASSERT_FALSE (fixture.dialogs.getMessageBoxes().empty());
    EXPECT_EQ (fixture.dialogs.getMessageBoxes().back().title, "Cannot Update Firmware");
}

TEST_F (BriselFirmwareUpdate, AMissingFileFailsAndCancelIsReported)
{
    ASSERT_TRUE (connectBootloader());
    // The transfer ends on its own, so update() returns true, but it fails before any block goes
    // out.
    EXPECT_TRUE (update (juce::File ("/nonexistent/firmware.bin")));
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_TRUE (blocks().isEmpty());

    // The failure leaves the bootloader connected, so a second update starts without reconnecting.
    // Leaving block 1 unanswered keeps it running long enough to be cancelled.
    FirmwareFile firmware (1000);
    fixture.emulated.setFirmwareBlockFault (1, EmulatedBrisel::BlockFault::noAnswer);
    EXPECT_FALSE (update (firmware.file));
    runner.cancelAll();
    EXPECT_EQ (status(), DeviceStatus::OPERATION_CANCELLED);
}

TEST (BriselFirmware, TheBootloaderRequestRepeatsUntilTheDeviceComesBackAsItsBootloader)
{
    ManualTaskRunner runner;
    ManagerWithBrisel fixture (&runner);
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);
    const auto identifier = fixture.emulated.getPortIdentifier();
    EXPECT_TRUE (identifier.contains ("PID_12E0"));

    // The device ignores the request (busy); the request goes out on the first pass and every
    // fifth after it.
    fixture.emulated.setSilent (true);
    // Far more than the eleven passes below, so none of the requests takes effect.
    fixture.emulated.ignoreBootloaderRequests (100);
    const juce::File firmware ("/tmp/brisel-firmware.bin");
    // Emptied first, so the check below proves that startFirmwareUpdate() stored the path.
    briselFirmwarePath.clear();
    device->startFirmwareUpdate (firmware);
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    EXPECT_EQ (briselFirmwarePath, firmware.getFullPathName());
    EXPECT_EQ (runner.getTitles().joinIntoString ("|"), "Brisel Booloader Mode...");

    // Requests go out on passes 0, 5 and 10, which makes three.
    for (int pass = 0; pass < 11; ++pass)
        runner.pollAll();
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));
    int requests = 0;
    // Compares the raw bytes, so other messages the emulator received are not counted.
    for (auto& m : fixture.emulated.getReceivedMessages())
        requests += rawOf (m) == rawOf (briselBootloaderModeRequest()) ? 1 : 0;
    EXPECT_EQ (requests, 3);

    // Cancel in the request window.
    runner.cancelAll();
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);

    // Now the device follows the request: it drops its ports and comes back as its bootloader.
    fixture.emulated.setSilent (false);
    fixture.emulated.ignoreBootloaderRequests (0);
    // The cancelled status has to give way to ready before the update is started again.
    ASSERT_TRUE (fixture.tickUntil ([&] { return device->getStatus() == DeviceStatus::DEVICE_READY; }));
    device->startFirmwareUpdate (firmware);
    // One poll is enough, since the first pass already sends a request.
    runner.pollAll();
    ASSERT_TRUE (fixture.tickUntil ([&]
    {
        // Searches the connected devices by model name, because this fixture has no factory of its
        // own that would keep a pointer to the bootloader device.
        for (auto* record : fixture.manager->getConnectedDevices())
            if (record->device != nullptr && record->device->getModelName() == "BriselBoot")
                return true;
        return false;
    }));
    EXPECT_TRUE (fixture.emulated.isInBootloader());
    EXPECT_TRUE (fixture.emulated.getPortIdentifier().contains ("PID_12E1"));
    EXPECT_EQ (fixture.emulated.getPortName(), "BriselBoot");
    // Once the bootloader has appeared, the request is dropped and its task has ended, so nothing
    // goes on asking.
    EXPECT_EQ (ManagerWithBrisel::implementationOf (*device).getBootloaderRequest(), nullptr);
    EXPECT_FALSE (runner.pollAll());
}
