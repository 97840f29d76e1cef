// The light engine's hot paths, on a manual clock in one thread; prints figures, asserts nothing.
//   bench_lightfx [frames]
// Render: 101 pads on 2 layers each change every frame (all 80 LEDs), applied through the
// scheduler to the hardware output and drawn into 4 preview screens, composed, diffed and
// turned into LED messages: time per frame (median, p99), allocations per frame, bytes out;
// then the same frame again with nothing changed, and one unchanged screen's compose and diff on
// its own. Operations: a chain of 100 operations of one kind (and one of all kinds mixed) runs
// one signal: steps per second and allocations per step.

#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/FilterOperations.h"
#include "devices/brisel/lightfx/engine/LightProject.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"
#include "devices/brisel/lightfx/engine/ShapeOperations.h"
#include "devices/core/AppEnvironment.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

// Every heap allocation counts, whether through operator new or the C allocator (the
// framework's own buffers use the latter): glibc's entry points are wrapped.
namespace
{
std::atomic<long long> allocations { 0 };
void count() { allocations.fetch_add (1, std::memory_order_relaxed); }
}

extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);

void* malloc (std::size_t n)                 { count(); return __libc_malloc (n); }
void* calloc (std::size_t n, std::size_t m)  { count(); return __libc_calloc (n, m); }
void* realloc (void* p, std::size_t n)       { count(); return __libc_realloc (p, n); }
}

void* operator new (std::size_t n)
{
    if (void* p = std::malloc (n > 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t n) { return operator new (n); }
void* operator new (std::size_t n, const std::nothrow_t&) noexcept { return std::malloc (n > 0 ? n : 1); }
void* operator new[] (std::size_t n, const std::nothrow_t& t) noexcept { return operator new (n, t); }
void operator delete (void* p) noexcept                { std::free (p); }
void operator delete[] (void* p) noexcept              { std::free (p); }
void operator delete (void* p, std::size_t) noexcept   { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace Lumenstation::Brisel;
using Clock = std::chrono::steady_clock;

namespace
{
struct ByteCounter : Lumenstation::AppEnvironment
{
    void sendToMidiOutputs (const juce::MidiMessage& m, const juce::String&) override
    {
        bytes += m.getRawDataSize();
        ++messages;
    }
    long long bytes = 0, messages = 0;
};

double microseconds (Clock::duration d) { return std::chrono::duration<double, std::micro> (d).count(); }

struct Figures { double median, p99, allocationsPerFrame, bytesPerFrame; };

Figures summarise (std::vector<double>& times, long long allocs, long long bytes)
{
    std::sort (times.begin(), times.end());
    const auto n = times.size();
    return { times[n / 2], times[std::min (n - 1, n * 99 / 100)], (double) allocs / (double) n, (double) bytes / (double) n };
}

void benchRender (int frames)
{
    ByteCounter sender;
    Project project (&sender, std::make_unique<ManualLightClock>());
    auto& clock = static_cast<ManualLightClock&> (project.scheduler.getClock());

    std::array<Screen, 4> previews;
    for (auto& p : previews)
    {
        p.onChange = [] (const std::vector<RawUpdate>&, const std::array<Color, numPads>&) {};
        project.scheduler.addScreen (&p);
    }

    // Every frame's two lists, built before anything is timed: 101 pads on layers 0 and 1,
    // alternating colours so that every LED changes every frame.
    auto makeFrame = [&project] (int f)
    {
        std::vector<SignalList> lists;
        for (int layer = 0; layer < 2; ++layer)
        {
            std::vector<Signal> v;
            v.reserve (numPads);
            for (int pad = 0; pad < numPads; ++pad)
            {
                Signal s (&project.output, (std::uint8_t) pad, f % 2 == 0 ? Color (63, layer * 20, 5) : Color (5, 40, 63 - layer));
                s.layer = layer;
                s.blending = layer == 1 ? 1 : 0;
                v.push_back (s);
            }
            lists.emplace_back (std::move (v));
        }
        return lists;
    };

    auto drawFrame = [&] (std::vector<SignalList>& lists)
    {
        for (auto& list : lists)
        {
            for (auto& p : previews)            // what a Preview operation does per signal
                for (const auto& s : list.signals)
                    p.apply (s);
            project.scheduler.queue (std::move (list));
        }
        while (clock.tick()) {}                 // apply, plan, render, stop
    };

    auto runFrames = [&] (bool change, const char* label)
    {
        std::vector<std::vector<SignalList>> prepared;
        prepared.reserve ((size_t) frames);
        for (int f = 0; f < frames; ++f)
            prepared.push_back (makeFrame (change ? f : 0));

        // One untimed frame first: the layers' storage is in place and "no change" starts from
        // the colours it repeats.
        auto warmUp = makeFrame (change ? 1 : 0);
        drawFrame (warmUp);

        std::vector<double> times;
        times.reserve ((size_t) frames);
        long long allocs = 0;
        const auto bytesBefore = sender.bytes;

        for (int f = 0; f < frames; ++f)
        {
            const auto a0 = allocations.load();
            const auto t0 = Clock::now();
            drawFrame (prepared[(size_t) f]);
            times.push_back (microseconds (Clock::now() - t0));
            allocs += allocations.load() - a0;
            prepared[(size_t) f].clear();
        }

        const auto fig = summarise (times, allocs, sender.bytes - bytesBefore);
        std::printf ("render %-12s median %7.2f us  p99 %7.2f us  allocations/frame %5.2f  bytes out/frame %6.1f\n",
                     label, fig.median, fig.p99, fig.allocationsPerFrame, fig.bytesPerFrame);
    };

    runFrames (true, "all change");
    runFrames (false, "no change");
    std::printf ("render messages sent %lld, bytes %lld\n", sender.messages, sender.bytes);

    // Compose and diff of one screen alone, nothing changed (two layers on every pad).
    std::vector<double> times;
    times.reserve ((size_t) frames);
    const auto a0 = allocations.load();
    for (int f = 0; f < frames; ++f)
    {
        const auto t0 = Clock::now();
        project.output.screen.render();
        times.push_back (microseconds (Clock::now() - t0));
    }
    const auto fig = summarise (times, allocations.load() - a0, 0);
    std::printf ("compose+diff of one unchanged screen  median %5.2f us  p99 %5.2f us  allocations %.2f\n",
                 fig.median, fig.p99, fig.allocationsPerFrame);
}

void benchChain (const char* label, const std::function<std::unique_ptr<Device> (int)>& make, int rounds)
{
    Chain chain;
    for (int i = 0; i < 100; ++i)
        chain.add (make (i));

    SignalList carried (Signal (nullptr, 44, Color (40, 20, 10)));
    chain.onOutput = [&carried] (SignalList l) { carried = std::move (l); };

    // One warm-up pass, then timed passes that hand the list back in each time.
    chain.receive (std::move (carried));
    const auto a0 = allocations.load();
    const auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r)
        chain.receive (std::move (carried));
    const double seconds = std::chrono::duration<double> (Clock::now() - t0).count();
    const auto allocs = allocations.load() - a0;
    const double steps = 100.0 * rounds;

    std::printf ("ops    %-12s %8.2f M steps/s  %6.1f ns/step  allocations/step %.3f  (signal survived: %s)\n",
                 label, steps / seconds / 1e6, seconds * 1e9 / steps, (double) allocs / steps,
                 carried.signals.size() == 1 ? "yes" : "no");
}
}

int main (int argc, char** argv)
{
    const int frames = argc > 1 ? std::max (10, std::atoi (argv[1])) : 5000;
    const int rounds = frames * 20;

    benchRender (frames);

    std::array<bool, numPads> allPads;
    allPads.fill (true);
    std::array<bool, 100> allValues;
    allValues.fill (true);
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<Device> (int)>>> kinds {
        { "Paint",        [] (int i) { return std::make_unique<Paint> (Color (i % 64, 10, 20)); } },
        { "Tone",         [] (int) { return std::make_unique<Tone> (5.0); } },
        { "Output",       [] (int) { return std::make_unique<Output>(); } },
        { "Preview",      [] (int) { return std::make_unique<Preview>(); } },
        { "Move",         [] (int) { return std::make_unique<Move> (CopyOffset (1, 0, false, 5, 5), gridFull, true); } },
        { "Flip",         [] (int) { return std::make_unique<Flip> (0); } },
        { "Rotate",       [] (int) { return std::make_unique<Rotate> (0); } },
        { "Color Filter", [] (int) { return std::make_unique<ColorFilter> (0.0, 1.0, 1.0, 1.0, 1.0, 1.0); } },
        { "Key Filter",   [allPads] (int) { return std::make_unique<KeyFilter> (allPads); } },
        { "Layer Filter", [] (int) { return std::make_unique<LayerFilter> (0, 0); } },
        { "Macro Filter", [allValues] (int) { return std::make_unique<MacroFilter> (1, allValues); } },
    };
    for (const auto& k : kinds)
        benchChain (k.first, k.second, rounds);
    benchChain ("mixed", [&kinds] (int i) { return kinds[(size_t) i % kinds.size()].second (i); }, rounds);
    return 0;
}
