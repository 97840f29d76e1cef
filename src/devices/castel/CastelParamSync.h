#pragma once

#include "CastelParameters.h"
#include "devices/core/tasks/TaskRunner.h"
#include <memory>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** Moves the whole parameter state between program and keyboard, one block per 10 ms poll. A
    read pass ("Syncing...") requests each of the 67 blocks and waits for its reply, asking again
    ("Resend Request") every 50 ms up to four times and giving the block up 250 ms after the first
    request; a write pass ("Loading") sends each block as a set message without waiting. The
    device is busy (status 4) while a pass runs, and ready (3) or cancelled (15) afterwards.

    A read in which no block answered leaves the device not responding (17) instead of reporting
    the editor's values as the device's; a read with some blocks unanswered ends ready but not
    synced, and says so in the log and in a notice.

    Each pass is its own stepper on the task runner, so a cancel from the window of a pass that
    has ended never reaches a newer one. Message thread only (the runner polls under the
    message-manager lock). */
class CastelParamSync
{
public:
    enum Mode { readMode = 0, writeMode = 1 };

    static constexpr int tickMs = 10;
    static constexpr int ticksPerResend = 5;
    static constexpr int maxResends = 4;

    /** Sender, device, state and runner outlive the sync. */
    CastelParamSync (AppEnvironment& sender, Device& device, ParameterState& state, TaskRunner& runner);
    ~CastelParamSync();

    /** Begins a pass; ignored while one runs. */
    void start (Mode mode, const juce::String& title);
    /** Ends a running pass as cancelled; nothing otherwise. */
    void cancel();
    /** A keyboard message after the decoder stored it: advances a read pass waiting for that block. */
    void handleReply (int command, const juce::uint8* payload, int length);

    bool isRunning() const noexcept;
    /** Blocks the last read pass gave up. */
    int getSkipped() const noexcept { return lastSkipped; }

private:
    class Pass;
    friend class Pass;

    AppEnvironment& sender;
    Device& device;
    ParameterState& state;
    TaskRunner& runner;
    std::unique_ptr<TaskRunner::Task> task;
    Pass* pass = nullptr;      // the stepper of task, while it runs
    int lastSkipped = 0;

    JUCE_DECLARE_NON_COPYABLE (CastelParamSync)
};

} // namespace Lumenstation
