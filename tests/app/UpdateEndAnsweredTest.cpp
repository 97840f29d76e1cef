#include "FamilyFirmwareFiles.h"
#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
using namespace Lumenstation::test::FamilyFirmwareFiles;

/** A kind of firmware transfer whose device restarts after its update, as --emulate-devices names
    the device, started in normal mode. */
struct TransferKind
{
    const char* preset;
    const char* extension;
    std::function<Bytes()> file;
    std::function<Bytes (EmulatedDevice&)> written;
    /** What the device should hold: the file, or the Fennick's messages unscrambled. */
    std::function<Bytes()> image;
    /** For a family whose firmware is a run of messages: how many the file holds. */
    int messages = 0;

    friend void PrintTo (const TransferKind& k, std::ostream* os) { *os << k.preset; }
};

const TransferKind kinds[] {
    { "Tarvik",  ".bin", rawFile, blockImage },
    { "Halvo",   ".bin", rawFile, blockImage },
    { "Merrow",  ".bin", rawFile, blockImage },
    { "Brisel",  ".bin", rawFile, briselImage },
    { "Ystrel",  ".bin", rawFile, ystrelImage },
    { "Kelpin",  ".bin", rawFile, blockImage },
    { "Quenta",  ".bin", rawFile, quentaImage },
    { "Castel",  ".syx", castelFile, castelMessages, castelFile, 3 },
    { "Fennick", ".fw",  fennickFile, fennickImage, fennickPlain, 3 },
};

/** Updates the device from a file of its kind through the menu, as the user does (pressing Update
    where its bootloader shows its own page), with each transfer step polled by hand: a step; the
    device takes it and answers (and restarts, where it does); a tick of the device manager comes
    before the message loop hands the answer over, then the loop runs and another tick follows.
    No transfer is polled between the answer and those ticks. Returns the boxes' titles. */
juce::String updateThroughTheMenu (ProgramWithDevice& program, const TransferKind& kind)
{
    auto& runner = program.tasks();

    const auto bytes = kind.file();
    const auto file = program.home.getFolder().getChildFile (juce::String ("firmware") + kind.extension);
    if (! file.replaceWithData (bytes.data(), bytes.size()))
        return "(the file was not written)";

    program.dialogs.addChooserAnswer (file);
    if (! program.invoke (deviceFirmwareUpgrade))
        return "(the menu command did not run)";

    bool pressed = false, transferStarted = false;
    for (int i = 0; i < 600 && program.dialogs.getMessageBoxes().empty(); ++i)
    {
        if (! transferStarted && runner.getTitles().contains ("Firmware Update"))
        {
            // Once the transfer runs, a restart takes the device away until the test is over.
            transferStarted = true;
            program.emulated().setReconnectDelayMs (600000);
        }

        runner.pollAll();
        // The device takes the step and answers before the manager's tick; a device that had
        // not would test the other order.
        if (! program.hub().waitUntilNothingDueWithin (1000, LumenTest::TestClock::hangMs))
            return "(the device was not done with a step before the tick)";
        program.manager().timerCallback();
        program.manager().stopTimer();
        program.tick();
        program.pressUpdateOnce (pressed);
    }

    juce::StringArray titles;
    for (auto& b : program.dialogs.getMessageBoxes())
        titles.add (b.title);
    return titles.joinIntoString (" | ");
}

struct UpdateEnd : ::testing::TestWithParam<TransferKind> {};
}

// A bootloader restarts into its application right after it answered the end block. Here the
// device manager finds it gone before the transfer is polled again: the answer alone tells that
// the update is done, and no file chosen for it is held after it.
TEST_P (UpdateEnd, AnsweredEndBlockIsASuccessThoughTheDeviceIsGoneBeforeTheNextPoll)
{
    const auto& kind = GetParam();
    ProgramWithDevice program (kind.preset);
    ASSERT_TRUE (program.connectAndSync());
    program.emulated().setRestartAtOnceAfterUpdate (true);
    program.emulated().setUpdateMessageCount (kind.messages);

    EXPECT_EQ (updateThroughTheMenu (program, kind), "Device Update Result");
    EXPECT_FALSE (program.emulated().isPlugged()) << "the device restarted after its answer";
    EXPECT_FALSE (program.manager().holdsChosenFirmware()) << "the chosen file is forgotten with the update done";

    const auto written = kind.written (program.emulated());
    EXPECT_TRUE (holdsFile (written, kind.image ? kind.image() : kind.file())) << "the whole file is on the device (" << written.size() << " bytes)";
}

TEST_P (UpdateEnd, DeviceLostBeforeItAnsweredTheEndBlockFailed)
{
    const auto& kind = GetParam();
    ProgramWithDevice program (kind.preset);
    ASSERT_TRUE (program.connectAndSync());
    program.emulated().setUnplugAtUpdateEnd (true);
    program.emulated().setUpdateMessageCount (kind.messages);

    EXPECT_EQ (updateThroughTheMenu (program, kind), "Cannot Update Firmware");
    EXPECT_FALSE (program.emulated().isPlugged());
}

INSTANTIATE_TEST_SUITE_P (EveryTransferKind, UpdateEnd, ::testing::ValuesIn (kinds),
                          [] (const auto& info) { return std::string (info.param.preset); });

namespace
{
/** The devices whose bootloader runs on their own ports, taking a file of blocks: in it, the
    update from the menu sends the chosen file at once. */
const char* const bootloaderOnItsPorts[] { "Tarvik", "Dovrin", "Orvane", "Zorvin", "Kelpin" };

struct UpdateInTheBootloader : ::testing::TestWithParam<const char*> {};
}

// The device runs its bootloader when the user updates it from a file chosen in the menu; it
// restarts right after it answered the end block, before the next tick. The file served that
// update: it is not held for the device, which may be back in its bootloader within seconds.
TEST_P (UpdateInTheBootloader, TheChosenFileGoesWithTheUpdateThoughTheDeviceIsGoneBeforeTheNextTick)
{
    const TransferKind kind { GetParam(), ".bin", rawFile, blockImage };
    ProgramWithDevice program (kind.preset);
    ASSERT_TRUE (program.connectAndSync());
    auto& emulated = program.emulated();
    emulated.setReconnectDelayMs (1000);
    emulated.enterBootloader();
    ASSERT_TRUE (program.tickUntil ([&]
    {
        return program.current() != nullptr && program.current()->getBootloaderState() == 1
            && program.current()->getStatus() == DeviceStatus::DEVICE_READY;
    }, 60));
    emulated.setRestartAtOnceAfterUpdate (true);

    EXPECT_EQ (updateThroughTheMenu (program, kind), "Device Update Result");
    EXPECT_FALSE (emulated.isPlugged()) << "the device restarted after its answer";
    EXPECT_TRUE (holdsFile (kind.written (emulated), kind.file())) << "the chosen file is on the device";
    EXPECT_FALSE (program.manager().holdsChosenFirmware());
}

INSTANTIATE_TEST_SUITE_P (BootloaderOnItsPorts, UpdateInTheBootloader, ::testing::ValuesIn (bootloaderOnItsPorts),
                          [] (const auto& info) { return std::string (info.param); });
