/*
 * Steps the device status machine without a device manager and checks when its waits time out,
 * what it asks of its host, and which firmware file an update uses. A test sets a status on a
 * scripted device, calls step() on the record holding it, and compares the device's new status and
 * the calls recorded on the device and the host. One step stands for a 500 ms tick, so the tick
 * counts in the tables follow from the time-outs in milliseconds. The host only records: a device
 * it is told to drop stays in its record until the test replaces it.
 */
#include "DeviceManagerFixture.h"
#include "devices/core/DeviceStatusMachine.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
/** Records what the state machine asks of the device manager. */
struct RecordingHost : DeviceStatusMachine::Host
{
    void showStatusBox (bool warning, const juce::String& title, const juce::String& text) override
    {
        calls.add (juce::String (warning ? "warning " : "info ") + title + " | " + text);
    }
    void addMonitorRow (const juce::String& direction, const juce::String& data, const juce::String& description) override
    {
        rows.push_back ({ direction, data, description });
    }
    bool restartMidiDevices() override                  { calls.add ("restartMidiDevices"); return true; }
    void dropDevice (Device& d) override                { calls.add ("dropDevice " + d.getModelName()); }
    void closeAndDropDevice (Device& d) override        { calls.add ("closeAndDropDevice " + d.getModelName()); }
    void clearSelection() override                      { calls.add ("clearSelection"); }
    void restartTicks() override                        { calls.add ("restartTicks"); }
    void showRecord (const ConnectedDevice::Ptr&) override { calls.add ("showRecord"); }
    // Leaves no entry in `calls`, so a test that compares the whole list will not notice an offer.
    void offerNewFirmware() override                    {}
    void clearNewFirmware() override                    { calls.add ("clearNewFirmware"); }
    void startFirmwareUpgrade() override                { calls.add ("startFirmwareUpgrade"); }
    bool isBootloaderPageShown() override               { return bootloaderPageShown; }
    // Kept as state and not as a call, so the machine reads back through isBootloaderPageShown()
    // what it set here.
    void setBootloaderPageShown (bool shown, bool) override { bootloaderPageShown = shown; }

    juce::StringArray calls;
    std::vector<RecordingOwner::Row> rows;
    bool bootloaderPageShown = false;
};

/** The state machine on its own: a recording host and a scripted Halvo entry. */
struct StatusMachineAlone : ::testing::Test
{
    void tick (int n = 1)
    {
        for (int i = 0; i < n; ++i)
            machine.step (record);
    }

    RecordingLogger logger;
    AppEnvironment sender;
    RecordingHost host;
    // The order of these members matters: the machine refers to the host, the scripted device to
    // the sender, and the record to the scripted device, so each is declared after what it uses.
    DeviceStatusMachine machine { host };
    ScriptedDevice halvo { DeviceRegistry::getEntries()[5], sender };
    ConnectedDevice::Ptr record { new ConnectedDevice (&halvo, {}, {}) };
};
}

TEST_F (StatusMachineAlone, timeOutsFireOnTheFirstTickAboveTheirLimit)
{
    // A null action means that no device call is checked for that case.
    struct Case { int status, firstTimeout, timeout, expectedTicks, statusAfter; const char* action; };
    // A wait ends on the first tick above its limit: 5000 / 500 = 10 ticks are still within it and
    // the 11th is not. In the same way 15000 gives 31, 30000 gives 61 and 90000 gives 181. The
    // rows with 90000 and 30000 show which value applies: the first response uses firstTimeout,
    // later ones timeout. The first three rows end on tick 6, so their limit is 2500 ms.
    const Case cases[] {
        { DeviceStatus::WAITING_ANSWER_OR_STOP,                5000,  5000,  6,   DeviceStatus::DEVICE_READY,  "stopSync" },
        { DeviceStatus::WAITING_ANSWER_OR_CONTINUE,            5000,  5000,  6,   DeviceStatus::DEVICE_BUSY,   nullptr },
        { DeviceStatus::BOOTLOADER_STATUS_REQUESTED,           5000,  5000,  6,   DeviceStatus::DEVICE_NOT_RESPONDING, "stopBootloaderRequest" },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, 5000,  5000,  11,  DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED, "requestBootloaderMode" },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, 90000, 30000, 181, DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED, "requestBootloaderMode" },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE,       5000,  15000, 31,  DeviceStatus::FIRMWARE_UPDATE_FAILED, "stopFirmwareUpdate" },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE,       90000, 30000, 61,  DeviceStatus::FIRMWARE_UPDATE_FAILED, "stopFirmwareUpdate" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (DeviceStatus::getName (c.status) + " " + juce::String (c.timeout));
        halvo.firstResponseTimeout = c.firstTimeout;
        halvo.responseTimeout = c.timeout;
        // All cases share one machine, so the count is cleared to keep the ticks of one case out
        // of the next.
        machine.resetTimeoutCounter();
        halvo.setStatus (c.status);
        halvo.calls.clear();

        int ticks = 0;
        // The cap of 400 lies well above the longest case, 181 ticks, and ends the loop if the
        // status never changes.
        while (halvo.getStatus() == c.status && ticks < 400)
        {
            tick();
            ++ticks;
        }
        EXPECT_EQ (ticks, c.expectedTicks);
        EXPECT_EQ (halvo.getStatus(), c.statusAfter);
        if (c.action != nullptr)
        {
            EXPECT_EQ (halvo.count (c.action), 1);
        }
    }

    // The time-out of the continue state leaves a monitor row.
    bool sawTimeoutRow = false;
    // The host's rows are not cleared between cases, so the whole list is searched.
    for (auto& row : host.rows)
        sawTimeoutRow = sawTimeoutRow || (row.direction == "--" && row.data.isEmpty()
                                          && row.description == "timeout - NO Answer - Continue ...");
    EXPECT_TRUE (sawTimeoutRow);
}

TEST_F (StatusMachineAlone, acknowledgedBlockRestartsTheResponseCount)
{
    halvo.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    machine.resetTimeoutCounter();
    // Ten ticks make exactly 5000 ms, the default limit, which is not yet above it. Without the
    // reset the next tick would fail the update; with it, another ten pass and only the one after
    // them fails.
    tick (10);
    machine.resetTimeoutCounter();
    tick (10);
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    tick();
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
}

TEST_F (StatusMachineAlone, anAnswerBetweenTwoTicksStartsTheNextWaitsCountAfresh)
{
    // The answer's status lasts only until the worker's next poll, so no tick sees it: the
    // parser sets it and the worker sends the next request and waits again, both between ticks.
    struct Case { int waiting, answered, ticksToTimeOut; };
    // The tick counts match those of the time-out test above for limits of 2500 and 5000 ms.
    const Case cases[] {
        { DeviceStatus::WAITING_ANSWER_OR_STOP,                DeviceStatus::DEVICE_BUSY,             6 },
        { DeviceStatus::WAITING_ANSWER_OR_CONTINUE,            DeviceStatus::DEVICE_BUSY,             6 },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE, DeviceStatus::FIRMWARE_UPDATING_READY, 11 },
        { DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE,       DeviceStatus::FIRMWARE_UPDATING_READY, 11 },
    };
    halvo.firstResponseTimeout = halvo.responseTimeout = 5000;

    for (auto& c : cases)
    {
        SCOPED_TRACE (DeviceStatus::getName (c.waiting));
        machine.resetTimeoutCounter();
        halvo.setStatus (c.waiting);

        // Answers keep coming, each just before its wait would time out.
        for (int answer = 0; answer < 5; ++answer)
        {
            // Five rounds of 10 ticks make 25 s of waiting under a 5 s limit, so the wait survives
            // only if each answer restarts the count.
            tick (c.ticksToTimeOut - 1);
            ASSERT_EQ (halvo.getStatus(), c.waiting) << "answer " << answer;
            // No tick runs between these two calls. A machine that only compared the status from
            // tick to tick would see no change and keep counting.
            halvo.setStatus (c.answered);
            halvo.setStatus (c.waiting);
        }

        // The last request gets no answer: its own time-out, counted from the last answer.
        tick (c.ticksToTimeOut - 1);
        EXPECT_EQ (halvo.getStatus(), c.waiting);
        tick();
        // The status that follows differs from case to case and is checked in the time-out test,
        // so here it only has to have changed.
        EXPECT_NE (halvo.getStatus(), c.waiting);
    }
}

TEST_F (StatusMachineAlone, notRespondingAsksForAReconnectionAndRemembersAnInterruptedUpgrade)
{
    struct Case { int lastStatus; juce::StringArray hostCalls; bool resumes; };
    // The selection is cleared after a busy device but kept after a ready one. An interrupted
    // bootloader request shows no warning and is the only case that is resumed on reconnection.
    const Case cases[] {
        { DeviceStatus::DEVICE_BUSY,
          { "warning Midi port closed | Trying reconnection...", "closeAndDropDevice HALVO", "clearSelection", "restartTicks" }, false },
        { DeviceStatus::DEVICE_READY,
          { "warning Midi port closed | Trying reconnection...", "closeAndDropDevice HALVO", "restartTicks" }, false },
        { DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED,
          { "closeAndDropDevice HALVO", "clearSelection", "restartTicks" }, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (DeviceStatus::getName (c.lastStatus));
        // The wish to resume lives in the machine, so each case needs a new one.
        DeviceStatusMachine fresh { host };
        host.calls.clear();
        // The machine judges the lost connection by the status before it, so lastStatus is set
        // before the step.
        record->lastStatus = c.lastStatus;
        halvo.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
        fresh.step (record);

        EXPECT_EQ (host.calls, c.hostCalls);
        EXPECT_EQ (halvo.getStatus(), DeviceStatus::DEVICE_INIT);
        EXPECT_EQ (fresh.isUpdateResumedOnReconnect(), c.resumes);
    }

    // The resumed upgrade starts once the device is back in bootloader mode.
    DeviceStatusMachine resuming { host };
    record->lastStatus = DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED;
    halvo.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
    resuming.step (record);
    host.calls.clear();
    // State 1 means bootloader mode. Together with the ready status it lets the waiting upgrade
    // start.
    halvo.setBootloaderState (1);
    halvo.setStatus (DeviceStatus::DEVICE_READY);
    resuming.step (record);
    // No file was chosen here, so the upgrade goes through the host and not straight to the
    // device.
    EXPECT_EQ (host.calls, juce::StringArray ({ "showRecord", "startFirmwareUpgrade" }));
    EXPECT_TRUE (host.bootloaderPageShown);
    // The wish is used up by the start, so a later reconnection does not resume again.
    EXPECT_FALSE (resuming.isUpdateResumedOnReconnect());
}

TEST_F (StatusMachineAlone, aRecordWithoutADeviceIsLeftAlone)
{
    ConnectedDevice::Ptr empty (new ConnectedDevice (nullptr, {}, {}));
    // Both forms of absence are covered: a record whose device is null, and no record at all.
    machine.step (empty);
    machine.step (nullptr);
    EXPECT_TRUE (host.calls.isEmpty());
    EXPECT_TRUE (halvo.calls.isEmpty());
}

TEST_F (StatusMachineAlone, aChosenFirmwareFileServesOnlyTheHandOverOfItsOwnAttempt)
{
    // A second device of another family (the Fennick), and the files the user chose.
    ScriptedDevice other { DeviceRegistry::getEntries()[17], sender };
    // The files are never created here; only their names show up in the recorded calls.
    const auto chosenFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("chosen.bin");
    const auto otherFile = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("other.bin");

    // Each case runs on a machine of its own.
    std::unique_ptr<DeviceStatusMachine> own;
    // Null while no device is selected. Steps still run then, which is how time passes between a
    // drop and a reconnection.
    ConnectedDevice::Ptr current;

    // Captures by reference, so it follows `own` and `current` as cases replace them.
    const auto step = [&] (int n = 1)
    {
        for (int i = 0; i < n; ++i)
            own->step (current);
    };
    // The device is selected (anew after a drop) and reports its versions; a bootloader-state
    // answer of the first sync (1 bootloader mode, 2 normal mode) sets the status to ready.
    const auto connect = [&] (ScriptedDevice& d, int bootloaderState)
    {
        // A new record for each connection, so no lastStatus is carried over from the one before.
        current = new ConnectedDevice (&d, {}, {});
        d.setBootloaderState (bootloaderState);
        d.setStatus (DeviceStatus::DEVICE_SETUP);
        step (2);
        d.setStatus (DeviceStatus::DEVICE_BUSY);
        step();
        d.setStatus (bootloaderState == 1 ? DeviceStatus::DEVICE_IN_BOOTLOADER_MODE : DeviceStatus::DEVICE_READY);
        step (3);
    };
    // The user picks a file from the menu and the first block goes out.
    const auto choose = [&] (ScriptedDevice& d, const juce::File& f)
    {
        // The file is handed over before the status says that an update is running. The first
        // write is not recorded on the device, so chosenWrites counts only writes the machine
        // starts itself.
        own->holdChosenFirmware (d, f);
        d.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE);
    };
    // The first block gets no answer: the bootloader is requested.
    const auto unanswered = [&] (ScriptedDevice& d)
    {
        d.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE);
        // With the default 5000 ms the wait ends on tick 11, so 20 steps are enough. A failing
        // ASSERT leaves only this lambda; the case goes on after it.
        for (int i = 0; i < 20 && d.getStatus() == DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE; ++i)
            step();
        ASSERT_EQ (d.getStatus(), DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
        // This step lets the machine handle the request before the test sets the status of a
        // device waiting for its bootloader answer.
        step();
        d.setStatus (DeviceStatus::BOOTLOADER_STATUS_REQUESTED);
    };
    const auto confirmed = [&] (ScriptedDevice& d) { d.setStatus (DeviceStatus::BOOTLOADER_MODE_CONFIRMED); step(); };
    // The bootloader request times out: the device is dropped, to be reconnected.
    const auto timesOut = [&] (ScriptedDevice& d)
    {
        // Six ticks is the limit of BOOTLOADER_STATUS_REQUESTED. The step after the check handles
        // the lost device, and the test then clears the record because the recording host does
        // not.
        step (6);
        ASSERT_EQ (d.getStatus(), DeviceStatus::DEVICE_NOT_RESPONDING);
        step();
        current = nullptr;
    };
    const auto cancelled = [&] (ScriptedDevice& d) { d.setStatus (DeviceStatus::OPERATION_CANCELLED); step(); };
    // Stepping without a record lets time run: 60 ticks are 30 s.
    const auto away = [&] (int ticks) { current = nullptr; step (ticks); };

    struct Case
    {
        const char* name;
        std::function<void()> run;
        int chosenWrites;             // the chosen file written to the Halvo
        juce::StringArray otherCalls; // firmware writes to the other device
        int serviceUpgrades;          // updates that asked the update service
    };

    const Case cases[] {
        { "used at the confirmation, then forgotten",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); confirmed (halvo);
                // The second attempt comes without a new choice. The file was used up by the first
                // confirmation, so this one goes to the update service.
                unanswered (halvo); confirmed (halvo); },
          1, {}, 1 },
        { "resumed once by the reconnection within 30 s of the time-out",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); timesOut (halvo); away (60);
                // After 60 ticks, or 30 s, the file is still written on reconnection. The second
                // return in bootloader mode starts nothing, neither from the file nor through the
                // service.
                connect (halvo, 1); away (2); connect (halvo, 1); },
          1, {}, 0 },
        { "back in normal mode, chooser cancelled, later in bootloader mode by hand",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); timesOut (halvo);
                // Coming back in normal mode ends the use of the file. The return in bootloader
                // mode does not write it, and the one upgrade asks the service.
                connect (halvo, 2); away (2); connect (halvo, 1); },
          0, {}, 1 },
        { "bootloader request cancelled, later in bootloader mode by hand and confirmed",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); cancelled (halvo);
                // The cancellation drops the file, so a bootloader mode entered later by hand does
                // not bring it back.
                away (2); connect (halvo, 1); confirmed (halvo); },
          0, {}, 1 },
        { "a device of another model comes back in bootloader mode",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); timesOut (halvo); away (2);
                // The file belongs to the Halvo's attempt: the other model does not receive it,
                // and the Halvo no longer gets it afterwards. Both upgrades go to the service.
                connect (other, 1); away (2); connect (halvo, 1); confirmed (halvo); },
          0, {}, 2 },
        { "never back within 30 s, in bootloader mode a minute later",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); timesOut (halvo); away (120);
                // 120 ticks are 60 s, past the time the file is held for a reconnection.
                connect (halvo, 1); },
          0, {}, 1 },
        { "a second device of another family connected meanwhile",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); timesOut (halvo); away (2);
                connect (other, 2); connect (halvo, 1); },
          0, {}, 1 },
        { "the user chooses a file on the second device",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); unanswered (halvo); timesOut (halvo); away (2);
                // The new choice takes the place of the old one. The second device gets its own
                // file once, and the Halvo gets neither file when it returns.
                connect (other, 2); choose (other, otherFile); unanswered (other); confirmed (other);
                connect (halvo, 1); },
          0, { "startFirmwareUpdate other.bin" }, 1 },
        { "the user picks another device in the middle of the update",
          [&] { connect (halvo, 2); choose (halvo, chosenFile); step(); connect (other, 2);
                // Selecting another device ends the attempt, so the Halvo's next one, made without
                // a new choice, goes to the service.
                connect (halvo, 2); unanswered (halvo); confirmed (halvo); },
          0, {}, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A held file or a pending resume would otherwise reach into the next case. The two
        // devices are shared, but each case starts by connecting the Halvo, which sets its state
        // anew.
        own = std::make_unique<DeviceStatusMachine> (host);
        host.calls.clear();
        halvo.calls.clear();
        other.calls.clear();
        c.run();

        EXPECT_EQ (halvo.count ("startFirmwareUpdate chosen.bin"), c.chosenWrites);
        EXPECT_EQ (halvo.count ("startFirmwareUpdate other.bin"), 0);
        // The machine makes other calls on the device as well, so only the firmware writes are
        // compared.
        juce::StringArray otherWrites;
        for (auto& call : other.calls)
            if (call.startsWith ("startFirmwareUpdate"))
                otherWrites.add (call);
        EXPECT_EQ (otherWrites, c.otherCalls);
        int serviceUpgrades = 0;
        for (auto& call : host.calls)
            serviceUpgrades += call == "startFirmwareUpgrade" ? 1 : 0;
        EXPECT_EQ (serviceUpgrades, c.serviceUpgrades);
    }
}
