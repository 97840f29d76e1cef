#pragma once

#include "emulation/EmulatedMidiHub.h"
#include "support/HangBound.h"

namespace LumenTest
{

/** Waits until the hub's worker has run every job that is due and none runs: on a clock driven by
    hand, what is due by the clock's time (later jobs wait for the clock); on real time, every job
    it was given, delayed ones too. False when it was not done within the hang bound. */
[[nodiscard]] inline bool hubDone (Lumenstation::EmulatedMidiHub& hub)
{
    return hub.waitUntilNothingDueWithin (hub.isClockDrivenByHand() ? 0 : -1, LumenTest::hangMs);
}

/** Waits until the hub is done (hubDone), then hands what its devices' answers posted to the
    message thread over: after it, the program has had every answer the devices gave so far,
    however busy the machine is. False when the hub was not done within the hang bound. */
[[nodiscard]] inline bool settle (Lumenstation::EmulatedMidiHub& hub)
{
    if (! hubDone (hub))
        return false;
    LumenTest::handOverPostedMessages();
    return true;
}

} // namespace LumenTest
