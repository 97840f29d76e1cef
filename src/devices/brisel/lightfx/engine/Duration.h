#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{
namespace Brisel
{

/** The time setting of a timed operation: a note division of the tempo (step 0 "1/128" to 9
    "4/1") when mode is set, else a free length in ms, kept within the owner's bounds. */
struct Duration
{
    int step = 0;
    bool mode = false;
    int free = 0;
    int minFree = 0;
    int maxFree = 2147483647;

    Duration() = default;
    Duration (bool beatSynced, int division, int freeMs) noexcept : step (division), mode (beatSynced), free (freeMs) {}

    /** 2^(step - 7) * 240000 / bpm when beat-synced, else free. */
    double toMilliseconds (int bpm) const noexcept;

    /** Takes the division only when it lies in 0..9. */
    void setStep (int value) noexcept
    {
        if ((unsigned) value <= 9u)
            step = value;
    }

    /** The division a copied or read step becomes: itself in 0..9, else 5. */
    static int stepRule (int value) noexcept { return (unsigned) value <= 9u ? value : 5; }

    /** Sets the owner's bounds and clamps free into them. */
    void setBounds (int minimum, int maximum) noexcept
    {
        minFree = minimum;
        maxFree = maximum;
        free = juce::jlimit (minimum, maximum, free);
    }

    static const char* divisionName (int step) noexcept;
};

} // namespace Brisel
} // namespace Lumenstation
