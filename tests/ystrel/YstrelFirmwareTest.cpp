#include "YstrelTestSupport.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "devices/ystrel/YstrelFirmwareUpdateThread.h"
#include "devices/ystrel/YstrelProtocol.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/ystrel/EmulatedYstrel.h"

using namespace Lumenstation;
using namespace YstrelTest;

namespace
{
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

    /** Stand-in for the bootloader-mode device: it hands the transfer's acknowledgements back the
        way the bootloader implementation does (status 00 fails the update, any other answer
        releases the next block). */
    struct BootloaderStandIn : Device
    {
        void processIncomingMidi() override
        {
            for (const auto& m : processingMessages)
            {
                const auto* body = m.getSysExData();
                const int length = m.isSysEx() ? m.getSysExDataSize() : 0;
                if (! YstrelProtocol::isYstrelSysEx (body, length) || body[7] < 1 || body[7] > 3 || transfer == nullptr)
                    continue;

                if (length > 8 && body[8] == 0)
                    setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
                else
                    transfer->waitingForAnswer = false;
            }
        }

        FirmwareTransferStepper* transfer = nullptr;
    };

    /** The emulated keyboard in its bootloader on the hub, and the transfer polled by hand. */
    struct TransferFixture : ::testing::Test
    {
        TransferFixture()
        {
            keyboard.enterBootloader();
            sender.connect (hub, EmulatedDevices::makePortIdentifier (EmulatedYstrel::bootloaderId, 1));
            sender.device = &standIn;
            standIn.setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        }

        ~TransferFixture() override
        {
            task.reset();
            sender.disconnect();
            hub.waitUntilIdle();
        }

        /** Runs the transfer of a file until it ends; false when it hangs. */
        bool transfer (const juce::File& file)
        {
            auto stepper = makeYstrelFirmwareTransfer (sender, standIn, file);
            standIn.transfer = stepper.get();
            task = runner.start ("Firmware Update", false, std::move (stepper));
            for (int polls = 0; polls < 200; ++polls)
            {
                if (! runner.pollAll())
                    return true;
                if (! pumpUntil ([this] { return ! standIn.transfer->waitingForAnswer
                                                 || standIn.getStatus() == DeviceStatus::FIRMWARE_UPDATE_FAILED; }, 2000))
                    return false;
            }
            return false;
        }

        /** The description and file bytes of every block sent. */
        std::vector<std::pair<juce::String, int>> blocks() const
        {
            std::vector<std::pair<juce::String, int>> result;
            for (auto& s : sender.sent)
            {
                const int packed = s.message.getSysExDataSize() - 8;
                result.push_back ({ s.description, packed - (packed + 7) / 8 });
            }
            return result;
        }

        EmulatedMidiHub hub;
        EmulatedYstrel& keyboard { hub.add<EmulatedYstrel>() };
        RecordingSender sender;
        BootloaderStandIn standIn;
        ManualTaskRunner runner;
        std::unique_ptr<TaskRunner::Task> task;
    };

    using Blocks = std::vector<std::pair<juce::String, int>>;
}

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
        sender.sent.clear();
        hub.waitUntilIdle();
        keyboard.enterBootloader();
        sender.connect (hub, keyboard.getPortIdentifier());
        standIn.setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
        const auto file = writeFirmware (c.size);

        ASSERT_TRUE (transfer (file)) << c.size;
        EXPECT_EQ (blocks(), c.expected) << c.size;
        EXPECT_EQ (standIn.getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE) << c.size;

        juce::MemoryBlock data;
        file.loadFileAsData (data);
        const auto image = keyboard.getFirmwareImage();
        EXPECT_TRUE (keyboard.isFirmwareComplete());
        EXPECT_EQ (image, std::vector<uint8_t> ((const uint8_t*) data.getData(), (const uint8_t*) data.getData() + data.getSize()));
    }
}

TEST_F (TransferFixture, AnAcknowledgementWithoutStatusByteReleasesTheNextBlock)
{
    keyboard.setAckStyle (EmulatedYstrel::AckStyle::withoutStatus);
    ASSERT_TRUE (transfer (writeFirmware (1500)));
    EXPECT_EQ (standIn.getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE);
    EXPECT_EQ (sender.sent.size(), 3u);
}

TEST_F (TransferFixture, ARefusedBlockFailsTheUpdateAndSendsNoMore)
{
    keyboard.setBlockFault (1, EmulatedYstrel::BlockFault::refuse);
    ASSERT_TRUE (transfer (writeFirmware (1500)));
    EXPECT_EQ (standIn.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_EQ (blocks(), (Blocks { { "FW UPDATE START", 512 }, { "FW UPDATE", 512 } }));
}

TEST_F (TransferFixture, AMissingFileFailsBeforeAnythingIsSent)
{
    ASSERT_TRUE (transfer (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no-such-ystrel-firmware.bin")));
    EXPECT_EQ (standIn.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_TRUE (sender.sent.empty());
}

TEST (YstrelBootloaderRequest, AsksEveryFivePollsUntilCancelled)
{
    RecordingSender sender;
    ManualTaskRunner runner;
    auto i = std::make_unique<YstrelDeviceImpl> (&sender);
    i->setTaskRunner (runner);
    auto* imp = i.get();
    YstrelDevice device (std::move (i));

    const auto file = writeFirmware (10);
    device.startFirmwareUpdate (file);
    EXPECT_EQ (device.getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_EQ (ystrelFirmwarePath, file.getFullPathName());
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Ystrel Bootloader Mode..."));

    // Polls are 100 ms apart: requests at 100, 600 and 1100 ms.
    std::vector<int> requestPolls;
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
    runner.pollAll();
    EXPECT_EQ (sender.count ("Request Bootloader Mode"), 3);

    EXPECT_FALSE (imp->isBootloaderRequestRunning());
    imp->stopFirmwareUpdate();
}

TEST (YstrelBootloaderRequest, TheKeyboardComesBackAsItsBootloader)
{
    EmulatedMidiHub hub;
    auto& keyboard = hub.add<EmulatedYstrel>();
    {
        RecordingSender sender (hub, keyboard.getPortIdentifier());
        sender.sendToMidiOutputs (YstrelProtocol::ystrelBootloaderRequest(), "Request Bootloader Mode");
        hub.waitUntilIdle();
    }
    EXPECT_TRUE (keyboard.isInBootloader());
    EXPECT_TRUE (keyboard.getPortIdentifier().contains ("PID_1299"));
    hub.waitUntilIdle();
}

TEST (YstrelFactoryReset, TheKeyboardRestoresItsFactoryValues)
{
    EmulatedMidiHub hub;
    auto& keyboard = hub.add<EmulatedYstrel>();
    const int factoryOctave = keyboard.getValue (0x1a);
    keyboard.setValue (0x1a, -1, 0, factoryOctave + 2);
    {
        RecordingSender sender (hub, keyboard.getPortIdentifier());
        sender.sendToMidiOutputs (YstrelProtocol::ystrelFactoryReset(), "Factory Reset");
        hub.waitUntilIdle();
    }
    EXPECT_EQ (keyboard.getNumFactoryResets(), 1);
    EXPECT_EQ (keyboard.getValue (0x1a), factoryOctave);
}
