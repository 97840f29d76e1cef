#pragma once

#include "YstrelParameters.h"
#include "devices/core/tasks/TaskRunner.h"
#include <memory>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** Moves the whole parameter set between program and keyboard, one parameter command per 20 ms
    poll. A read pass ("Syncing...") sends the Get of each command of the sync list and waits for
    its reply, asking again after 100, 200 and 300 ms and giving the parameter up after 400 ms; a
    write pass ("Loading") sends each Set without waiting. The device is busy (status 4) while a
    pass runs, and ready (3) or cancelled (15) afterwards.

    A read in which no parameter answered leaves the device not responding (17) instead of
    reporting defaults as the device's values; a read with some parameters unanswered ends ready
    but not synced, and says so in the log and in a notice.

    Each pass is its own stepper on the task runner, so a cancel from the window of a pass that
    has ended never reaches a newer one. Message thread only (the runner polls under the
    message-manager lock). */
class YstrelParamSync
{
public:
    enum Mode { readMode = 0, writeMode = 1 };

    static constexpr int tickMs = 20;
    static constexpr int ticksPerResend = 5;
    static constexpr int maxResends = 3;

    /** Sender, device, state and runner outlive the sync. */
    YstrelParamSync (AppEnvironment& sender, Device& device, ParameterState& state, TaskRunner& runner);
    ~YstrelParamSync();

    /** Begins a pass; ignored while one runs. */
    void start (Mode mode, const juce::String& title);
    /** Ends a running pass as cancelled; nothing otherwise. */
    void cancel();
    /** A family reply after the decoder stored it: advances a read pass waiting for that command. */
    void handleReply (int command, const juce::uint8* payload, int length);

    bool isRunning() const noexcept;
    /** Parameters the last read pass gave up. */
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

    JUCE_DECLARE_NON_COPYABLE (YstrelParamSync)
};

} // namespace Lumenstation
