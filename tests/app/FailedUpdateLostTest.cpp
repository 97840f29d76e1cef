#include "FamilyFirmwareFiles.h"
#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
using namespace Lumenstation::test::FamilyFirmwareFiles;

/** A family's firmware update made to fail: its device leaves one firmware block or message
    unanswered (the second, so that the transfer is under way), and the update fails at the
    answer time-out of the family, whichever part of the program counts it. */
struct FailingUpdate
{
    const char* preset;   // as --emulate-devices names the device; a bootloader preset starts there
    const char* extension;
    Bytes (*file)();
    void (*leaveUnanswered) (EmulatedDevice&);
    /** The firmware blocks or messages the device has taken in its bootloader so far. */
    int (*blocksTaken) (EmulatedDevice&);

    friend void PrintTo (const FailingUpdate& u, std::ostream* os) { *os << u.preset; }
};

Bytes blockFile() { return randomBytes (2000); }

FamilyEmulatedDevice& family (EmulatedDevice& e) { return dynamic_cast<FamilyEmulatedDevice&> (e); }

void secondBlockLost (EmulatedDevice& e)  { family (e).setBlockFault (1, FamilyEmulatedDevice::BlockFault::noAcknowledgement); }
int blocksTaken (EmulatedDevice& e)       { return family (e).getNumBlocksReceived(); }

const FailingUpdate failingUpdates[] {
    // Sent by the device on its own button (the menu), in its bootloader on the same ports.
    { "Kelpin", ".bin", blockFile, secondBlockLost, blocksTaken },
    { "Dovrin", ".bin", blockFile, secondBlockLost, blocksTaken },
    { "Orvane", ".bin", blockFile, secondBlockLost, blocksTaken },
    { "Tarvik", ".bin", blockFile, secondBlockLost, blocksTaken },
    { "Zorvin", ".bin", blockFile, secondBlockLost, blocksTaken },
    // Sent from the family's bootloader-mode device, its Update pressed.
    { "HalvoBootloader", ".bin", blockFile, secondBlockLost, blocksTaken },
    { "MerrowBootloader", ".bin", blockFile, secondBlockLost, blocksTaken },
    { "QuentaBootloader", ".bin", blockFile,
      [] (EmulatedDevice& e) { dynamic_cast<EmulatedQuenta&> (e).setEndBlockUnanswered (true); },
      [] (EmulatedDevice& e) { return dynamic_cast<EmulatedQuenta&> (e).getNumBlocksReceived(); } },
    { "YstrelBootloader", ".bin", blockFile,
      [] (EmulatedDevice& e) { dynamic_cast<EmulatedYstrel&> (e).setBlockFault (1, EmulatedYstrel::BlockFault::noAnswer); },
      [] (EmulatedDevice& e) { return dynamic_cast<EmulatedYstrel&> (e).getNumBlocksReceived(); } },
    { "CastelBootloader", ".syx", castelFile,
      [] (EmulatedDevice& e) { dynamic_cast<EmulatedCastel&> (e).setMessageFault (1, EmulatedCastel::MessageFault::noAnswer); },
      [] (EmulatedDevice& e) { return (int) dynamic_cast<EmulatedCastel&> (e).getFirmwareMessages().size(); } },
    { "BriselBootloader", ".bin", blockFile,
      [] (EmulatedDevice& e) { dynamic_cast<EmulatedBrisel&> (e).setFirmwareBlockFault (1, EmulatedBrisel::BlockFault::noAnswer); },
      [] (EmulatedDevice& e) { return (int) dynamic_cast<EmulatedBrisel&> (e).getBlockSizes().size(); } },
    { "FennickBootloader", ".fw", fennickFile,
      [] (EmulatedDevice& e) { dynamic_cast<EmulatedFennick&> (e).refuseFirmwareMessage (1); },
      [] (EmulatedDevice& e) { return dynamic_cast<EmulatedFennick&> (e).getNumFirmwareMessages(); } },
};

/** When the device is lost, against the failure and the device manager's tick that tells it. */
enum class Loss
{
    beforeTheFailure,          // while the program waits for the answer that does not come
    beforeTheTickAfterIt,      // the failure is noted, the next tick has not come yet
    afterThatTick              // that tick has told the failure
};

const char* const lossNames[] { "LostBeforeTheFailure", "LostBeforeTheTickAfterIt", "LostAfterThatTick" };
void PrintTo (Loss loss, std::ostream* os) { *os << lossNames[(int) loss]; }

bool failureNoted (ProgramWithDevice& program)
{
    auto* device = program.current();
    return device != nullptr && device->getStatus() == DeviceStatus::FIRMWARE_UPDATE_FAILED;
}

/** Runs the update as the user does (the menu in application mode; Update where the device is in
    its bootloader) on the test's clock, in its steps, with the device manager's tick after each
    period of it, and unplugs the device at the point `loss` names; then three more ticks. */
void failAndLose (ProgramWithDevice& program, const FailingUpdate& update, Loss loss)
{
    auto& emulated = program.emulated();
    update.leaveUnanswered (emulated);

    const auto bytes = update.file();
    const auto file = program.home.getFolder().getChildFile (juce::String ("firmware") + update.extension);
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    program.dialogs.addChooserAnswer (file);
    if (dynamic_cast<BootloaderDevice*> (program.current()) == nullptr)
    {
        ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));
    }

    int ticksSinceLoss = -1;
    const auto lose = [&]
    {
        emulated.unplug();
        ticksSinceLoss = 0;
    };

    bool pressed = false;
    int receivedAtLastTick = emulated.getNumReceived();
    for (int tick = 0; tick < 600 && ticksSinceLoss < 3; ++tick)
    {
        for (int ms = 0; ms < LumenTest::TestClock::tickMs; ms += LumenTest::TestClock::stepMs)
        {
            program.clock->advance (LumenTest::TestClock::stepMs);
            // A transfer that counts its own answer time-out notes the failure between ticks.
            if (ticksSinceLoss < 0 && loss == Loss::beforeTheTickAfterIt && failureNoted (program))
                lose();
        }

        const bool failedBeforeThisTick = failureNoted (program);   // this tick tells it
        program.manager().timerCallback();
        program.manager().stopTimer();
        if (ticksSinceLoss >= 0)
        {
            ++ticksSinceLoss;
            continue;
        }

        // The device took blocks and then nothing came for a whole tick: the transfer waits for the
        // answer that the device leaves out.
        const int received = emulated.getNumReceived();
        const bool waiting = received == receivedAtLastTick && update.blocksTaken (emulated) > 0;
        receivedAtLastTick = received;

        if (loss == Loss::beforeTheTickAfterIt && failureNoted (program))
        {
            lose();   // this tick's own count of the time-out noted it
        }
        else if (loss == Loss::afterThatTick && failedBeforeThisTick)
        {
            EXPECT_EQ (program.dialogs.getMessageBoxes().size(), 1u) << "the tick told the failure";
            lose();
        }
        else if (loss == Loss::beforeTheFailure && waiting)
        {
            const int status = program.current() != nullptr ? program.current()->getStatus() : -1;
            EXPECT_TRUE (program.dialogs.getMessageBoxes().empty() && status >= DeviceStatus::FIRMWARE_UPDATING_READY
                         && status <= DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE)
                << "the update waits for an answer, not failed yet (status " << status << ")";
            lose();
        }

        program.pressUpdateOnce (pressed);
    }

    ASSERT_GE (ticksSinceLoss, 0) << "the update neither failed nor waited for an answer";
    EXPECT_EQ (program.current(), nullptr) << "the device manager found the device gone";
}

struct FailedUpdateLost : ::testing::TestWithParam<std::tuple<FailingUpdate, Loss>> {};
}

TEST_P (FailedUpdateLost, IsToldOnce)
{
    const auto& [update, loss] = GetParam();
    ProgramWithDevice program (update.preset);
    ASSERT_TRUE (program.connectAndSync());

    failAndLose (program, update, loss);

    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Cannot Update Firmware");
    EXPECT_EQ (boxes[0].text, "Device upgrade failed, please try again.");
}

INSTANTIATE_TEST_SUITE_P (EveryFamilyThatUpdatesItsFirmware, FailedUpdateLost,
                          ::testing::Combine (::testing::ValuesIn (failingUpdates),
                                              ::testing::Values (Loss::beforeTheFailure, Loss::beforeTheTickAfterIt,
                                                                 Loss::afterThatTick)),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).preset)
                                   + lossNames[(int) std::get<1> (info.param)];
                          });
