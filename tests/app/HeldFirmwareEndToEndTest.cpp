#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"
#include "emulation/FamilyEmulatedDevice.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

TEST (HeldFirmwareFile, IsNotWrittenWhenTheDeviceCameBackInNormalModeAndLaterEntersItsBootloader)
{
    ProgramWithDevice program ("Tarvik");
    ASSERT_TRUE (program.connectAndSync());
    auto& emulated = dynamic_cast<FamilyEmulatedDevice&> (program.emulated());

    // The device is hung: it ignores the request for its bootloader and answers nothing, so the
    // program's question for the bootloader status times out.
    emulated.ignoreBootloaderRequests (1);
    emulated.setSilent (true);

    const std::vector<juce::uint8> bytes (700, 0x5a);
    const auto file = program.home.getFolder().getChildFile ("firmware.bin");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));

    // The first block gets no answer, the bootloader request times out and the device is dropped.
    ASSERT_TRUE (program.tickUntil ([&] { return program.current() == nullptr; }, 60));

    // It recovers and is connected again, still running its application.
    emulated.setSilent (false);
    ASSERT_TRUE (program.connectAndSync());
    ASSERT_FALSE (emulated.isInBootloader());

    // Later the user restarts it into its bootloader; the program connects it there and resumes
    // the interrupted update.
    emulated.setReconnectDelayMs (1000);
    emulated.enterBootloader();
    ASSERT_TRUE (program.tickUntil ([&] { return program.current() != nullptr && program.current()->getBootloaderState() == 1; }, 60));
    program.tickUntil ([&] { return ! program.dialogs.getMessageBoxes().empty(); }, 60);

    // The chosen file belonged to the attempt that ended with the normal-mode reconnection: the
    // resume asks the update service (whose answer is the one box) instead of writing it.
    EXPECT_EQ (emulated.getNumBlocksReceived(), 0) << "no block of the chosen file reaches the bootloader";
    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_NE (boxes[0].title, "Device Update Result");
    EXPECT_TRUE (program.home.getLogFile().loadFileAsString().contains (file.getFullPathName() + " no longer held"));
}
