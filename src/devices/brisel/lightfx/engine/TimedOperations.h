#pragma once

#include "LightDevice.h"

#include <unordered_map>

namespace Lumenstation
{
namespace Brisel
{

/** Per-signal state of a timed operation, keyed by signalKey(). */
template <typename Value>
using SignalMap = std::unordered_map<Signal, Value, SignalKeyHash>;

/** Passes every list on, unchanged, one length after it arrived. */
class Delay : public Device
{
public:
    explicit Delay (Duration length = Duration::timedDefault(), double gateFactor = 1.0);

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override;

    Duration time;
    double gate;
};

/** Passes every signal on at once and repeats it every interval: a set number of times in all,
    or, with hold, until the pad's release arrives. */
class Loop : public Device
{
public:
    explicit Loop (Duration interval = Duration::timedDefault(), double gateFactor = 1.0, int repeatCount = 2, bool whileHeld = false);

    void process (SignalList list) override;
    void reset() override { heldSignals.clear(); }
    std::unique_ptr<Device> clone() const override;

    Duration rate;
    double gate;
    int repeats;
    bool hold;
    SignalMap<Signal> heldSignals;

private:
    void repeatWhileHeld (const Signal& s, double interval);
};

/** Turns a press (or, with release, a release) into a light of a fixed length ("Trigger"), of at
    least that length ("Minimum"), or one that stays on ("Infinite"). */
class Hold : public Device
{
public:
    enum Mode { trigger = 0, minimum = 1, infinite = 2 };

    explicit Hold (Duration length = Duration::timedDefault(), double gateFactor = 1.0, int mode = trigger, bool onRelease = false);

    void process (SignalList list) override;
    void reset() override;
    std::unique_ptr<Device> clone() const override;

    Duration time;
    double gate;
    int holdMode;
    bool release;
    SignalMap<Color> lastColours;
    SignalMap<int> releaseStates;

private:
    void end (const Signal& key, Color colour);
};

/** One entry of a Fade's step table: a colour and its time from the start of the pass. */
struct FadeStep
{
    Color colour;
    double time = 0.0;
};

/** Turns each press into a colour animation along a gradient at 60 steps a second, once (Mono,
    ending dark) or over and over until the release (Loop). */
class Fade : public Device
{
public:
    Fade();
    Fade (Duration length, double gateFactor, int mode, std::vector<Color> stopColours,
          std::vector<double> stopPositions, std::vector<int> curveTypes);

    void process (SignalList list) override;
    void reset() override { generations.clear(); }
    std::unique_ptr<Device> clone() const override;

    /** Rebuilds the step table from the parameters at the current tempo; keeps it as it is when
        none of them changed since the last build. */
    void buildSteps();

    /** The longest pass the editor can set (4/1 at 20 bpm, gate 4); longer ones, possible only
        from a file, are cut to it so the step table stays bounded. */
    static constexpr double maxLength = 192000.0;
    static constexpr double stepInterval = 16.666666666666668;

    Duration time;
    double gate = 1.0;
    int playMode = 0;
    std::vector<Color> colors;
    std::vector<double> positions;
    std::vector<int> types;
    std::vector<FadeStep> steps;
    SignalMap<int> generations;

private:
    struct Animation
    {
        Signal key;                      // the signal as pressed but dark; steps recolour it
        int counter = 0;
        double start = 0.0, due = 0.0;   // start of the current pass, due time of the current step
        int generation = 0;
    };

    double onStepTimer (Animation& a);

    /** What the step table was last built from. */
    struct BuiltFrom
    {
        bool built = false;
        double length = 0.0;
        std::vector<Color> colors;
        std::vector<double> positions;
        std::vector<int> types;
    };
    BuiltFrom builtFrom;
};

/** The share of a segment's end colour at fraction f for blend curve type (0..4; others give 0). */
double fadeCurve (int type, double f) noexcept;

} // namespace Brisel
} // namespace Lumenstation
