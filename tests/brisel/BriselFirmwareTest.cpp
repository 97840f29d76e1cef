#include "BriselTestSupport.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/brisel/BriselFirmwareTransfer.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/tasks/ManualTaskRunner.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    /** The bootloader-mode device as far as the transfer needs one: it records its statuses. */
    struct BootDevice : Device
    {
        void setStatus (int s) override { Device::setStatus (s); statuses.push_back (s); }
        std::vector<int> statuses;
    };

    /** The emulated device in its bootloader, a device, and a stand-in for the bootloader
        implementation's answer hand-shake: an answer to a block whose status byte is 0 fails the
        update, any other answer lets the transfer go on. */
    struct Bootloader
    {
        Bootloader()
        {
            emulated.enterBootloader();
            sender.connect (hub, emulated.getPortIdentifier());
            sender.onAnswer = [this] (const juce::MidiMessage& m)
            {
                const auto d = dataOf (m);
                const Bytes head { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D };
                if (d.size() < 8 || ! std::equal (head.begin(), head.end(), d.begin()) || d[7] < 1 || d[7] > 3)
                    return;
                if (transfer != nullptr)
                {
                    if (d.size() >= 9 && d[8] == 0)
                        device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
                    else
                        transfer->waitingForAnswer = false;
                }
                sender.resetTimeoutCounter();
            };
        }

        ~Bootloader()
        {
            sender.detach();
            hub.waitUntilIdle();
        }

        /** Polls as the runner would, letting each answer arrive; returns when the transfer ends
            or stops making headway. */
        bool run (const juce::File& file, int maxPolls = 400)
        {
            transfer = makeBriselFirmwareTransfer (sender, device, file);
            for (int i = 0; i < maxPolls; ++i)
            {
                if (! transfer->poll())
                    return true;
                progress.push_back (transfer->getProgress());
                Sender::pumpUntil ([this] { return ! transfer->waitingForAnswer; }, 200);
            }
            return false;
        }

        juce::StringArray descriptions()
        {
            juce::StringArray d;
            for (auto& s : sender.getSent())
                d.add (s.description);
            return d;
        }

        EmulatedMidiHub hub;
        EmulatedBrisel& emulated { hub.add<EmulatedBrisel>() };
        Sender sender;
        BootDevice device;
        std::unique_ptr<FirmwareTransferStepper> transfer;
        std::vector<double> progress;
    };

    struct FirmwareFile
    {
        explicit FirmwareFile (int size)
        {
            juce::Random r (size);
            for (int i = 0; i < size; ++i)
                bytes.push_back ((uint8_t) r.nextInt (256));
            if (size > 0)
                file.replaceWithData (bytes.data(), bytes.size());
            else
                file.create();
        }
        ~FirmwareFile() { file.deleteFile(); }

        std::vector<uint8_t> bytes;
        juce::File file { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("brisel", ".bin") };
    };
}

TEST (BriselFirmware, BlockSplits)
{
    struct Row { juce::int64 length; std::vector<int> blocks; };
    for (const auto& row : { Row { 1000, { 448, 448, 104 } }, Row { 500, { 448, 52, 0 } }, Row { 300, { 300, 0 } },
                             Row { 896, { 448, 448, 0 } }, Row { 0, { 0, 0 } }, Row { 448, { 448, 0 } },
                             Row { 1400, { 448, 448, 448, 56 } } })
        EXPECT_EQ (BriselFirmwareTransfer::blockSizesFor (row.length), row.blocks) << row.length;
}

TEST (BriselFirmware, TheBootloaderReassemblesTheFile)
{
    for (int size : { 1000, 896, 300, 0 })
    {
        Bootloader boot;
        FirmwareFile firmware (size);
        ASSERT_TRUE (boot.run (firmware.file)) << size;

        boot.hub.waitUntilIdle();
        EXPECT_TRUE (boot.emulated.isImageComplete()) << size;
        EXPECT_EQ (boot.emulated.getImage(), firmware.bytes) << size;
        EXPECT_EQ (boot.emulated.getBlockSizes(), BriselFirmwareTransfer::blockSizesFor (size)) << size;
        EXPECT_EQ (boot.emulated.getNumBadFrames(), 0);

        // Status 12 after each block, 13 once the end block was answered.
        const size_t blocks = BriselFirmwareTransfer::blockSizesFor (size).size();
        std::vector<int> expected (blocks, DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
        expected.push_back (DeviceStatus::FIRMWARE_UPDATE_DONE);
        EXPECT_EQ (boot.device.statuses, expected) << size;

        auto d = boot.descriptions();
        EXPECT_EQ (d[0], "FW UPDATE START");
        EXPECT_EQ (d[d.size() - 1], "FW UPDATE END");
        for (int i = 1; i < d.size() - 1; ++i)
            EXPECT_EQ (d[i], "FW UPDATE");
        EXPECT_EQ (boot.sender.timeoutResets, (int) blocks);

        for (double p : boot.progress)
            EXPECT_TRUE (p >= 0.0 && p <= 1.0) << p;
        EXPECT_EQ (boot.transfer->getProgress(), 1.0) << size;
    }
}

TEST (BriselFirmware, AnswersAndFaults)
{
    struct Row { const char* what; int block; EmulatedBrisel::BlockFault fault; bool finishes; int lastStatus; int blocksSent; };
    const Row rows[] {
        { "refused start", 0, EmulatedBrisel::BlockFault::refuse, true, DeviceStatus::FIRMWARE_UPDATE_FAILED, 1 },
        { "refused data", 1, EmulatedBrisel::BlockFault::refuse, true, DeviceStatus::FIRMWARE_UPDATE_FAILED, 2 },
        { "answer without status byte", 1, EmulatedBrisel::BlockFault::noStatusByte, true, DeviceStatus::FIRMWARE_UPDATE_DONE, 3 },
        { "no answer", 1, EmulatedBrisel::BlockFault::noAnswer, false, DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE, 2 },
    };

    for (const auto& row : rows)
    {
        Bootloader boot;
        FirmwareFile firmware (1000);
        boot.emulated.setFirmwareBlockFault (row.block, row.fault);
        EXPECT_EQ (boot.run (firmware.file, 8), row.finishes) << row.what;
        EXPECT_EQ (boot.device.getStatus(), row.lastStatus) << row.what;
        EXPECT_EQ ((int) boot.sender.getSent().size(), row.blocksSent) << row.what;
    }

    // A silent bootloader: the device manager's time-out sets 14, which ends the transfer.
    Bootloader boot;
    FirmwareFile firmware (1000);
    boot.emulated.setFirmwareBlockFault (0, EmulatedBrisel::BlockFault::noAnswer);
    EXPECT_FALSE (boot.run (firmware.file, 5));
    boot.device.setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_FALSE (boot.transfer->poll());
}

TEST (BriselFirmware, MissingFileFailsAndCancelIsReported)
{
    Bootloader boot;
    EXPECT_TRUE (boot.run (juce::File ("/nonexistent/firmware.bin")));
    EXPECT_EQ (boot.device.statuses, (std::vector<int> { DeviceStatus::FIRMWARE_UPDATE_FAILED }));
    EXPECT_TRUE (boot.sender.getSent().empty());

    FirmwareFile firmware (600);
    auto transfer = makeBriselFirmwareTransfer (boot.sender, boot.device, firmware.file);
    transfer->cancelled();
    EXPECT_EQ (boot.device.getStatus(), DeviceStatus::OPERATION_CANCELLED);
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
    fixture.emulated.ignoreBootloaderRequests (100);
    const juce::File firmware ("/tmp/brisel-firmware.bin");
    briselFirmwarePath.clear();
    device->startFirmwareUpdate (firmware);
    EXPECT_EQ (device->getStatus(), DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    EXPECT_EQ (briselFirmwarePath, firmware.getFullPathName());
    EXPECT_EQ (runner.getTitles().joinIntoString ("|"), "Brisel Booloader Mode...");

    for (int pass = 0; pass < 11; ++pass)
        runner.pollAll();
    fixture.hub.waitUntilIdle();
    int requests = 0;
    for (auto& m : fixture.emulated.getReceivedMessages())
        requests += rawOf (m) == rawOf (briselBootloaderModeRequest()) ? 1 : 0;
    EXPECT_EQ (requests, 3);

    // Cancel in the request window.
    runner.cancelAll();
    EXPECT_EQ (device->getStatus(), DeviceStatus::OPERATION_CANCELLED);

    // Now the device follows the request: it drops its ports and comes back as its bootloader.
    fixture.emulated.setSilent (false);
    fixture.emulated.ignoreBootloaderRequests (0);
    fixture.tickUntil ([&] { return device->getStatus() == DeviceStatus::DEVICE_READY; });
    device->startFirmwareUpdate (firmware);
    runner.pollAll();
    ASSERT_TRUE (fixture.tickUntil ([&]
    {
        for (auto* record : fixture.manager->getConnectedDevices())
            if (record->device != nullptr && record->device->getModelName() == "BriselBoot")
                return true;
        return false;
    }));
    EXPECT_TRUE (fixture.emulated.isInBootloader());
    EXPECT_TRUE (fixture.emulated.getPortIdentifier().contains ("PID_12E1"));
    EXPECT_EQ (fixture.emulated.getPortName(), "BriselBoot");
    EXPECT_EQ (ManagerWithBrisel::implementationOf (*device).getBootloaderRequest(), nullptr);
    EXPECT_FALSE (runner.pollAll());
}
