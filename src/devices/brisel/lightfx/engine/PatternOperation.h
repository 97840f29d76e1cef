#pragma once

#include "LightDevice.h"

#include <set>

namespace Lumenstation
{
namespace Brisel
{

/** One picture of a Pattern: a colour per pad index 0..100 (black is unlit) and its length. */
struct Frame
{
    std::array<Color, numPads> colors;
    Duration duration { true, 5, 1000 };

    Frame() { colors.fill (black); }
    explicit Frame (Duration d) : duration (d) { colors.fill (black); }
};

/** Plays a drawn animation of frames for each press, at fixed pads or relative to the pressed pad:
    one playback at a time ("Mono"), one per press ("Poly"), or looping until the next signal
    ("Loop"). The input itself never passes. */
class Pattern : public Device
{
public:
    enum Mode { mono = 0, poly = 1, loop = 2 };

    struct PlayingState
    {
        Signal trigger;
        int count = 0;
    };

    Pattern();
    Pattern (int repeatCount, double gateFactor, double pinchFactor, bool twoSided, std::vector<Frame> frameList,
             int playMode, bool keepLast, int root, bool wrapAround);

    void process (SignalList list) override;
    void reset() override;
    std::unique_ptr<Device> clone() const override;

    int passes() const noexcept { return mode == loop || infinite ? 1 : repeats; }
    double totalLength() const;
    /** The pad a frame position lands on for a trigger pad; false when it is dropped. */
    bool placePosition (int position, int triggerPad, int& target) const noexcept;

    int repeats = 1;
    double gate = 1.0, pinch = 0.0;
    bool bilateral = false;
    std::vector<Frame> frames;
    int mode = mono;
    bool infinite = false;
    int rootKey = -1;
    bool wrap = false;
    std::set<std::shared_ptr<PlayingState>> playing;
    std::shared_ptr<PlayingState> current;

private:
    struct Step
    {
        std::shared_ptr<PlayingState> state;
        double scheduledTime = 0.0, nominalTime = 0.0;
    };

    void play (const Signal& trigger, Signals& out);
    double onFrameTimer (Step& step);
    double nextStepTime (int k, Step& step) const;
    double warpTime (double x) const;
    double frameLength (int k) const;
    bool isRunning (const std::shared_ptr<PlayingState>& s) const;
    void emitFrame (Signals& out, int k, const PlayingState& s, bool on) const;
    void emitFrameChange (Signals& out, int k, const PlayingState& s) const;
};

} // namespace Brisel
} // namespace Lumenstation
