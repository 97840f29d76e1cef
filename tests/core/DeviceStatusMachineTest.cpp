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
    void offerNewFirmware() override                    {}
    void clearNewFirmware() override                    { calls.add ("clearNewFirmware"); }
    void startFirmwareUpgrade() override                { calls.add ("startFirmwareUpgrade"); }
    bool isBootloaderPageShown() override               { return bootloaderPageShown; }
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
    DeviceStatusMachine machine { host };
    ScriptedDevice halvo { DeviceRegistry::getEntries()[5], sender };
    ConnectedDevice::Ptr record { new ConnectedDevice (&halvo, {}, {}) };
};
}

TEST_F (StatusMachineAlone, timeOutsFireOnTheFirstTickAboveTheirLimit)
{
    struct Case { int status, firstTimeout, timeout, expectedTicks, statusAfter; const char* action; };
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
        machine.resetTimeoutCounter();
        halvo.setStatus (c.status);
        halvo.calls.clear();

        int ticks = 0;
        while (halvo.getStatus() == c.status && ticks < 400)
        {
            tick();
            ++ticks;
        }
        EXPECT_EQ (ticks, c.expectedTicks);
        EXPECT_EQ (halvo.getStatus(), c.statusAfter);
        if (c.action != nullptr)
            EXPECT_EQ (halvo.count (c.action), 1);
    }

    // The time-out of the continue state leaves a monitor row.
    bool sawTimeoutRow = false;
    for (auto& row : host.rows)
        sawTimeoutRow = sawTimeoutRow || (row.direction == "--" && row.data.isEmpty()
                                          && row.description == "timeout - NO Answer - Continue ...");
    EXPECT_TRUE (sawTimeoutRow);
}

TEST_F (StatusMachineAlone, acknowledgedBlockRestartsTheResponseCount)
{
    halvo.setStatus (DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    machine.resetTimeoutCounter();
    tick (10);
    machine.resetTimeoutCounter();
    tick (10);
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE);
    tick();
    EXPECT_EQ (halvo.getStatus(), DeviceStatus::FIRMWARE_UPDATE_FAILED);
}

TEST_F (StatusMachineAlone, notRespondingAsksForAReconnectionAndRemembersAnInterruptedUpgrade)
{
    struct Case { int lastStatus; juce::StringArray hostCalls; bool resumes; };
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
        DeviceStatusMachine fresh { host };
        host.calls.clear();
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
    halvo.setBootloaderState (1);
    halvo.setStatus (DeviceStatus::DEVICE_READY);
    resuming.step (record);
    EXPECT_EQ (host.calls, juce::StringArray ({ "showRecord", "startFirmwareUpgrade" }));
    EXPECT_TRUE (host.bootloaderPageShown);
    EXPECT_FALSE (resuming.isUpdateResumedOnReconnect());
}

TEST_F (StatusMachineAlone, aRecordWithoutADeviceIsLeftAlone)
{
    ConnectedDevice::Ptr empty (new ConnectedDevice (nullptr, {}, {}));
    machine.step (empty);
    machine.step (nullptr);
    EXPECT_TRUE (host.calls.isEmpty());
    EXPECT_TRUE (halvo.calls.isEmpty());
}
