#pragma once

#include "YstrelParameters.h"
#include "devices/core/params/ParameterSync.h"

namespace Lumenstation
{
namespace Ystrel
{
    /** How the keyboard's parameter set moves between program and keyboard, one parameter
        command per 20 ms poll. A read pass ("Syncing...") sends the Get of each command of the
        sync list and waits for its reply, asking again after 100, 200 and 300 ms and giving the
        parameter up after 400 ms; a write pass ("Loading") sends each Set without waiting. A
        read in which no parameter answered leaves the device not responding (17) instead of
        reporting defaults as the device's values; one with some parameters unanswered ends
        ready but not synced, and says so in the log and in a notice. */
    const ParameterSyncFamily& paramSyncFamily();
}

/** The keyboard's parameter sync (see Ystrel::paramSyncFamily). */
using YstrelParamSync = FamilyParameterSync<&Ystrel::paramSyncFamily>;

} // namespace Lumenstation
