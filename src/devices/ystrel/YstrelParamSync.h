#pragma once

#include "YstrelParameters.h"
#include "devices/core/params/ParameterSync.h"

namespace Lumenstation
{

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
class YstrelParamSync : public ParameterSync
{
public:
    static constexpr int tickMs = 20;
    static constexpr int ticksPerResend = 5;
    static constexpr int maxResends = 3;

    /** Sender, device, state and runner outlive the sync. */
    YstrelParamSync (AppEnvironment& sender, Device& device, ParameterState& state, TaskRunner& runner);

    /** Timing, sync list, messages and texts of the family. */
    static const ParameterSyncFamily& syncFamily();
};

} // namespace Lumenstation
