#pragma once

#include "ShapeOperations.h"
#include "TimedOperations.h"

#include <unordered_set>

namespace Lumenstation
{
namespace Brisel
{

/** The position x of total along a time curve of curvature c (0: even spacing), one- or
    two-sided. Totals of 0 or less leave x as it is. */
double applyFadeCurve (double x, double total, double c, bool twoSided) noexcept;

/** Repeats every signal on the pads of a path of offsets from the pad it came in on: all at once,
    one after the other in time (optionally filling lines and arcs between the offsets), on one
    random pad of the path, or hopping between random pads while held. A pad lit by several copies
    goes dark with the last release. */
class Copy : public Device
{
public:
    enum Mode { staticCopy = 0, animate = 1, interpolate = 2, randomSingle = 3, randomLoop = 4 };

    Copy (Duration step = Duration (false, 5, 500), double gateFactor = 1.0, double pinchFactor = 0.0,
          bool twoSided = false, bool backwards = false, bool forever = false, int mode = staticCopy,
          int gridMode = gridFull, bool wrapAround = false, std::vector<CopyOffset> path = {}, std::vector<int> arcAngles = {});

    void process (SignalList list) override;
    void reset() override;
    std::unique_ptr<Device> clone() const override;

    /** The pads the copies of a signal go to; in Interpolate mode -1 marks a pause off the grid. */
    std::vector<int> buildPath (const Signal& s) const;
    void buildPath (const Signal& s, std::vector<int>& path) const;
    /** Appends the pads of a line (angle 0) or arc from one point to the other, end included,
        start excluded. Angles are kept to -150..150 degrees and an arc to 1000 points. */
    void interpolateSegment (double x0, double y0, double x1, double y1, int angle, std::vector<int>& path) const;

    Duration time;
    double gate, pinch;
    bool bilateral, reverse, infinite;
    int copyMode, grid;
    bool wrap;
    std::vector<CopyOffset> offsets;
    std::vector<int> angles;

    SignalMap<int> litCount, randomChoice;
    std::unordered_set<Signal, SignalKeyHash> held;
    juce::Random random;

    static constexpr int maxArcAngle = 150;
    static constexpr int maxArcPoints = 1000;

private:
    struct Animation
    {
        Signal signal;
        std::vector<int> order;
        int counter = 0;
        double next = 0.0, total = 0.0;
        bool send = true;
    };

    struct Hop
    {
        Signal key, signal;
        size_t n = 0;
        double interval = 0.0;
    };

    double stepLength() const { return lengthOf (time, gate); }
    /** The most signals one signal becomes at once: the source and each offset for a static copy. */
    size_t copiesPerSignal() const { return copyMode == staticCopy ? offsets.size() + 1 : 1; }
    void animateSignal (const Signal& s, bool send, Signals& result);
    void emitCounted (Signals signals, bool send);
    double onStepTimer (Animation& a);
    double randomHopStep (Hop& h);

    std::vector<int> staticPath;   // a static copy's pads, refilled for each signal
};

} // namespace Brisel
} // namespace Lumenstation
