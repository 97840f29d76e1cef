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

    /** The default of Delay, Loop, Hold and Fade: one beat, else 1000 ms, free kept in 1..30000. */
    static Duration timedDefault() noexcept
    {
        Duration d (true, 5, 1000);
        d.setBounds (1, 30000);
        return d;
    }

    /** A copy as a clone takes it: the step by the step rule, free within the given bounds. */
    Duration clonedWithin (int minimum, int maximum) const noexcept
    {
        Duration d (mode, stepRule (step), free);
        d.setBounds (minimum, maximum);
        return d;
    }
};

} // namespace Brisel
} // namespace Lumenstation
