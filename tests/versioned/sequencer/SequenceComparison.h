/*
 * Checks that the program's sequencer state and the emulated device's model hold the same
 * sequences. Both sides' notes are reduced to sorted integer triples, so their different note
 * types can be compared directly, and expectEqual walks the chosen sequences step by step.
 */
#pragma once

#include "devices/versioned/sequencer/SequencerState.h"
#include "emulation/versioned/EmulatedSequenceModel.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace LumenTest
{

/** Each step's notes as (note, velocity, state), sorted: the order within a step carries nothing. */
inline std::vector<std::vector<int>> stepNotes (const Lumenstation::SequencerState& state, int seq, int step)
{
    std::vector<std::vector<int>> out;
    for (auto& n : state.stepData (seq, step).notes)
        out.push_back ({ n.note, n.velocity, n.state });
    std::sort (out.begin(), out.end());
    return out;
}

// The step indexes the model's array directly, so it must lie within it.
inline std::vector<std::vector<int>> stepNotes (const Lumenstation::EmulatedSequenceModel& model, int seq, int step)
{
    std::vector<std::vector<int>> out;
    for (auto& n : model.get (seq)->steps[(size_t) step].notes)
        out.push_back ({ n.note, n.velocity, n.state });
    std::sort (out.begin(), out.end());
    return out;
}

/** The program's sequences hold what the emulated device's hold: length, swing, gate, and each
    step's notes and ratchet. */
inline void expectEqual (const Lumenstation::SequencerState& state, const Lumenstation::EmulatedSequenceModel& model,
                         std::vector<int> sequences = { 0, 1, 2, 3, 4, 5, 6, 7 })
{
    using Lumenstation::SequencerState;
    for (int seq : sequences)
    {
        const auto* s = state.get (seq);
        const auto* m = model.get (seq);
        EXPECT_EQ (s->length, m->length) << seq;
        // The state keeps swing and gate in its own units, so they are converted to device values
        // before comparing.
        EXPECT_EQ (SequencerState::swingDeviceValue (s->swing), m->swing) << seq;
        EXPECT_EQ (SequencerState::gateDeviceValue (s->gate), m->gate) << seq;
        // Steps past the device's length are not compared.
        for (int step = 0; step < m->length; ++step)
        {
            EXPECT_EQ (stepNotes (state, seq, step), stepNotes (model, seq, step)) << seq << "/" << step;
            // The ratchet is compared only where the device has notes; an empty step's ratchet is
            // ignored.
            if (! m->steps[(size_t) step].notes.empty())
            {
                EXPECT_EQ (state.stepData (seq, step).ratchet, m->steps[(size_t) step].ratchet) << seq << "/" << step;
            }
        }
    }
}

} // namespace LumenTest
