#pragma once

#include "LightSignal.h"

#include <functional>
#include <vector>

namespace Lumenstation
{
class AppEnvironment;

namespace Brisel
{

class LightScheduler;

/** The signals that light one pad, one per layer, highest layer first, and their composition.
    The black background sits below them as a fixed last entry (stored layer -100), so no layer
    number, however large or small, can displace or delete it. */
class PadLayers
{
public:
    struct Entry
    {
        int layer = 0, blending = 0, range = 200;
        Color color;
    };

    /** Back to the background alone. */
    void clear() noexcept { entries.clear(); }
    /** A lit signal for this pad takes its layer; a black one takes the layer away. */
    void apply (const Signal& s);
    Color compose() const noexcept;

    std::uint8_t padIndex = 0;
    /** Entries above the background, highest layer first. */
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    static constexpr Entry background { -100, 0, 200, Color { 0, 0, 0 } };

private:
    std::vector<Entry> entries;
};

/** 101 pads with the colours last passed on; a render passes only the pads that changed. */
class Screen
{
public:
    using ChangeCallback = std::function<void (const std::vector<RawUpdate>&, const std::array<Color, numPads>&)>;

    Screen();

    void apply (const Signal& s)
    {
        if (s.pad < numPads)
            pads[s.pad].apply (s);
    }

    /** Composes every pad and hands the changed ones, ascending, to onChange. */
    void render();
    /** Clears every pad to its background and renders at once. */
    void clearAll();
    /** Forgets what was passed on, so the next render passes every pad: for when something
        else has written to the same LEDs. */
    void forgetPassedColours() noexcept { passAll = true; }

    ChangeCallback onChange;
    std::array<PadLayers, numPads> pads;
    std::array<Color, numPads> lastColours;

private:
    std::vector<RawUpdate> updates;
    bool passAll = false;
};

/** A screen whose changes stream to the device as LED messages. */
class LightOutput
{
public:
    LightOutput (AppEnvironment* sender, LightScheduler* scheduler);
    ~LightOutput();

    /** Another writer changed the device's LEDs: resend every pad at the next render. */
    void invalidate();

    AppEnvironment* sender;
    LightScheduler* scheduler;
    Screen screen;

    JUCE_DECLARE_NON_COPYABLE (LightOutput)
};

/** The LED number of a pad position, or -1 for positions without an LED. */
int ledForPad (int index) noexcept;
/** A 6-bit channel as the device's 7-bit value. */
constexpr std::uint8_t ledChannel (int c) noexcept { return (std::uint8_t) (((c << 1) | (c >> 5)) & 0x7f); }

/** Sends the pads as LED messages of at most 38 records each through the output's sender. */
void sendLightsToDevice (LightOutput* output, const std::vector<RawUpdate>& updates);

} // namespace Brisel
} // namespace Lumenstation
