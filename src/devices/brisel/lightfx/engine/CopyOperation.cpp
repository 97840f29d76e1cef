/*
 * Turns incoming signals into copies on other pads, at once or spread over time. process() hands
 * them to animateSignal(), which builds the path of pads and returns either all copies or the
 * first one, with a timer for the rest. What process(), onStepTimer() and randomHopStep() send
 * goes through emitCounted(), where litCount decides whether a release may leave. held remembers
 * the pressed sources and randomChoice their random picks, so that a release can undo what its
 * press did.
 */
#include "CopyOperation.h"

#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    /** The signal moved to a path entry (hasPad set); entries outside 0..100 leave the pad. */
    Signal onPad (const Signal& s, int pad)
    {
        Signal r (s);
        r.hasPad = true;
        // The test comes before the narrowing, which would turn -1 into 255.
        if (pad >= 0 && pad <= 100)
            r.pad = (std::uint8_t) pad;
        return r;
    }

    int sign (double v) noexcept { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}

// The ends stay fixed: 0 gives 0 and total gives total. With c = 0.75 the exponent k is 2, so
// one-sided x = 50 of 100 becomes 100 * (1 - sqrt (0.75)), about 13.4. One-sided, a positive c
// crowds the early steps together and a negative c the late ones.
double applyFadeCurve (double x, double total, double c, bool twoSided) noexcept
{
    if (total <= 0.0)
        return x;
    const double u = juce::jlimit (0.0, 1.0, x / total);
    // For negative c, 1 / (1 - c) lies between 0 and 1, so k stays above 0.1 and 1 / k finite.
    const double k = c >= 0.0 ? c * 4.0 / 3.0 + 1.0 : (1.0 / (1.0 - c) - 1.0) * 0.9 + 1.0;
    if (k == 1.0)
        return juce::jlimit (0.0, total, x);   // the identity, without rounding on the way

    auto side = [k] (double v) { return 1.0 - std::pow (1.0 - std::pow (v, k), 1.0 / k); };
    // Two-sided joins two half-size curves that mirror each other and meet at 0.5: for k = 2, u =
    // 0.25 gives about 0.067 and u = 0.75 about 0.933.
    double f;
    if (! twoSided)
        f = side (u);
    else if (u < 0.5)
        f = 0.5 * side (2.0 * u);
    else
        f = 1.0 - 0.5 * side (2.0 * (1.0 - u));
    return f * total;
}

//==============================================================================
Copy::Copy (Duration step, double gateFactor, double pinchFactor, bool twoSided, bool backwards, bool forever, int mode,
            int gridMode, bool wrapAround, std::vector<CopyOffset> path, std::vector<int> arcAngles)
    : Device ("copy", "Copy"), time (step), gate (gateFactor), pinch (pinchFactor), bilateral (twoSided), reverse (backwards),
      infinite (forever), copyMode (mode), grid (gridMode), wrap (wrapAround), offsets (std::move (path)), angles (std::move (arcAngles))
{
    time.setBounds (1, 5000);
}

std::unique_ptr<Device> Copy::clone() const
{
    return withFlagsOf (std::make_unique<Copy> (time.clonedWithin (1, 5000), gate, pinch, bilateral, reverse, infinite,
                                                copyMode, grid, wrap, offsets, angles));
}

// Clearing randomChoice also ends random hopping, as randomHopStep() stops when its entry is gone.
void Copy::reset()
{
    litCount.clear();
    held.clear();
    randomChoice.clear();
}

std::vector<int> Copy::buildPath (const Signal& s) const
{
    std::vector<int> path;
    buildPath (s, path);
    return path;
}

// The source pad comes first, and offsets add up: each starts from the point the previous one
// reached. Pads count as row * 10 + column, so 23 is row 2, column 3. clear() keeps the capacity,
// which is what reusing staticPath saves.
void Copy::buildPath (const Signal& s, std::vector<int>& path) const
{
    path.clear();
    path.reserve (offsets.size() + 1);
    path.push_back (s.pad);
    int cursor = s.pad;
    double px = s.pad % 10, py = s.pad / 10;

    for (size_t i = 0; i < offsets.size(); ++i)
    {
        int x = cursor % 10, y = cursor / 10, index = 0;
        const bool valid = offsets[i].apply (cursor, grid, wrap, x, y, index);

        if (copyMode == interpolate)
            interpolateSegment (px, py, x, y, i < angles.size() ? angles[i] : 0, path);
        else if (valid)
            path.push_back (index);

        px = x;
        py = y;
        cursor = valid ? index : y * 10 + x;
    }
}

// Collects exact points along the line or arc first and rounds them to pads afterwards. Two equal
// end points add nothing.
void Copy::interpolateSegment (double x0, double y0, double x1, double y1, int angle, std::vector<int>& path) const
{
    constexpr double pi = juce::MathConstants<double>::pi;
    // Half a turn or more makes the arc's radius infinite; the editor offers -150..150.
    const double h = juce::jlimit (-maxArcAngle, maxArcAngle, angle) / 90.0 * pi;
    std::vector<std::pair<double, double>> points;

    if (std::abs (h) < 1e-9)
    {
        const int ax = (int) std::abs (x1 - x0), ay = (int) std::abs (y1 - y0);
        const int sx = sign (x1 - x0), sy = sign (y1 - y0);
        const int n = std::max (ax, ay);
        // One point per step of the longer axis: from (0, 0) to (4, 2) the rows are 0.5, 1, 1.5
        // and 2, which round to 1, 1, 2 and 2 below.
        for (int j = 1; j <= n; ++j)
        {
            const double t = (double) j / n;
            if (ax >= ay)
                points.emplace_back (x0 + t * sx * ax, y0 + std::round (ax * t) * sy * (ay == 0 ? 0.0 : (double) ay / ax));
            else
                points.emplace_back (x0 + std::round (ay * t) * sx * (ax == 0 ? 0.0 : (double) ax / ay), y0 + t * sy * ay);
        }
    }
    else
    {
        const double chord = std::hypot (x0 - x1, y0 - y1);
        if (chord >= 1e-9)
        {
            // A level chord would divide by 0; the tiny value yields nearly a quarter turn
            // instead.
            const double d = (y1 - y0) == 0.0 ? 1e-9 : y1 - y0;
            const double a = std::atan ((x0 - x1) / d);
            // atan() cannot tell whether the chord runs up or down; s restores that sign for e,
            // the distance of the centre from the chord's middle.
            const double s = (y1 - y0) >= 0.0 ? 1.0 : -1.0;
            const double l = pi - h / 2.0;
            const double e = s * chord / (2.0 * std::tan (l));
            const double cx = std::cos (a) * e + (x0 + x1) / 2.0, cy = std::sin (a) * e + (y0 + y1) / 2.0;
            const double r = chord / (2.0 * std::sin (l));
            const double q = h < 0.0 ? pi : 0.0;
            const double a0 = std::atan2 (y0 - cy, x0 - cx) + q;
            double a1 = std::atan2 (y1 - cy, x1 - cx) + q;
            if (a0 > a1)
                a1 += 2.0 * pi;
            const double start = h >= 0.0 ? a0 : a1;
            const double sweep = h >= 0.0 ? a1 - a0 : a0 - a1;
            // Takes 1.5 points per unit of arc length: a chord of 4 at angle 90 has radius 2 and
            // length 6.28, so w = 9.
            const int w = (int) std::min ((double) maxArcPoints, std::trunc (std::abs (sweep) * std::abs (r) * 1.5));
            for (int j = 1; j <= w; ++j)
            {
                const double t = start + sweep * j / w;
                points.emplace_back (cx + r * std::cos (t), cy + r * std::sin (t));
            }
        }
    }

    for (const auto& [px, py] : points)
    {
        const double rx = std::round (px), ry = std::round (py);
        // Skips points near the corners between pads: 0.4 off on both axes gives about 0.28 and is
        // dropped, 0.5 off on one axis gives about 0.22 and stays.
        if (std::pow (std::abs (px - rx), 2.16) + std::pow (std::abs (py - ry), 2.16) > 0.25)
            continue;
        int index = 0;
        // Each point off the grid adds its own -1 and so its own pause, while successive points on
        // one pad add it once.
        if (! gridIndex ((int) rx, (int) ry, grid, wrap, index))
            path.push_back (-1);
        else if (path.empty() || path.back() != index)
            path.push_back (index);
    }
}

//==============================================================================
void Copy::process (SignalList list)
{
    // A static copy puts out up to one signal per offset besides the source: room for all of
    // them at once, since growing a list of signals is the costliest part of a press.
    Signals out;
    out.reserve (list.signals.size() * copiesPerSignal());

    for (const auto& s : list.signals)
    {
        // Pad 100 is not copied along the path, but it still passes through emitCounted() with the
        // rest.
        if (s.pad == 100)
        {
            out.push_back (s);
            continue;
        }

        auto key = signalKey (s, black);
        if (s.color.isLit())
        {
            if (! held.insert (key).second)
            {
                // The same source pressed again: its earlier copies are released, counts only.
                Signals silent;
                silent.reserve (copiesPerSignal());
                // The key carries black, so it doubles as the release of the earlier press. In the
                // random modes this also frees the earlier pick, and the new press draws again.
                animateSignal (key, false, silent);
                emitCounted (std::move (silent), false);
            }
        }
        else
        {
            held.erase (key);
        }
        animateSignal (s, true, out);
    }

    emitCounted (std::move (out), true);
}

// Keeps a count of lit copies per light. With two copies on a pad the count is 2: the first
// release lowers it to 1 and is dropped, the second reaches 0 and passes. Presses always stay in
// the list; without send only the counts change.
void Copy::emitCounted (Signals signals, bool send)
{
    size_t kept = 0;
    for (size_t i = 0; i < signals.size(); ++i)
    {
        auto& s = signals[i];
        auto& count = litCount[signalKey (s, fullWhite)];
        if (s.color.isLit())
            ++count;
        else if (--count > 0)
            continue;   // other copies still light this pad
        keepSignal (signals, kept, s);
    }
    signals.resize (kept);
    if (send)
        invokeOutput (SignalList (std::move (signals)));
}

void Copy::animateSignal (const Signal& s, bool send, Signals& result)
{
    switch (copyMode)
    {
        case staticCopy:
            // Into a path kept between signals: a press copies several signals in turn.
            buildPath (s, staticPath);
            for (int pad : staticPath)
                if (pad >= 0)
                    result.push_back (onPad (s, pad));
            return;

        case animate:
        case interpolate:
        {
            Animation a;
            a.signal = s;
            a.order = buildPath (s);
            if (reverse)
                std::reverse (a.order.begin(), a.order.end());
            const double sg = stepLength();
            // At least one step, so a path of one pad does not give a total of 0. Five pads at 100
            // ms make 400.
            a.total = std::max ((double) a.order.size() - 1.0, 1.0) * sg;
            a.next = now() + applyFadeCurve (sg, a.total, pinch, bilateral);
            a.send = send;
            // Read now, because moving the Animation into the lambda takes its order away.
            const int first = a.order.front();
            const double due = a.next;
            scheduleRepeating (due, [this, a = std::move (a)]() mutable { return onStepTimer (a); });
            // The first pad leaves with the caller's list; onStepTimer() sends the others.
            if (first >= 0)
                result.push_back (onPad (s, first));
            return;
        }

        case randomSingle:
        case randomLoop:
        {
            // In randomSingle randomChoice holds a pad, in randomLoop an index into the path.
            auto key = signalKey (s, fullWhite);
            const auto found = randomChoice.find (key);
            if (copyMode == randomSingle)
            {
                if (found != randomChoice.end())
                {
                    Signal r (s);
                    r.pad = (std::uint8_t) found->second;
                    result.push_back (r);
                    if (! s.color.isLit())
                        randomChoice.erase (found);
                }
                else if (s.color.isLit())
                {
                    const auto path = buildPath (s);
                    const int pad = path[(size_t) random.nextInt ((int) path.size())];
                    randomChoice.emplace (std::move (key), pad);
                    Signal r (s);
                    r.pad = (std::uint8_t) pad;
                    result.push_back (r);
                }
                return;
            }

            const auto path = buildPath (s);
            if (found != randomChoice.end())
            {
                const size_t i = (size_t) found->second;
                // The path is built anew and may be shorter than at the press if the offsets
                // changed; -1 then keeps the source pad.
                result.push_back (onPad (s, i < path.size() ? path[i] : -1));
                if (! s.color.isLit())
                    randomChoice.erase (found);
            }
            else if (s.color.isLit())
            {
                const int i = random.nextInt ((int) path.size());
                // The key is copied here because the Hop below still needs it.
                randomChoice.insert_or_assign (key, i);
                if (path.size() >= 2)
                {
                    const double m = stepLength();
                    Hop h { std::move (key), s, path.size(), m };
                    scheduleRepeating (now() + m, [this, h = std::move (h)]() mutable { return randomHopStep (h); });
                }
                result.push_back (onPad (s, path[(size_t) i]));
            }
            return;
        }

        default:
            result.push_back (s);
    }
}

// Sends at most one pad per call. Entry 0 left with the press, so the first call handles entry 1;
// a -1 entry only lets its time pass. A result of -1.0 means no further step.
double Copy::onStepTimer (Animation& a)
{
    const int step = ++a.counter;
    const int n = (int) a.order.size();
    if (step >= n)
        return -1.0;
    if (a.order[(size_t) step] >= 0)
        emitCounted ({ onPad (a.signal, a.order[(size_t) step]) }, a.send);
    if (step >= n - 1)
        return -1.0;

    const double sg = stepLength();
    // Adds the curve's growth over this step to the planned time instead of now(), so a late call
    // does not shift later steps. Five pads at 100 ms with pinch 0.75, one-sided, are about 12.7,
    // 40.9, 81.8 and 264.6 ms apart.
    a.next += applyFadeCurve ((step + 1) * sg, a.total, pinch, bilateral) - applyFadeCurve (step * sg, a.total, pinch, bilateral);
    return a.next;
}

double Copy::randomHopStep (Hop& h)
{
    const auto found = randomChoice.find (h.key);
    if (found == randomChoice.end())
        return -1.0;

    const auto path = buildPath (h.signal);
    // If the offsets changed the path's length since the press, this turn moves nothing, but the
    // timer goes on.
    if (path.size() == h.n)
    {
        const int i = found->second;
        // Steps over the current entry: with n = 4 and i = 1, an r of 0, 1 or 2 becomes 0, 2 or 3.
        // A Hop is made only for two or more pads, so the bound is at least 1.
        const int r = random.nextInt ((int) h.n - 1);
        const int j = r < i ? r : r + 1;
        found->second = j;   // before emitting: what receives the lists may reset this Copy
        // Dark goes first, so a pad that stands in the path twice ends up lit.
        emitCounted ({ onPad (h.signal, path[(size_t) i]).withPad (path[(size_t) i], black) }, true);
        emitCounted ({ onPad (h.signal, path[(size_t) j]) }, true);
    }
    return now() + h.interval;
}

} // namespace Brisel
} // namespace Lumenstation
