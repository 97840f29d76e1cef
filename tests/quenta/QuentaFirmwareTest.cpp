#include "QuentaTestSupport.h"
#include "support/DeviceTestSupport.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/bootloader/BootloaderDisplayComponent.h"
#include "emulation/EmulatedSevenBit.h"

using namespace Lumenstation;
using namespace QuentaTest;

namespace
{
    struct Sent { int command; size_t dataBytes; Bytes data; };

    /** The firmware messages the bootloader received: command and unpacked payload. */
    std::vector<Sent> firmwareMessages (const EmulatedQuenta& e)
    {
        std::vector<Sent> out;
        for (auto& m : e.getReceivedMessages())
        {
            const auto body = EmulatedDevice::sysExBody (m);
            if (body.size() < 6 || body[5] > 0x05 || body[5] == 0x00 || body[5] == 0x04)
                continue;
            auto data = EmulatedSevenBit::unpack (body.data() + 6, body.size() - 6);
            out.push_back ({ body[5], data.size(), data });
        }
        return out;
    }

    juce::File writeFirmware (const juce::TemporaryFile& tmp, size_t size)
    {
        juce::MemoryBlock block (size);
        juce::Random r (1234);
        for (size_t i = 0; i < size; ++i)
            static_cast<char*> (block.getData())[i] = (char) r.nextInt (256);
        tmp.getFile().replaceWithData (block.getData(), block.getSize());
        return tmp.getFile();
    }

    Bytes fileBytes (const juce::File& f)
    {
        juce::MemoryBlock b;
        f.loadFileAsData (b);
        return Bytes (static_cast<const juce::uint8*> (b.getData()), static_cast<const juce::uint8*> (b.getData()) + b.getSize());
    }
}

struct QuentaFirmware : QuentaOnTheDeviceManager
{
    /** The emulated Quenta restarts into its bootloader, and the device manager connects the
        family's bootloader-mode device. */
    bool connectBootloader()
    {
        if (! emulated.isInBootloader())
            emulated.enterBootloader();
        return runUntil ([this] { return manager->getCurrentDevice() != nullptr
                                         && manager->getCurrentDevice()->device == bootloader
                                         && bootloader->getStatus() == DeviceStatus::DEVICE_READY; });
    }

    bool isTransferRunning() { return bootloader->getImplementation().isTransferRunning(); }

    /** The user presses Update on the bootloader page, which takes the file waiting in the
        family's firmware path. */
    void pressUpdate()
    {
        emulated.clearMessageLog();
        auto* page = dynamic_cast<BootloaderDisplayComponent*> (manager->getCurrentPage());
        ASSERT_NE (page, nullptr);
        page->getUpdateButton().triggerClick();
        pump();
    }

    /** Runs the transfer of a file against the emulated bootloader until it ends. */
    void transfer (const juce::File& file)
    {
        quentaFirmwarePath = file.getFullPathName();
        pressUpdate();
        for (int i = 0; i < 200 && isTransferRunning(); ++i)
            poll();
        EXPECT_FALSE (isTransferRunning());
    }
};

TEST_F (QuentaFirmware, FromTheApplicationToTheImage)
{
    ASSERT_TRUE (connectAndSync());
    juce::TemporaryFile tmp (".bin");
    const auto file = writeFirmware (tmp, 1300);

    device->startFirmwareUpdate (file);
    EXPECT_EQ (quentaFirmwarePath, file.getFullPathName());
    EXPECT_EQ (status(), DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);

    owner.clear();
    poll();
    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Request BootLoader Mode", "Request BootLoader Mode" }));
    ASSERT_TRUE (connectBootloader());
    EXPECT_FALSE (device->getImplementation()->isBootloaderRequestRunning());

    pressUpdate();
    EXPECT_TRUE (quentaFirmwarePath.isEmpty());
    for (int i = 0; i < 200 && isTransferRunning(); ++i)
        poll();
    EXPECT_EQ (bootloader->getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE);
    EXPECT_TRUE (emulated.isFirmwareComplete());
    EXPECT_EQ (emulated.getFirmwareImage(), fileBytes (file));

    const auto sent = firmwareMessages (emulated);
    ASSERT_EQ (sent.size(), 4u);
    EXPECT_EQ (hex (sent[0].data), "00000514");
}

TEST_F (QuentaFirmware, BlockSequencesFollowTheFileLength)
{
    ASSERT_TRUE (connectBootloader());

    struct Case { size_t length; std::vector<std::pair<int, size_t>> sequence; };
    const Case cases[] {
        { 300,  { { 5, 4 }, { 1, 300 }, { 3, 0 } } },
        { 1024, { { 5, 4 }, { 1, 512 }, { 2, 512 }, { 3, 0 } } },
        { 1300, { { 5, 4 }, { 1, 512 }, { 2, 512 }, { 3, 276 } } },
        { 1600, { { 5, 4 }, { 1, 512 }, { 2, 512 }, { 2, 512 }, { 3, 64 } } },
    };

    for (auto& c : cases)
    {
        juce::TemporaryFile tmp (".bin");
        const auto file = writeFirmware (tmp, c.length);
        transfer (file);

        std::vector<std::pair<int, size_t>> got;
        for (auto& s : firmwareMessages (emulated))
            got.push_back ({ s.command, s.dataBytes });
        EXPECT_EQ (got, c.sequence) << c.length;
        EXPECT_EQ (emulated.getFirmwareImage(), fileBytes (file)) << c.length;
        EXPECT_EQ (bootloader->getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE) << c.length;

        // The program's done message went out after the end answer.
        const auto received = emulated.getReceivedMessages();
        ASSERT_FALSE (received.empty());
        EXPECT_EQ (hex (received.back()), "F00020327F640DF7");
        // The new firmware runs: the application comes back before the next transfer.
        ASSERT_TRUE (runUntil ([this] { return ! emulated.isInBootloader() && status() == DeviceStatus::DEVICE_BUSY; }));
        ASSERT_TRUE (connectBootloader());
    }
}

TEST_F (QuentaFirmware, RefusalMissingFileAndSilentEnd)
{
    ASSERT_TRUE (connectBootloader());
    juce::TemporaryFile tmp (".bin");
    const auto file = writeFirmware (tmp, 1300);

    // A refused data block: failed, nothing more sent.
    emulated.refuseBlock (1);
    transfer (file);
    EXPECT_EQ (bootloader->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_EQ (firmwareMessages (emulated).size(), 3u);
    emulated.refuseBlock (-1);

    // No answer to the end block: the transfer waits (status 12) and never claims success.
    emulated.setEndBlockUnanswered (true);
    quentaFirmwarePath = file.getFullPathName();
    pressUpdate();
    poll (100);
    EXPECT_TRUE (isTransferRunning());
    EXPECT_EQ (bootloader->getStatus(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    EXPECT_EQ (firmwareMessages (emulated).back().command, 0x03);
    bootloader->stopFirmwareUpdate();

    // A missing file fails at once without sending; an empty one, which the Quenta does not
    // send, is refused before anything is sent, and no transfer failed.
    transfer (juce::File ("/nonexistent/quenta/firmware.bin"));
    EXPECT_EQ (bootloader->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_TRUE (firmwareMessages (emulated).empty());

    juce::TemporaryFile empty (".bin");
    empty.getFile().create();
    transfer (empty.getFile());
    EXPECT_NE (bootloader->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_TRUE (firmwareMessages (emulated).empty());
}

TEST_F (QuentaFirmware, AFileLargerThanTheDeviceTakesIsRefusedUnsent)
{
    // A firmware file may hold at most 16 MiB; the one byte over it is the only byte written,
    // so the file takes no room on the disk.
    ASSERT_TRUE (connectBootloader());
    juce::TemporaryFile tmp (".bin");
    {
        juce::FileOutputStream out (tmp.getFile());
        ASSERT_TRUE (out.setPosition ((juce::int64) 16 << 20));
        out.writeByte (1);
    }
    ASSERT_EQ (tmp.getFile().getSize(), ((juce::int64) 16 << 20) + 1);

    DeviceTest::RecordingLogger log;
    transfer (tmp.getFile());
    // Refused before anything is sent: the user is told why, and no transfer failed.
    EXPECT_NE (bootloader->getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
    EXPECT_TRUE (firmwareMessages (emulated).empty());
    EXPECT_TRUE (log.contains ("it is too large (16777217 bytes, at most 16777216)"));
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_TRUE (dialogs.getMessageBoxes()[0].text.contains ("it is too large (16777217 bytes, at most 16777216)"));
}

TEST_F (QuentaOnTheDeviceManager, BootloaderRequestThenStatusPollsThenNotResponding)
{
    ASSERT_TRUE (connectAndSync());
    emulated.setSilent (true);
    owner.clear();

    device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    device->requestBootloaderMode();
    poll (5);
    EXPECT_EQ (owner.descriptions(), juce::StringArray ({ "Request BootLoader Mode", "Request BootLoader Mode" }));

    // Once the status leaves 7: three status requests 300 ms apart, then 17.
    device->setStatus (DeviceStatus::BOOTLOADER_STATUS_REQUESTED);
    std::vector<int> requestPolls;
    for (int p = 1; p <= 12 && status() != DeviceStatus::DEVICE_NOT_RESPONDING; ++p)
    {
        const auto before = owner.descriptions().size();
        poll();
        if (owner.descriptions().size() > before)
        {
            EXPECT_EQ (owner.descriptions()[before], "Get BootLoader Status");
            requestPolls.push_back (p);
        }
    }
    EXPECT_EQ (requestPolls, (std::vector<int> { 1, 4, 7 }));
    EXPECT_EQ (status(), DeviceStatus::DEVICE_NOT_RESPONDING);
    EXPECT_FALSE (device->getImplementation()->isBootloaderRequestRunning());
}
