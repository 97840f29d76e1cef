/*
 * Takes a firmware update from the application-mode device, through a restart, to a finished
 * transfer in bootloader mode, against an emulated sequencer on a test clock. The setup gives the
 * manager two registry devices, the application one and its bootloader, and one template function
 * plays the same scenario for both families. The global held path links the two halves: starting
 * the update on the application device sets it, and it is empty again once the bootloader device
 * has finished. The order is fixed: application ready, update started, ports gone, bootloader
 * ready, and then the explicit start of the transfer.
 */
#include <gtest/gtest.h>
#include "devices/core/DeviceIdentity.h"
#include "devices/core/bootloader/BootloaderDevices.h"
#include "devices/core/bootloader/HalvoFirmwareTransfer.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "emulation/versioned/EmulatedSequencer.h"
#include "../support/FamilyOnTheDeviceManager.h"

using namespace Lumenstation;

namespace
{
    /** The family's application-mode device on the real device manager (FamilyOnTheDeviceManager),
        with the family's bootloader-mode device and its transfer added at its registry index. */
    template <typename Facade, typename Imp, typename Emulated, typename BootFacade, typename BootImp>
    struct SequencerUpdateSetup : LumenTest::FamilyOnTheDeviceManager<Facade, Imp, Emulated>
    {
        SequencerUpdateSetup (int applicationIndex, int bootloaderIndex, FirmwareTransferFactory transfer)
            : LumenTest::FamilyOnTheDeviceManager<Facade, Imp, Emulated> ("", 400)
        {
            // Whatever manager the base holds is replaced here, so the device pointer has to be
            // looked up again from the new one below.
            this->manager = std::make_unique<LumenstationComponent> (&this->owner, this->hub, this->restarter, this->dialogs,
                [=] (AppEnvironment& sender)
                {
                    // Both lambdas capture by value, so the indexes and the transfer factory stay
                    // valid when the manager calls them after this constructor's parameters are
                    // gone.
                    return DeviceRegistry::create (sender, [=] (int index, AppEnvironment& s) -> std::unique_ptr<Device>
                    {
                        if (index == applicationIndex)
                            return std::make_unique<Facade> (std::make_unique<Imp> (&s));
                        if (index == bootloaderIndex)
                            return std::make_unique<BootFacade> (std::make_unique<BootImp> (&s, transfer));
                        // With null for any other index, the application and bootloader devices
                        // are the only two this factory makes.
                        return nullptr;
                    });
                });
            // Stopped so that no real-time timer callback of the manager comes between the ticks
            // the test drives itself.
            this->manager->stopTimer();
            this->device = this->manager->getRegistryDevice (applicationIndex);
            // The cast gives null for any other kind of device, so the index must be the one the
            // factory above answers with BootFacade.
            bootloader = dynamic_cast<BootloaderDevice*> (this->manager->getRegistryDevice (bootloaderIndex));
            this->runOnTestClock();
            // The bootloader's tasks are put on the test clock's runner too, so the transfer moves
            // on with the same ticks as the rest of the test.
            bootloader->getImplementation().setTaskRunner (this->clock.tasks);
        }

        // Not owned: it points at a device obtained from the manager and must not be used after
        // that manager is replaced.
        BootloaderDevice* bootloader = nullptr;
    };

    // The size is also the seed, so a given size yields the same bytes on each run and a failure
    // can be repeated. Values run from 0 to 255, which includes bytes above 0x7f that cannot
    // travel unencoded in a SysEx message.
    juce::MemoryBlock randomFirmware (int size)
    {
        juce::MemoryBlock data ((size_t) size);
        juce::Random random (size);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = (char) random.nextInt (256);
        return data;
    }
}

// Returns void because the ASSERT macros need it; a failed one leaves this function only, so the
// tests call it as their last step.
template <typename Setup>
void expectUpdateThroughTheBootloader (Setup& setup, juce::String& heldPath, const juce::String& bootloaderName,
                                      const juce::String& bootloaderId, int bootloaderFirmware)
{
    auto& emulated = setup.emulated;
    // Keeps the ports away for 1000 ms after the restart, so that the unplugged state lasts long
    // enough to be seen below.
    emulated.setReconnectDelayMs (1000);
    auto& application = *setup.device;
    ASSERT_NE (setup.bootloader, nullptr);
    auto& bootloader = *setup.bootloader;
    auto& imp = dynamic_cast<VersionedSequencerImp&> (*dynamic_cast<VersionedDevice&> (application).getImplementation());

    ASSERT_TRUE (setup.tickUntil ([&] { return application.getStatus() == DeviceStatus::DEVICE_READY; }));

    // The file is deleted when this object goes out of scope, so it has to live until the transfer
    // has finished.
    juce::TemporaryFile file (".bin");
    const auto data = randomFirmware (1000);
    ASSERT_TRUE (file.getFile().replaceWithData (data.getData(), data.getSize()));

    application.startFirmwareUpdate (file.getFile());
    // The path is held outside both devices because the device that starts the update is not the
    // one that carries it out.
    EXPECT_EQ (heldPath, file.getFile().getFullPathName());

    // The request makes the device re-enumerate: its ports vanish, the application-mode device is
    // lost with its request stopped, and the bootloader-mode device is connected in its place.
    EXPECT_TRUE (setup.tickUntil ([&] { return ! emulated.isPlugged(); }, 20));
    ASSERT_TRUE (setup.tickUntil ([&] { return bootloader.getStatus() == DeviceStatus::DEVICE_READY; }));
    EXPECT_TRUE (emulated.isInBootloader());
    EXPECT_EQ (emulated.getPortName(), bootloaderName);
    EXPECT_TRUE (emulated.getPortIdentifier().contains (bootloaderId));
    EXPECT_NE (application.getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (imp.getBootloaderRequest(), nullptr);

    // The bootloader told its own versions.
    const auto answers = emulated.getSentMessages();
    ASSERT_FALSE (answers.empty());
    const auto info = EmulatedDevice::sysExBody (answers.back());
    // Guards the indexed reads below, which go up to byte 13.
    ASSERT_EQ (info.size(), 14u);
    EXPECT_EQ (info[7], 0x00);
    // Three bytes, highest first, are folded into one number: 01 04 00 gives 0x010400.
    EXPECT_EQ ((info[11] << 16) | (info[12] << 8) | info[13], bootloaderFirmware);

    // The update does not start by itself; Update on the bootloader display takes the held file.
    EXPECT_FALSE (emulated.isFirmwareComplete());
    bootloader.startUpdate();
    ASSERT_TRUE (setup.tickUntil ([&] { return bootloader.getStatus() == DeviceStatus::FIRMWARE_UPDATE_DONE; }));
    const auto image = emulated.getFirmwareImage();
    EXPECT_TRUE (emulated.isFirmwareComplete());
    // MemoryBlock equality covers length as well as content, so padding left at the end of the
    // image would fail here.
    EXPECT_EQ (juce::MemoryBlock (image.data(), image.size()), data);
    EXPECT_TRUE (heldPath.isEmpty());

    emulated.unplug();
    // The condition is never true, so the full limit of 3 is used up and the manager can react to
    // the unplugging while the setup still exists. The false result is expected and ignored.
    setup.tickUntil ([] { return false; }, 3);
    setup.dialogs.clear();
}

TEST (SequencerBootloaderUpdate, HalvoRestartsAsItsBootloaderWhichTakesTheHeldFile)
{
    // Index 5 is the application device and 6 its bootloader; they must differ, because the
    // factory compares with the application index first.
    SequencerUpdateSetup<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo, HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400>
        setup (5, 6, makeHalvoFirmwareTransfer);
    expectUpdateThroughTheBootloader (setup, halvoFirmwarePath, "HALVO", "PID_128E", 0x010400);
}

TEST (SequencerBootloaderUpdate, MerrowRestartsAsItsBootloaderWhichTakesTheHeldFile)
{
    SequencerUpdateSetup<MerrowDevice, MerrowDeviceImpV010800, EmulatedMerrow, MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800>
        setup (7, 8, makeMerrowFirmwareTransfer);
    expectUpdateThroughTheBootloader (setup, merrowFirmwarePath, "Dalvester MERROW", "PID_1290", 0x010800);
}
