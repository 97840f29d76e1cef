#pragma once

#include "devices/core/params/ParameterState.h"
#include "devices/core/tasks/TaskStepper.h"
#include <vector>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** Reads every settings block from the device into the parameter state, or writes every block
    to it, one block per 20 ms poll.

    Read: each block's get is sent and answered before the next goes out; an unanswered get is
    resent every 5 polls ("Resend Settings Request") three times and then given up. Write: one
    set per poll, nothing awaited. The device is DEVICE_BUSY meanwhile; a complete sync leaves
    it DEVICE_READY and marks it synced (read) or sent (write). A read with blocks given up has
    not read the device: it is logged, a warning box says so, and it ends as OPERATION_CANCELLED
    without the synced mark, so defaults are never taken for device values. Cancel ends with OPERATION_CANCELLED; abandon
    (the device is gone) ends without touching the status.

    Polls and replies both run on the message thread or under its lock. */
class FennickParamSync : public TaskStepper
{
public:
    enum class Mode { read, write };

    FennickParamSync (AppEnvironment& sender, Device& device, ParameterState& values, Mode mode);

    /** One tick; false once the sync has ended. */
    bool poll() override;
    void cancelled() override;
    double getProgress() const override;
    juce::String getStatusText() const override { return {}; }
    int getPollInterval() const override        { return 20; }

    /** An incoming Fennick message (after the state applied it). */
    void handleReply (int command, const juce::uint8* payload, int length);

    /** Ends without a status change (the device was lost). */
    void abandon() noexcept { running = false; }

    bool isRunning() const noexcept          { return running; }
    int getNumGivenUp() const noexcept       { return givenUp; }
    Mode getMode() const noexcept            { return mode; }

private:
    void sendRequest();
    void finish (bool success);

    AppEnvironment& sender;
    Device& device;
    ParameterState& values;
    const Mode mode;
    std::vector<int> blockList;
    size_t position = 0;
    bool running = true, waitingForReply = false;
    int ticks = 0, retries = 0, givenUp = 0;
};

} // namespace Lumenstation
