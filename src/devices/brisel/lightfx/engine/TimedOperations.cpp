/*
 * Delays, repeats, holds and fades signals by arming timers as lists arrive. Each process method
 * handles the list at once, and the timer callbacks send later signals through invokeOutput. Loop,
 * Hold and Fade keep maps keyed by a signal with its colour set to a fixed value, so that a press
 * and its release meet at the same entry. A callback compares what it captured with the map to
 * learn whether it still applies, which means that changing or clearing an entry is what ends
 * pending work.
 */
#include "TimedOperations.h"

namespace Lumenstation
{
namespace Brisel
{

//==============================================================================
Delay::Delay (Duration length, double gateFactor) : Device ("delay", "Delay"), time (length), gate (gateFactor)
{
    time.setBounds (1, 30000);
}

// Holds the whole list back and sends it as one. The due time is worked out on arrival, so later
// changes to time or gate do not affect lists already waiting.
void Delay::process (SignalList list)
{
    const double due = now() + lengthOf (time, gate);
    list.reset = false;
    schedule ([this, l = std::move (list)]() mutable { invokeOutput (std::move (l)); }, due);
}

std::unique_ptr<Device> Delay::clone() const
{
    // The copy is held to the same limits as the constructor sets.
    return withFlagsOf (std::make_unique<Delay> (time.clonedWithin (1, 30000), gate));
}

//==============================================================================
Loop::Loop (Duration interval, double gateFactor, int repeatCount, bool whileHeld)
    : Device ("loop", "Loop"), rate (interval), gate (gateFactor), repeats (repeatCount), hold (whileHeld)
{
    rate.setBounds (1, 30000);
}

// Passes the list on at once and arms the repeats beside it. Without hold, presses and releases
// alike are repeated a fixed number of times; with hold, a press repeats until its release.
void Loop::process (SignalList list)
{
    const double interval = lengthOf (rate, gate);

    for (auto& s : list.signals)
    {
        if (! hold)
        {
            // The number of occurrences is fixed when the signal arrives; the first is the pass-through.
            scheduleRepeating (now() + interval,
                               [this, copy = s.withPad (s.pad), counter = 1, total = repeats, interval]() mutable -> double
                               {
                                   // The count goes up before the test: with total 3 the timer
                                   // sends at counts 2 and 3 and ends at 4, which makes three
                                   // occurrences with the pass-through.
                                   if (total < ++counter)
                                       return -1.0;
                                   invokeOutput (SignalList (copy));
                                   return now() + interval;
                               });
        }
        else if (s.color.isLit())
        {
            repeatWhileHeld (s, interval);
        }
        else
        {
            // The repeating step finds its entry gone at the next firing and ends.
            heldSignals.erase (signalKey (s, fullWhite));
        }
        s.hasPad = true;
    }

    list.reset = false;
    invokeOutput (std::move (list));
}

void Loop::repeatWhileHeld (const Signal& s, double interval)
{
    // A fixed colour in the key lets the unlit release find the entry its press made.
    auto key = signalKey (s, fullWhite);
    heldSignals.insert_or_assign (key, s);

    // A step runs while the stored signal is still the one that started it: a release erases it,
    // a newer press of another colour replaces it.
    scheduleRepeating (now() + interval,
                       [this, key = std::move (key), copy = s, interval]() -> double
                       {
                           const auto it = heldSignals.find (key);
                           if (it == heldSignals.end() || it->second != copy)
                               return -1.0;
                           invokeOutput (SignalList (copy.withPad (copy.pad)));
                           return now() + interval;
                       });
}

std::unique_ptr<Device> Loop::clone() const
{
    return withFlagsOf (std::make_unique<Loop> (rate.clonedWithin (1, 30000), gate, repeats, hold));
}

//==============================================================================
Hold::Hold (Duration length, double gateFactor, int mode, bool onRelease)
    : Device ("hold", "Hold"), time (length), gate (gateFactor), holdMode (juce::jlimit (0, 2, mode)), release (onRelease)
{
    time.setBounds (1, 30000);
}

// Replaces the length of a light by a timed one. A triggering signal, the press or with release
// set the release, goes out lit in the colour last pressed, and end switches it off later. Signals
// that do not trigger are dropped, except in the minimum mode, where a release may still have to
// end the light.
void Hold::process (SignalList list)
{
    // The minimum mode needs the press as its start, so release is ignored there.
    const bool triggerOnRelease = holdMode != minimum && release;
    auto& v = list.signals;
    size_t kept = 0;

    for (size_t i = 0; i < v.size(); ++i)
    {
        Signal& s = v[i];
        const bool lit = s.color.isLit();
        const auto key = signalKey (s, black);

        // Stored for presses that do not trigger too, since the later release is unlit and takes
        // its colour from here.
        if (lit)
            lastColours.insert_or_assign (key, s.color);

        if (lit != triggerOnRelease)
        {
            const auto it = lastColours.find (key);
            if (it == lastColours.end())
                continue;   // a release whose press was never seen

            const Color colour = it->second;
            s.color = colour;
            keepSignal (v, kept, s);

            // An infinite hold arms no timer, so the light stays on.
            if (holdMode != infinite)
            {
                if (holdMode == minimum)
                    releaseStates.insert_or_assign (key, 0);
                schedule ([this, key, colour] { end (key, colour); }, now() + lengthOf (time, gate));
            }
        }
        else if (holdMode == minimum)
        {
            // The states are 0 for held with the time running, 1 for released early and 2 for time
            // up while held. An early release is swallowed and end switches the light off; after
            // state 2 the release itself does it.
            auto& state = releaseStates[key];
            if (state == 0)
            {
                state = 1;
            }
            else if (state == 2)
            {
                s.color = black;
                keepSignal (v, kept, s);
            }
        }
    }

    // Kept signals were gathered at the front, so the rest is cut off.
    v.resize (kept);
    list.reset = false;
    invokeOutput (std::move (list));
}

void Hold::end (const Signal& key, Color colour)
{
    const auto it = lastColours.find (key);
    if (it == lastColours.end() || it->second != colour)
        return;   // struck again with another colour: that strike's own end decides

    if (holdMode == minimum)
    {
        auto& state = releaseStates[key];
        if (state == 0)
        {
            state = 2;   // still held: the release switches the light off
            return;
        }
    }
    // The key was made with black, so it serves as the signal that switches the light off.
    invokeOutput (SignalList (key));
}

// Pending calls of end find no colour and return without sending.
void Hold::reset()
{
    lastColours.clear();
    releaseStates.clear();
}

std::unique_ptr<Device> Hold::clone() const
{
    return withFlagsOf (std::make_unique<Hold> (time.clonedWithin (1, 30000), gate, holdMode, release));
}

//==============================================================================
double fadeCurve (int type, double f) noexcept
{
    // Maps progress f in 0..1 to a share of the way between two colours. At f = 0.25 types 0 to 4
    // give 0.25, 0.125, 0.375, 0.0625 and 0.4375; another type gives 0, which stays at the first
    // colour.
    switch (type)
    {
        case 0: return f;
        case 1: return f < 0.5 ? 2.0 * f * f : 1.0 - 2.0 * (f - 1.0) * (f - 1.0);
        case 2: return f < 0.5 ? 0.5 - 2.0 * (f - 0.5) * (f - 0.5) : 0.5 + 2.0 * (f - 0.5) * (f - 0.5);
        case 3: return f * f;
        case 4: return 1.0 - (1.0 - f) * (1.0 - f);
        default: return 0.0;
    }
}

// The default fades from white to black along one straight segment.
Fade::Fade() : Fade (Duration::timedDefault(), 1.0, 0, { Color (63, 63, 63), black }, { 0.0, 1.0 }, { 0 })
{
}

Fade::Fade (Duration length, double gateFactor, int mode, std::vector<Color> stopColours,
            std::vector<double> stopPositions, std::vector<int> curveTypes)
    : Device ("fade", "Fade"), time (length), gate (gateFactor), playMode (mode),
      colors (std::move (stopColours)), positions (std::move (stopPositions)), types (std::move (curveTypes))
{
    time.setBounds (1, 30000);
}

std::unique_ptr<Device> Fade::clone() const
{
    return withFlagsOf (std::make_unique<Fade> (time.clonedWithin (1, 30000), gate, playMode, colors, positions, types));
}

// Turns the colour stops into a table of colours and times that process and onStepTimer share.
// Running animations read it by index, so a rebuild also affects those under way.
void Fade::buildSteps()
{
    // Every list arriving asks for the table; the settings (and the tempo) rarely change between.
    const double length = juce::jmin (lengthOf (time, gate), maxLength);
    if (builtFrom.built && builtFrom.length == length && builtFrom.colors == colors
         && builtFrom.positions == positions && builtFrom.types == types)
        return;
    builtFrom.built = true;
    builtFrom.length = length;
    builtFrom.colors = colors;
    builtFrom.positions = positions;
    builtFrom.types = types;

    steps.clear();   // keeps its capacity: rebuilding allocates nothing
    const size_t n = colors.size();
    // With an empty table process lets lit signals through unchanged.
    if (n == 0)
        return;
    // Stops that do not fit together, or a single colour, give one step and no fade.
    if (n < 2 || positions.size() != n || types.size() < n - 1)
    {
        steps.push_back ({ colors[0], 0.0 });
        return;
    }

    // Written as a negation so that NaN is turned away too.
    if (! (length >= 0.0))
        return;

    for (double t = 0.0; t <= length; t += stepInterval)
    {
        // With stops at 0 and 1, t = 250 of 1000 ms gives p = 0.25 and f = 0.25; a linear fade
        // from 63 to 0 then gives 47.25, cut to 47.
        const double p = length > 0.0 ? t / length : 0.0;
        size_t i = 0;
        // Stopping at n - 2 keeps i + 1 a valid stop, even for p beyond the last position.
        while (i != n - 2 && ! (p <= positions[i + 1]))
            ++i;

        double f = 0.0;
        // Two stops at the same position leave f at 0, which avoids a division by zero.
        if (positions[i + 1] > positions[i])
            f = juce::jlimit (0.0, 1.0, (p - positions[i]) / (positions[i + 1] - positions[i]));

        const int k = types[juce::jmin (i, types.size() - 1)];
        Color c = colors[i];
        // Types 5 and 6 keep the segment's first colour until the next segment begins.
        if (k != 5 && k != 6)
        {
            const double u = fadeCurve (k, f);
            const auto& a = colors[i];
            const auto& b = colors[i + 1];
            auto mix = [u] (int from, int to) { return (int) (from + (to - from) * u); };
            c = Color (mix (a.r, b.r), mix (a.g, b.g), mix (a.b, b.b));
        }
        steps.push_back ({ c, t });
    }

    // A fade that ends lit gets a closing black step, so a single run leaves the pad dark.
    if (! steps.empty() && steps.back().colour.isLit())
        steps.push_back ({ black, length });
}

// Replaces each press by the first step's colour and arms a timer for the rest. In play mode 1 a
// release passes through and ends the animation; in the other modes it is dropped.
void Fade::process (SignalList list)
{
    buildSteps();
    auto& v = list.signals;
    size_t kept = 0;

    for (size_t i = 0; i < v.size(); ++i)
    {
        Signal& s = v[i];
        auto key = signalKey (s, black);

        if (! s.color.isLit())
        {
            if (playMode == 1)
            {
                generations.erase (key);
                keepSignal (v, kept, s);
            }
            continue;   // Mono: the animation runs to its end
        }

        // A further press on the same key raises the number, and the timer of the earlier
        // animation ends on the mismatch.
        const int generation = ++generations[key];
        if (steps.empty())
        {
            keepSignal (v, kept, s);
            continue;
        }

        const double start = now();
        // With a single step there is no gap to measure, so 1 ms stands in.
        const double due = start + (steps.size() >= 2 ? steps[1].time - steps[0].time : 1.0);
        Animation a { std::move (key), 0, start, due, generation };
        scheduleRepeating (due, [this, a = std::move (a)]() mutable { return onStepTimer (a); });

        s.hasPad = true;
        s.color = steps[0].colour;
        keepSignal (v, kept, s);
    }

    v.resize (kept);
    list.reset = false;
    invokeOutput (std::move (list));
}

double Fade::onStepTimer (Animation& a)
{
    const auto it = generations.find (a.key);
    if (it == generations.end() || it->second != a.generation)
        return -1.0;

    const int n = (int) steps.size();
    // A looping pass of less than a millisecond (a zero length from a file) would re-arm without
    // end; it stops instead, leaving the colour it shows.
    if (n == 0 || (playMode == 1 && steps.back().time < 1.0))
        return -1.0;

    // A looping pass goes from the step before the last straight to step 0, so the closing step is
    // not shown: 4 steps play as 0, 1, 2, 0, 1, 2. Its time still sets when the new pass begins.
    const bool wraps = playMode == 1 && a.counter == n - 2;
    const int next = wraps ? 0 : a.counter + 1;
    a.counter = next;
    // Reached with a one-step table, or when a rebuild has made the table shorter than this
    // animation's position.
    if (next >= n)
        return -1.0;

    invokeOutput (SignalList (a.key.withPad (a.key.pad, steps[(size_t) next].colour)));
    if (next >= n - 1)
        return -1.0;

    // Due times count from the start of the pass rather than adding up step gaps, so the rounding
    // of many small additions never moves a step past its own millisecond.
    if (wraps)
        a.start = a.due;
    // The checks above leave next below n - 1, so the following step exists.
    a.due = a.start + steps[(size_t) next + 1].time;
    return a.due;
}

} // namespace Brisel
} // namespace Lumenstation
