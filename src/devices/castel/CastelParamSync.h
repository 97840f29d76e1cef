#pragma once

#include "CastelParameters.h"
#include "devices/core/params/ParameterSync.h"

namespace Lumenstation
{
namespace Castel
{
    /** How the keyboard's parameter state moves between program and keyboard, one block per
        10 ms poll. A read pass ("Syncing...") requests each of the 67 blocks and waits for its
        reply, asking again ("Resend Request") every 50 ms up to four times and giving the block
        up 250 ms after the first request; a write pass ("Loading") sends each block as a set
        message without waiting. A read in which no block answered leaves the device not
        responding (17); one with some blocks unanswered ends ready but not synced, and says so
        in the log and in a notice. */
    const ParameterSyncFamily& paramSyncFamily();
}

/** The keyboard's parameter sync (see Castel::paramSyncFamily). */
using CastelParamSync = FamilyParameterSync<&Castel::paramSyncFamily>;

} // namespace Lumenstation
