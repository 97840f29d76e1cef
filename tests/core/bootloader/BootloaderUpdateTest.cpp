/*
 * Plays firmware updates end to end against an emulated bootloader, from the update button or
 * startUpdate() to the message box the user sees. Each test connects a bootloader, writes a
 * firmware file and starts the update, then moves time on by hand: runTransfer() polls the
 * transfer and lets answers arrive, and tick() lets the manager act on results and time-outs. One
 * test expects success for both families; the others withhold the end block's answer or unplug the
 * device mid-transfer.
 */
#include "BootloaderTestSupport.h"
#include "core/DeviceManagerFixture.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/bootloader/HalvoFirmwareTransfer.h"
#include "emulation/FamilyEmulatedDevice.h"

namespace Lumenstation::test
{
namespace
{

/** The real device manager over the emulated hub, with the Halvo and Merrow bootloader-mode devices
    in its registry (indices 6 and 8) and their transfers on a runner the test polls. */
struct BootloaderUpdate : DeviceManagerFixture
{
    BootloaderUpdate() : DeviceManagerFixture ([this] (AppEnvironment& sender)
    {
        return DeviceRegistry::create (sender, [this] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
        {
            std::unique_ptr<BootloaderDevice> device;
            if (index == 6)
                device = std::make_unique<HalvoBootloaderDevice> (std::make_unique<HalvoBootloaderDeviceImpV010400> (&s, makeHalvoFirmwareTransfer));
            else if (index == 8)
                device = std::make_unique<MerrowBootloaderDevice> (std::make_unique<MerrowBootloaderDeviceImpV010800> (&s, makeMerrowFirmwareTransfer));
            else
                return nullptr;

            // Puts the transfer on the fixture's runner, so blocks go out when runTransfer() polls
            // and not at a time the test cannot control.
            device->getImplementation().setTaskRunner (runner);
            return device;
        });
    })
    {
        // Each test starts with no file chosen and has to supply one, through the chooser or by
        // setting the path itself.
        halvoFirmwarePath.clear();
        merrowFirmwarePath.clear();
    }

    /** Plugs the emulated bootloader in and lets the manager connect it and read its versions. */
    BootloaderDevice& connect (const char* preset, int registryIndex)
    {
        emulated = dynamic_cast<FamilyEmulatedDevice*> (&hub.addDevice (EmulatedDevices::createPreset (preset, 1)));
        auto& device = dynamic_cast<BootloaderDevice&> (*manager->getRegistryDevice (registryIndex));
        // Connecting takes several rounds of messages and ticks. The loop gives up after six, so
        // the device may come back not ready and the caller should check its status.
        for (int i = 0; i < 6 && device.getStatus() != DeviceStatus::DEVICE_READY; ++i)
        {
            settle();
            tick();
        }
        return device;
    }

    /** Polls the transfer until it ends, letting the answers come back between the polls. */
    void runTransfer()
    {
        // The limit of 50 matters when an answer is missing: the transfer then keeps waiting, and
        // the polls would go on without end.
        for (int i = 0; i < 50 && runner.pollAll(); ++i)
            settle();
        // The poll that ends the loop skips the settle in its body, so whatever it left under way
        // is delivered here.
        settle();
    }

    juce::MemoryBlock writeFirmware (int size)
    {
        juce::MemoryBlock data ((size_t) size);
        // Seeding with the size gives the same bytes on each run, and their full 0 to 255 range
        // exercises the seven-bit packing.
        juce::Random random (size);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = (char) random.nextInt (256);
        firmware.getFile().replaceWithData (data.getData(), data.getSize());
        return data;
    }

    std::vector<DialogLayer::MessageBox> boxes() { return dialogs.getMessageBoxes(); }

    ManualTaskRunner runner;
    FamilyEmulatedDevice* emulated = nullptr;
    juce::TemporaryFile firmware { ".bin" };
};

TEST_F (BootloaderUpdate, UpdateButtonSendsTheFileToTheBootloader)
{
    struct Case { const char* preset; int index; int size; };
    // Neither size is a multiple of 512: 1000 is 512 + 488 and 1100 is 2 * 512 + 76, so both files
    // finish with a short piece.
    for (const auto& c : { Case { "HalvoBootloader", 6, 1000 }, Case { "MerrowBootloader", 8, 1100 } })
    {
        SCOPED_TRACE (c.preset);
        auto& device = connect (c.preset, c.index);
        ASSERT_EQ (device.getStatus(), DeviceStatus::DEVICE_READY);
        ASSERT_NE (manager->getCurrentPage(), nullptr);
        EXPECT_EQ (manager->getCurrentPage(), device.getPage (0)) << "the bootloader display is shown";

        const auto data = writeFirmware (c.size);
        // The answer is queued before the click, because the click is what asks for the file.
        dialogs.addChooserAnswer (firmware.getFile());
        dynamic_cast<BootloaderDisplayComponent&> (*device.getPage (0)).getUpdateButton().onClick();
        runTransfer();

        const auto image = emulated->getFirmwareImage();
        EXPECT_TRUE (emulated->isFirmwareComplete());
        EXPECT_EQ (juce::MemoryBlock (image.data(), image.size()), data);
        EXPECT_EQ (device.getStatus(), DeviceStatus::FIRMWARE_UPDATE_DONE);

        tick();
        ASSERT_EQ (boxes().size(), 1u);
        EXPECT_EQ (boxes()[0].title, "Device Update Result");
        EXPECT_EQ (boxes()[0].text, "Your Device is Up to date");

        // Clears the first family's device and boxes away, or the second round would count two
        // boxes.
        emulated->unplug();
        dialogs.clear();
        settle();
        tick (2);
    }
}

TEST_F (BootloaderUpdate, AnUnansweredEndBlockIsAFailure)
{
    auto& device = connect ("HalvoBootloader", 6);
    writeFirmware (1000);
    // Blocks count from 0: 1000 bytes go out as 512, 488 and an empty end, so block 2 is the end
    // block.
    emulated->setBlockFault (2, FamilyEmulatedDevice::BlockFault::refuse);
    halvoFirmwarePath = firmware.getFile().getFullPathName();

    device.startUpdate();
    runTransfer();
    EXPECT_EQ (emulated->getNumBlocksReceived(), 3);
    EXPECT_EQ (device.getStatus(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);

    // 30 s without an answer fails the update; the next tick reports it.
    tick (60);
    EXPECT_EQ (device.getStatus(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    tick (2);
    ASSERT_FALSE (boxes().empty());
    EXPECT_EQ (boxes()[0].title, "Cannot Update Firmware");
    EXPECT_EQ (boxes()[0].text, "Device upgrade failed, please try again.");
    for (const auto& box : boxes())
        EXPECT_NE (box.title, "Device Update Result");
}

TEST_F (BootloaderUpdate, ABootloaderUnpluggedMidTransferReportsAFailure)
{
    auto& device = connect ("MerrowBootloader", 8);
    writeFirmware (3000);
    // 3000 bytes need six blocks of up to 512, so two messages cannot complete the image.
    emulated->unplugAfterMessages (2);
    merrowFirmwarePath = firmware.getFile().getFullPathName();

    device.startUpdate();
    runTransfer();
    tick (2);

    EXPECT_FALSE (emulated->isFirmwareComplete());
    EXPECT_EQ (device.getStatus(), DeviceStatus::DEVICE_INIT);
    EXPECT_EQ (device.getImplementation().getTransfer(), nullptr) << "the transfer was stopped";
    ASSERT_EQ (boxes().size(), 1u);
    EXPECT_EQ (boxes()[0].title, "Cannot Update Firmware");
}

} // namespace
} // namespace Lumenstation::test
