#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/castel/CastelDevice.h"
#include "devices/castel/CastelDeviceImpl.h"
#include "devices/fennick/FennickDevice.h"
#include "devices/fennick/FennickDeviceImpl.h"
#include "devices/quenta/QuentaDevice.h"
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/versioned/core/VersionedStandardImp.h"
#include "emulation/FamilyEmulatedDevice.h"
#include "emulation/brisel/EmulatedBrisel.h"
#include "emulation/castel/EmulatedCastel.h"
#include "emulation/fennick/EmulatedFennick.h"
#include "emulation/quenta/EmulatedQuenta.h"
#include "emulation/ystrel/EmulatedYstrel.h"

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

namespace
{
/** A family whose firmware goes through a bootloader-mode device of its own, started in normal
    mode. Its request window runs on a runner the test polls and cancels. */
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
    std::function<void (Device&, TaskRunner&)> runRequestsOn;
    std::function<bool (EmulatedDevice&)> receivedFirmware;
    End end = End::cancel;

    std::string name() const
    {
        static const char* const endNames[] { "", "BackInNormalMode", "BackAsBootloaderAfterTheBound" };
        return std::string (preset) + endNames[(int) end];
    }
    friend void PrintTo (const HandOverFamily& f, std::ostream* os) { *os << f.name(); }
};

void versionedRunner (Device& d, TaskRunner& r)
{
    dynamic_cast<VersionedStandardImp&> (*dynamic_cast<VersionedDevice&> (d).getImplementation()).setTaskRunner (r);
}

void briselRunner (Device& d, TaskRunner& r)  { dynamic_cast<BriselDevice&> (d).setTaskRunner (r); }
void fennickRunner (Device& d, TaskRunner& r) { dynamic_cast<FennickDeviceImpl&> (*dynamic_cast<FennickDevice&> (d).getImplementation()).setTaskRunner (r); }
void quentaRunner (Device& d, TaskRunner& r)  { dynamic_cast<QuentaDevice&> (d).getImplementation()->setTaskRunners (r, r); }
void ystrelRunner (Device& d, TaskRunner& r)  { dynamic_cast<YstrelDeviceImpl&> (*dynamic_cast<YstrelDevice&> (d).getImplementation()).setTaskRunner (r); }
void castelRunner (Device& d, TaskRunner& r)  { dynamic_cast<CastelDeviceImpl&> (*dynamic_cast<CastelDevice&> (d).getImplementation()).setTaskRunner (r); }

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
    { "Halvo",   11, versionedRunner, blocksReceived },
    // The Merrow asks again every half second until it is stopped: only Cancel ends the window.
    { "Merrow",  11, versionedRunner, blocksReceived },
    { "Brisel",  11, briselRunner,    briselReceived },
    { "Brisel",  11, briselRunner,    briselReceived, End::backInNormalMode },
    { "Castel",   0, castelRunner,    castelReceived },
    // The Fennick's request leaves the device in "firmware update ready" (10).
    { "Fennick",  0, fennickRunner,   fennickReceived },
    { "Quenta",   0, quentaRunner,    quentaReceived },
    { "Ystrel",   0, ystrelRunner,    ystrelReceived },
    { "Halvo",   11, versionedRunner, blocksReceived, End::backAsBootloaderAfterTheBound },
};

struct CancelledBootloaderRequest : ::testing::TestWithParam<HandOverFamily> {};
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
    family.runRequestsOn (*program.current(), runner);

    const std::vector<juce::uint8> bytes (700, 0x5a);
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
            // A kept path waits 30 s for the device, the device manager ticking every 500 ms.
            for (int i = 0; i <= 30000 / 500; ++i)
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
