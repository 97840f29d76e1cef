#pragma once

#include "devices/versioned/sequencer/SequencerState.h"

namespace LumenTest
{

/** A note of a sequence at that step. */
inline Lumenstation::SequenceNote noteAt (int note, int step, float level = 1.0f, int state = 3, int ratchet = 0)
{
    Lumenstation::SequenceNote n;
    n.note = note;
    n.start = (float) step;
    n.level = level;
    n.state = state;
    n.ratchet = ratchet;
    return n;
}

} // namespace LumenTest
