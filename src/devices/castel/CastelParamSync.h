#pragma once

#include "CastelParameters.h"
#include "devices/core/params/ParameterSync.h"

namespace Lumenstation
{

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
class CastelParamSync : public ParameterSync
{
public:
    static constexpr int tickMs = 10;
    static constexpr int ticksPerResend = 5;
    static constexpr int maxResends = 4;

    /** Sender, device, state and runner outlive the sync. */
    CastelParamSync (AppEnvironment& sender, Device& device, ParameterState& state, TaskRunner& runner);

    /** Timing, sync list, messages and texts of the family. */
    static const ParameterSyncFamily& syncFamily();
};

} // namespace Lumenstation
