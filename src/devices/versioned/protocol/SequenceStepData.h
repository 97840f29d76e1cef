#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <optional>
#include <vector>

namespace Lumenstation
{

/** One step of a Halvo or Merrow sequence as the step message (71) carries it:
    [seq] [step] [ratchet] then k notes, k velocities and k states (k = 8 for a full step).
    A slot whose state is 0 is empty. */
struct SequenceStepData
{
    static constexpr int slots = 8;
    /** Bytes of the note slots in a written step: eight notes, velocities and states. */
    static constexpr int slotBytes = 3 * slots;

    struct Note
    {
        int note = 0, velocity = 0, state = 0;
        bool operator== (const Note& o) const { return note == o.note && velocity == o.velocity && state == o.state; }
    };

    int seq = 0, step = 0, ratchet = 0;
    std::vector<Note> notes;

    /** Takes apart the bytes after the command of a step reply. size counts only the bytes that
        are there (the terminator excluded), and the slot count comes from them alone, so a short
        reply never reads past its end. Fewer than four bytes give no step. */
    static std::optional<SequenceStepData> parse (const juce::uint8* bytes, int size)
    {
        if (bytes == nullptr || size < 4)
            return std::nullopt;

        SequenceStepData data;
        data.seq = bytes[0];
        data.step = bytes[1];
        data.ratchet = bytes[2];
        const int k = juce::jmin (slots, (size - 3) / 3);
        for (int i = 0; i < k; ++i)
            if (const int state = bytes[3 + 2 * k + i]; state != 0)
                data.notes.push_back ({ bytes[3 + i], bytes[3 + k + i], state });
        return data;
    }

    /** The 24 slot bytes of a step to write; notes beyond the eighth are left out. */
    std::array<juce::uint8, slotBytes> slotBytesOf() const
    {
        std::array<juce::uint8, slotBytes> out {};
        for (size_t i = 0; i < notes.size() && i < (size_t) slots; ++i)
        {
            out[i] = (juce::uint8) juce::jlimit (0, 127, notes[i].note);
            out[slots + i] = (juce::uint8) juce::jlimit (0, 127, notes[i].velocity);
            out[2 * slots + i] = (juce::uint8) juce::jlimit (0, 127, notes[i].state);
        }
        return out;
    }
};

} // namespace Lumenstation
