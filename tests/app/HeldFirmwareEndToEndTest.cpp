#include "FamilyFirmwareFiles.h"
#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "emulation/FamilyEmulatedDevice.h"
#include "emulation/brisel/EmulatedBrisel.h"
#include "emulation/castel/EmulatedCastel.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "emulation/ystrel/EmulatedYstrel.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
/** A kept firmware file or path waits 30 s for a device, the device manager ticking every 500 ms. */
constexpr int boundTicks = 30000 / 500;
}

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

namespace
{
/** A family whose firmware goes through a bootloader-mode device of its own, started in normal
    mode. Its request window runs on a runner of the test's own, which it polls and cancels. */
struct HandOverFamily
{
    /** How the attempt in normal mode ends. */
    enum class End
    {
        cancel,                        // the user presses Cancel in the request window
        backInNormalMode,              // the device is unplugged and comes back in normal mode
        backAsBootloaderAfterTheBound  // it is unplugged and comes back as its bootloader only
                                       // after the 30 s that a kept firmware path waits
    };

    const char* preset;
    /** Requests the device ignores before the attempt ends (0: it ends before the first one). */
    int pollsBeforeEnd;
    std::function<bool (EmulatedDevice&)> receivedFirmware;
    End end = End::cancel;

    std::string name() const
    {
        static const char* const endNames[] { "", "BackInNormalMode", "BackAsBootloaderAfterTheBound" };
        return std::string (preset) + endNames[(int) end];
    }
    friend void PrintTo (const HandOverFamily& f, std::ostream* os) { *os << f.name(); }
};

bool blocksReceived (EmulatedDevice& e)  { return dynamic_cast<FamilyEmulatedDevice&> (e).getNumBlocksReceived() > 0; }
bool briselReceived (EmulatedDevice& e)  { return ! dynamic_cast<EmulatedBrisel&> (e).getImage().empty(); }
bool castelReceived (EmulatedDevice& e)  { return ! dynamic_cast<EmulatedCastel&> (e).getFirmwareMessages().empty(); }
bool fennickReceived (EmulatedDevice& e) { return dynamic_cast<EmulatedFennick&> (e).getNumFirmwareMessages() > 0; }
bool quentaReceived (EmulatedDevice& e)  { return ! dynamic_cast<EmulatedQuenta&> (e).getFirmwareImage().empty(); }
bool ystrelReceived (EmulatedDevice& e)  { return dynamic_cast<EmulatedYstrel&> (e).getNumBlocksReceived() > 0; }

using End = HandOverFamily::End;

// The devices that do not ignore the request would restart at the first one: the user cancels
// before it goes out.
const HandOverFamily handOverFamilies[] {
    { "Halvo",   11, blocksReceived },
    // The Merrow asks again every half second until it is stopped: only Cancel ends the window.
    { "Merrow",  11, blocksReceived },
    { "Brisel",  11, briselReceived },
    { "Brisel",  11, briselReceived, End::backInNormalMode },
    { "Castel",   0, castelReceived },
    // The Fennick's request leaves the device in "firmware update ready" (10).
    { "Fennick",  0, fennickReceived },
    { "Quenta",   0, quentaReceived },
    { "Ystrel",   0, ystrelReceived },
    { "Halvo",   11, blocksReceived, End::backAsBootloaderAfterTheBound },
};

struct CancelledBootloaderRequest : ::testing::TestWithParam<HandOverFamily> {};

/** A file the family's update takes when it is chosen: the Castel's and the Fennick's must hold
    their SysEx messages, any bytes do for the others. */
std::vector<juce::uint8> firmwareTakenBy (const HandOverFamily& family)
{
    using namespace Lumenstation::test::FamilyFirmwareFiles;
    const juce::String preset (family.preset);
    return preset == "Castel" ? castelFile() : preset == "Fennick" ? fennickFile() : std::vector<juce::uint8> (700, 0x5a);
}
}

TEST_P (CancelledBootloaderRequest, LeavesNoFileForALaterVisitToTheBootloader)
{
    const auto& family = GetParam();
    ManualTaskRunner runner;   // outlives the program, whose device holds it
    ProgramWithDevice program (family.preset);
    ASSERT_TRUE (program.connectAndSync());
    auto& emulated = program.emulated();
    if (auto* ignoring = dynamic_cast<FamilyEmulatedDevice*> (&emulated))
        ignoring->ignoreBootloaderRequests (100);
    ProgramWithDevice::handTasksOf (*program.current(), runner);

    const auto bytes = firmwareTakenBy (family);
    const auto file = program.home.getFolder().getChildFile ("firmware.bin");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));

    // The device stays in normal mode; the user gives up in the request window (or unplugs it).
    for (int i = 0; i < family.pollsBeforeEnd; ++i)
    {
        runner.pollAll();
        program.tick();
    }
    ASSERT_FALSE (emulated.isInBootloader());
    switch (family.end)
    {
        case End::cancel:
            ASSERT_EQ (runner.pressCancel(), 1) << "the request window has a Cancel button";
            EXPECT_TRUE (program.tickUntil ([&] { return program.current()->getStatus() == DeviceStatus::DEVICE_READY; }, 10))
                << "the device is ready again";
            break;

        case End::backInNormalMode:
            emulated.unplug();
            ASSERT_TRUE (program.tickUntil ([&] { return program.current() == nullptr; }, 10));
            emulated.replug();
            ASSERT_TRUE (program.connectAndSync());
            break;

        case End::backAsBootloaderAfterTheBound:
            emulated.unplug();
            ASSERT_TRUE (program.tickUntil ([&] { return program.current() == nullptr; }, 10));
            for (int i = 0; i <= boundTicks; ++i)
                program.tick();
            break;
    }

    // Later the user restarts the device into its bootloader by hand and presses Update.
    emulated.setReconnectDelayMs (1000);
    emulated.enterBootloader();
    BootloaderDisplayComponent* display = nullptr;
    ASSERT_TRUE (program.tickUntil ([&]
    {
        display = dynamic_cast<BootloaderDisplayComponent*> (program.manager().getCurrentPage());
        return display != nullptr && program.current()->getStatus() == DeviceStatus::DEVICE_READY;
    }, 60));
    display->getUpdateButton().onClick();
    program.tickUntil ([] { return false; }, 10);

    EXPECT_EQ (program.dialogs.getChooserRequests().size(), 2u) << "the bootloader asks for a file";
    EXPECT_FALSE (family.receivedFirmware (emulated)) << "nothing of the earlier file reaches the bootloader";
}

INSTANTIATE_TEST_SUITE_P (BootloaderFamilies, CancelledBootloaderRequest, ::testing::ValuesIn (handOverFamilies),
                          [] (const auto& info) { return info.param.name(); });

namespace
{
/** An update started from the menu in normal mode and left before the bootloader-mode device's
    Update was pressed. */
struct LeftUpdate
{
    enum class Course
    {
        backAfterTheBound,       // the bootloader-mode device took the update over, left, and is back
                                 // only after the bound
        backWithinTheBound,      // as above, back within the bound
        secondUpdateWithinTheBound  // before the bootloader-mode device is back, a device of another
                                    // family (`second`) is updated within the bound; the
                                    // bootloader-mode device is back after the bound
    };

    const char* preset;
    const char* extension;
    std::function<std::vector<juce::uint8>()> file;   // a file the family's transfer takes
    std::function<bool (EmulatedDevice&)> receivedFirmware;
    Course course = Course::backAfterTheBound;
    // With a second update: the device updated second, started beside the first one.
    const char* second = nullptr;
    std::function<bool (EmulatedDevice&)> secondReceived;

    std::string name() const
    {
        static const char* const courseNames[] { "BackAfterTheBound", "BackWithinTheBound", "ThenA" };
        return std::string (preset) + courseNames[(int) course]
             + (course == Course::secondUpdateWithinTheBound ? std::string (second) + "Update" : std::string());
    }
    friend void PrintTo (const LeftUpdate& u, std::ostream* os) { *os << u.name(); }
};

using Course = LeftUpdate::Course;
using namespace Lumenstation::test::FamilyFirmwareFiles;

const LeftUpdate leftUpdates[] {
    { "Halvo",   ".bin", rawFile,     blocksReceived },
    { "Merrow",  ".bin", rawFile,     blocksReceived },
    { "Brisel",  ".bin", rawFile,     briselReceived },
    { "Castel",  ".syx", castelFile,  castelReceived },
    { "Fennick", ".fw",  fennickFile, fennickReceived },
    { "Quenta",  ".bin", rawFile,     quentaReceived },
    { "Ystrel",  ".bin", rawFile,     ystrelReceived },
    { "Halvo",   ".bin", rawFile,     blocksReceived, Course::backWithinTheBound },
    // The second family has a holder of its own (Brisel) or none (Kelpin).
    { "Halvo",   ".bin", rawFile,     blocksReceived, Course::secondUpdateWithinTheBound, "Brisel", briselReceived },
    { "Halvo",   ".bin", rawFile,     blocksReceived, Course::secondUpdateWithinTheBound, "Kelpin", blocksReceived },
};

struct KeptFirmwarePath : ::testing::TestWithParam<LeftUpdate> {};

BootloaderDisplayComponent* readyBootloaderPage (ProgramWithDevice& program)
{
    auto* display = dynamic_cast<BootloaderDisplayComponent*> (program.manager().getCurrentPage());
    return display != nullptr && program.current() != nullptr
               && program.current()->getStatus() == DeviceStatus::DEVICE_READY ? display : nullptr;
}
}

TEST_P (KeptFirmwarePath, IsWrittenOnlyByADeviceOfItsFamilyBackWithinTheBound)
{
    const auto& update = GetParam();
    const bool secondUpdate = update.course == Course::secondUpdateWithinTheBound;
    ProgramWithDevice program (secondUpdate ? (juce::String (update.preset) + "," + update.second).toRawUTF8() : update.preset);
    ASSERT_TRUE (secondUpdate ? program.selectFirstOfTwo() : program.connectAndSync());
    auto& emulated = program.emulated();
    // With the second update the bootloader-mode device stays away until it is plugged in again.
    emulated.setReconnectDelayMs (secondUpdate ? 24 * 3600 * 1000 : 1000);

    const auto bytes = update.file();
    const auto file = program.home.getFolder().getChildFile (juce::String ("firmware") + update.extension);
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));

    if (secondUpdate)
    {
        // The device restarts as its bootloader, which does not come back yet; the second device
        // is the current one, and the user updates it from a file of its own.
        const int leftAt = program.ticks;
        ASSERT_TRUE (program.tickUntil ([&] { return emulated.isInBootloader(); }, 60));
        // The second device's sync is paced by time (a Kelpin's takes some seconds), on the test's
        // clock as the ticks, which come at the device manager's own period.
        program.tickUntil ([&]
        {
            return program.current() != nullptr && program.current()->getModelName() == update.second
                && program.current()->getStatus() == DeviceStatus::DEVICE_READY;
        }, boundTicks);
        ASSERT_TRUE (program.connectAndSync());
        ASSERT_EQ (program.current()->getModelName(), update.second);
        ASSERT_LT (program.ticks - leftAt, boundTicks) << "the second update starts within the bound";

        const auto secondFile = program.home.getFolder().getChildFile ("second.bin");
        ASSERT_TRUE (secondFile.replaceWithData (bytes.data(), bytes.size()));
        program.dialogs.addChooserAnswer (secondFile);
        ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));
        program.runUntilResult();
        ASSERT_TRUE (program.dialogs.getMessageBoxes().size() == 1 && update.secondReceived (program.emulated (1)))
            << "the " << update.second << "'s update ends with its file written";

        for (int i = 0; i <= boundTicks; ++i)
            program.tick();
        emulated.replug();
        ASSERT_TRUE (program.tickUntil ([&] { return program.manager().getConnectedDevices().size() == 2; }, 20));
        program.select (emulated);
    }
    else
    {
        // The family's bootloader-mode device takes the update over; the user unplugs it without
        // pressing its Update.
        ASSERT_TRUE (program.tickUntil ([&] { return readyBootloaderPage (program) != nullptr; }, 200));
        emulated.unplug();
        ASSERT_TRUE (program.tickUntil ([&] { return program.current() == nullptr; }, 10));
        const int awayTicks = update.course == Course::backAfterTheBound ? boundTicks + 1 : boundTicks / 3;
        for (int i = 0; i < awayTicks; ++i)
            program.tick();
        emulated.replug();
    }

    // The bootloader-mode device is the current one again and the user presses its Update.
    BootloaderDisplayComponent* display = nullptr;
    ASSERT_TRUE (program.tickUntil ([&] { return (display = readyBootloaderPage (program)) != nullptr; }, 60));
    const auto choosersBefore = program.dialogs.getChooserRequests().size();
    const auto boxesBefore = program.dialogs.getMessageBoxes().size();
    display->getUpdateButton().onClick();

    if (update.course == Course::backWithinTheBound)
    {
        ASSERT_TRUE (program.tickUntil ([&] { return program.dialogs.getMessageBoxes().size() > boxesBefore; }, 200));
        EXPECT_EQ (program.dialogs.getChooserRequests().size(), choosersBefore) << "the held file goes on, with no chooser";
        EXPECT_EQ (program.dialogs.getMessageBoxes().back().title, "Device Update Result");
        EXPECT_TRUE (update.receivedFirmware (emulated));
        return;
    }

    program.tickUntil ([] { return false; }, 10);
    EXPECT_EQ (program.dialogs.getChooserRequests().size(), choosersBefore + 1) << "the bootloader asks for a file";
    EXPECT_FALSE (update.receivedFirmware (emulated)) << "nothing of the earlier file reaches the bootloader";
    EXPECT_TRUE (program.home.getLogFile().loadFileAsString().contains (
        update.preset + juce::String (" firmware path ") + file.getFullPathName()
        + " no longer kept for the bootloader-mode device, no device of its family has been current for 30 s"));
}

INSTANTIATE_TEST_SUITE_P (BootloaderFamilies, KeptFirmwarePath, ::testing::ValuesIn (leftUpdates),
                          [] (const auto& info) { return info.param.name(); });
