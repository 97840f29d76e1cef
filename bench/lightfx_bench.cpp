// The light engine's hot paths, on a manual clock in one thread; prints figures, asserts nothing.
//   bench_lightfx [frames] [seconds of the real-timer run]
// Render: 101 pads on 2 layers each change every frame (all 80 LEDs), applied through the
// scheduler to the hardware output and drawn into 4 preview screens, composed, diffed and
// turned into LED messages: time per frame (median, p99), allocations per frame, bytes out;
// then the same frame again with nothing changed, and one unchanged screen's compose and diff on
// its own. Operations: a chain of 100 operations of one kind (and one of all kinds mixed) inside
// a project runs one signal, a press and a release in turn: steps per second and allocations per
// step (a static Copy, which multiplies the list, runs alone).
// Burst: 8 tracks of 12-operation chains, 64 pads pressed within 1 ms and released 300 ms later,
// over and over in simulated time (200 bursts by default): time per press and per burst, engine time per simulated
// second, peak pending callbacks. Scheduler: 10,000 delayed lists spread over 1 s, then 512
// looping fades: time and allocations per callback. Latency: one press through an empty chain on
// an idle scheduler, the first LED message and the spacing of renders on the manual clock. Soak:
// press/release pairs on random pads with macros switching: sizes of the per-signal maps,
// resident memory at the start, after the warm-up and at the end, and pending callbacks left
// after a reset. Timer: the message thread's real timer under a running effect, how late its
// ticks and the steps come against the requested times.

#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/ContainerOperations.h"
#include "devices/brisel/lightfx/engine/CopyOperation.h"
#include "devices/brisel/lightfx/engine/FilterOperations.h"
#include "devices/brisel/lightfx/engine/LightProject.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"
#include "devices/brisel/lightfx/engine/ShapeOperations.h"
#include "devices/brisel/lightfx/engine/TimedOperations.h"
#include "devices/core/AppEnvironment.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>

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
        if (clock != nullptr)
            times.push_back (clock->nowMs());
    }
    long long bytes = 0, messages = 0;
    std::vector<double> times;          // clock time of each message when a clock is set
    LightClock* clock = nullptr;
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
            Signals v;
            v.reserve (numPads);
            for (int pad = 0; pad < numPads; ++pad)
            {
                auto& s = v.emplace_back (&project.output, (std::uint8_t) pad,
                                          f % 2 == 0 ? Color (63, layer * 20, 5) : Color (5, 40, 63 - layer));
                s.layer = layer;
                s.blending = layer == 1 ? 1 : 0;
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

/** A row of the operations table: a chain of length operations built by make, run inside a
    project (so that operations reaching the project's output, macros or clear really act), fed
    one signal per round, a press and a release in turn. Steps count operations that ran. */
void benchChain (const char* label, const char* kind, const std::function<std::unique_ptr<Device> (int)>& make, int rounds,
                 int length = 100)
{
    ByteCounter sender;
    Project project (&sender, std::make_unique<ManualLightClock>());
    Chain chain;
    chain.params = &project.params;
    for (int i = 0; i < length; ++i)
        chain.add (make (i));

    SignalList carried (Signal (&project.output, 44, Color (40, 20, 10)));
    long long emitted = 0;
    chain.onOutput = [&carried, &emitted] (SignalList l)
    {
        emitted += (long long) l.signals.size();
        carried = std::move (l);
    };

    // The list is handed back in each round with one signal, lit or dark in turn (an operation
    // that copies signals hands back more; the rest are dropped without freeing anything).
    auto runRound = [&] (int r)
    {
        if (carried.signals.empty())
            carried.signals.emplace_back (&project.output, 44, black);
        carried.signals.resize (1);
        carried.signals[0].color = r % 2 == 0 ? Color (40, 20, 10) : black;
        carried.signals[0].pad = 44;
        chain.receive (std::move (carried));
    };

    // Warm-up passes, then timed passes.
    for (int r = 0; r < 4; ++r)
        runRound (r);
    emitted = 0;
    const auto a0 = allocations.load();
    const auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r)
        runRound (r);
    const double seconds = std::chrono::duration<double> (Clock::now() - t0).count();
    const auto allocs = allocations.load() - a0;
    const double steps = (double) length * rounds;

    std::printf ("ops    %-16s %-10s %8.2f M steps/s  %6.1f ns/step  allocations/step %.3f  signals out/round %.2f\n",
                 label, kind, steps / seconds / 1e6, seconds * 1e9 / steps, (double) allocs / steps, (double) emitted / rounds);
}
}

namespace
{
ManualLightClock& clockOf (Project& p) { return static_cast<ManualLightClock&> (p.scheduler.getClock()); }

std::unique_ptr<Chain> chainOf (std::vector<std::unique_ptr<Device>> devices)
{
    auto c = std::make_unique<Chain>();
    for (auto& d : devices)
        c->devices.push_back (std::move (d));
    return c;
}

template <typename... D>
std::vector<std::unique_ptr<Device>> devicesOf (std::unique_ptr<D>... d)
{
    std::vector<std::unique_ptr<Device>> v;
    (v.push_back (std::move (d)), ...);
    return v;
}

/** The burst workload's chain of 12 operations. */
void addBurstChain (Chain& chain)
{
    std::array<bool, numPads> allPads;
    allPads.fill (true);
    std::vector<std::unique_ptr<Chain>> inner;
    for (int i = 0; i < 4; ++i)
        inner.push_back (chainOf (devicesOf (std::make_unique<Paint> (Color (10 * i, 20, 30)), std::make_unique<Tone> (15.0 * i),
                                             std::make_unique<Move> (CopyOffset (i % 2, 0, false, 5, 5), gridFull, true))));

    chain.add (std::make_unique<Layer> (1, 0, 200));
    chain.add (std::make_unique<Paint> (Color (50, 30, 10)));
    chain.add (std::make_unique<Tone> (20.0));
    chain.add (std::make_unique<Move> (CopyOffset (1, 0, false, 5, 5), gridFull, true));
    chain.add (std::make_unique<Flip> (0, true));
    chain.add (std::make_unique<Copy> (Duration (false, 5, 500), 1.0, 0.0, false, false, false, Copy::staticCopy, gridFull, true,
                                       std::vector<CopyOffset> { { 1, 0, false, 5, 5 }, { 0, 1, false, 5, 5 }, { -1, 0, false, 5, 5 }, { 0, -1, false, 5, 5 } }));
    chain.add (std::make_unique<KeyFilter> (allPads));
    chain.add (std::make_unique<Multi> (nullptr, std::move (inner), Multi::random));
    chain.add (std::make_unique<Fade>());
    chain.add (std::make_unique<Loop> (Duration::timedDefault(), 1.0, 3, false));
    chain.add (std::make_unique<Delay> (Duration (true, 3, 1000), 1.0));
    chain.add (std::make_unique<Preview>());
}

void benchBurst (int bursts)
{
    ByteCounter sender;
    Project project (&sender, std::make_unique<ManualLightClock>());
    auto& clock = clockOf (project);
    for (int t = 0; t < 8; ++t)
        addBurstChain (*project.addTrack ("Track")->chain);

    constexpr double cycle = 1500.0;
    std::vector<double> pressTimes, burstTimes;
    double scheduledWork = 0.0;
    size_t peakPending = 0;

    for (int b = 0; b < bursts; ++b)
    {
        const double start = b * cycle;
        clock.advanceTo (start);
        const auto t0 = Clock::now();
        for (int pad = 0; pad < 64; ++pad)
        {
            const auto p0 = Clock::now();
            project.handlePadInput (11 + (pad / 8) * 10 + pad % 8, true, 100);
            pressTimes.push_back (microseconds (Clock::now() - p0));
        }
        burstTimes.push_back (microseconds (Clock::now() - t0));
        peakPending = std::max (peakPending, project.scheduler.getNumPendingCallbacks());

        const auto w0 = Clock::now();
        clock.advanceTo (start + 300.0);
        for (int pad = 0; pad < 64; ++pad)
            project.handlePadInput (11 + (pad / 8) * 10 + pad % 8, false, 0);
        for (double t = start + 300.0; t < start + cycle; t += 50.0)
        {
            clock.advanceTo (t);
            peakPending = std::max (peakPending, project.scheduler.getNumPendingCallbacks());
        }
        scheduledWork += microseconds (Clock::now() - w0);
    }

    const auto press = summarise (pressTimes, 0, 0), burst = summarise (burstTimes, 0, 0);
    const double perSimulatedSecond = scheduledWork / (bursts * cycle / 1000.0);
    std::printf ("burst  per press (8 tracks) median %8.2f us  p99 %8.2f us;  per 64-pad burst median %8.1f us  p99 %8.1f us\n",
                 press.median, press.p99, burst.median, burst.p99);
    std::printf ("burst  scheduled work %8.1f us per simulated s (%.2f%% of each 16.67 ms frame); peak pending callbacks %zu; messages %lld\n",
                 perSimulatedSecond, perSimulatedSecond / 1e6 * 100.0, peakPending, sender.messages);
}

void benchScheduler (int lists)
{
    ByteCounter sender;
    Project project (&sender, std::make_unique<ManualLightClock>());
    auto& clock = clockOf (project);
    auto* track = project.addTrack ("Delays");
    track->chain->add (std::make_unique<Delay> (Duration (false, 5, 1), 1.0));
    auto& delay = static_cast<Delay&> (*track->chain->devices[0]);

    juce::Random random (1);
    const auto a0 = allocations.load();
    const auto t0 = Clock::now();
    for (int i = 0; i < lists; ++i)
    {
        delay.time.free = 1 + random.nextInt (1000);
        track->receiveSignal (Signal (nullptr, (std::uint8_t) (11 + i % 80), Color (63, 0, 0)));
    }
    clock.advanceTo (1100.0);
    const double us = microseconds (Clock::now() - t0);
    const auto allocs = allocations.load() - a0;
    std::printf ("sched  %d delayed lists over 1 s: %.3f us per schedule and dispatch (renders included), %.2f allocations per list\n",
                 lists, us / lists, (double) allocs / lists);

    // Looping fades on 64 pads of 8 tracks: steps every 16.67 ms, rendered at most 60 times a second.
    Project fades (&sender, std::make_unique<ManualLightClock>());
    auto& fadeClock = clockOf (fades);
    for (int t = 0; t < 8; ++t)
    {
        auto fade = std::make_unique<Fade>();
        fade->playMode = 1;
        fades.addTrack ("Fades")->chain->add (std::move (fade));
    }
    for (int pad = 0; pad < 64; ++pad)
        fades.handlePadInput (11 + (pad / 8) * 10 + pad % 8, true, 100);
    fadeClock.advanceTo (100.0);
    const double seconds = 2.0;
    const auto f0 = allocations.load();
    const auto s0 = Clock::now();
    fadeClock.advanceTo (100.0 + seconds * 1000.0);
    const double fadeUs = microseconds (Clock::now() - s0);
    const double steps = 512.0 * 60.0 * seconds;
    std::printf ("sched  512 looping fades: %.3f us per step (%.0f steps/s), %.2f%% of one core including renders, %.3f allocations per step\n",
                 fadeUs / steps, steps / seconds, fadeUs / (seconds * 1e6) * 100.0, (double) (allocations.load() - f0) / steps);
}

void benchLatency()
{
    ByteCounter sender;
    Project project (&sender, std::make_unique<ManualLightClock>());
    auto& clock = clockOf (project);
    sender.clock = &clock;
    project.addTrack ("Empty");

    clock.advanceTo (1000.0);
    for (int i = 0; i < 6; ++i)
    {
        project.handlePadInput (11 + i, true, 100);
        clock.advanceBy (5.0);
    }
    clock.advanceBy (200.0);

    double closest = 1e9;
    for (size_t i = 1; i < sender.times.size(); ++i)
        closest = std::min (closest, sender.times[i] - sender.times[i - 1]);
    std::printf ("latency first LED message %.2f ms after the press (manual clock); %zu messages; closest renders %.2f ms apart\n",
                 sender.times.empty() ? -1.0 : sender.times.front() - 1000.0, sender.times.size(), closest);
}

/** Resident memory of this process, in MiB. */
double residentMiB()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

/** The message thread's timer, noting how late each tick comes against the time it was asked for. */
struct LatenessClock : JuceLightClock
{
    void startTimer (int intervalMs) override
    {
        requested = nowMs() + intervalMs;
        JuceLightClock::startTimer (intervalMs);
    }
    std::vector<double> lateness;
    double requested = 0.0;
};

void benchRealTimer (double seconds)
{
    juce::ScopedJuceInitialiser_GUI framework;
    auto* clock = new LatenessClock();
    Project project (nullptr, std::unique_ptr<LightClock> (clock));
    auto tick = std::move (clock->onTick);
    clock->onTick = [clock, &tick]
    {
        clock->lateness.push_back (clock->nowMs() - clock->requested);
        tick();
    };

    // A running effect: looping fades on 8 held pads of 2 tracks, plus a step every 7 ms that
    // notes how late it runs against its due time.
    std::vector<double> stepLateness;
    for (int t = 0; t < 2; ++t)
    {
        auto fade = std::make_unique<Fade>();
        fade->playMode = 1;
        project.addTrack ("Fades")->chain->add (std::move (fade));
    }
    for (int pad = 0; pad < 8; ++pad)
        project.handlePadInput (11 + pad, true, 100);
    auto& scheduler = project.scheduler;
    double due = scheduler.now() + 3.0;
    scheduler.scheduleRepeating ([&]
    {
        stepLateness.push_back (scheduler.now() - due);
        due += 7.0;
        return due;
    }, due, {});

    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    clock->stopTimer();

    auto report = [] (const char* what, std::vector<double> v)
    {
        if (v.empty())
        {
            std::printf ("timer  %s: no samples\n", what);
            return;
        }
        const auto f = summarise (v, 0, 0);
        std::printf ("timer  %s: median %.3f ms  p99 %.3f ms  max %.3f ms over %zu\n", what, f.median, f.p99, v.back(), v.size());
    };
    std::printf ("timer  real message-thread timer, %.0f s of a running effect (looping fades, a 7 ms step):\n", seconds);
    report ("tick lateness against the requested interval", clock->lateness);
    report ("step lateness against its due time", stepLateness);
}

void benchSoak (int pairs)
{
    ByteCounter sender;
    Project project (&sender, std::make_unique<ManualLightClock>());
    auto& clock = clockOf (project);
    auto& chain = *project.addTrack ("Soak")->chain;
    chain.add (std::make_unique<Switch> (1, 1));
    chain.add (std::make_unique<Refresh> (std::array<bool, 4> { true, false, false, false }));
    chain.add (std::make_unique<Copy> (Duration (false, 5, 500), 1.0, 0.0, false, false, false, Copy::staticCopy, gridFull, true,
                                       std::vector<CopyOffset> { { 1, 0, false, 5, 5 } }));
    chain.add (std::make_unique<Multi> (nullptr, [] { std::vector<std::unique_ptr<Chain>> v; v.push_back (std::make_unique<Chain>()); v.push_back (std::make_unique<Chain>()); return v; }(), Multi::forward));
    chain.add (std::make_unique<Hold> (Duration (false, 5, 200), 1.0, Hold::trigger, false));
    chain.add (std::make_unique<Fade> (Duration (false, 5, 100), 1.0, 0, std::vector<Color> { Color (63, 63, 63), black }, std::vector<double> { 0.0, 1.0 }, std::vector<int> { 0 }));
    auto& sw = static_cast<Switch&> (*chain.devices[0]);
    auto& copy = static_cast<Copy&> (*chain.devices[2]);
    auto& multi = static_cast<Multi&> (*chain.devices[3]);
    auto& hold = static_cast<Hold&> (*chain.devices[4]);
    auto& fade = static_cast<Fade&> (*chain.devices[5]);

    juce::Random random (5);
    const double rssStart = residentMiB();
    double rssWarm = 0.0;
    const int warmUp = pairs / 10;
    const auto t0 = Clock::now();
    for (int i = 0; i < pairs; ++i)
    {
        if (i == warmUp)
            rssWarm = residentMiB();
        const int pad = 11 + random.nextInt (8) * 10 + random.nextInt (8);
        sw.value = 1 + random.nextInt (100);
        project.handlePadInput (pad, true, 1 + random.nextInt (127));
        clock.advanceBy (1.0);
        project.handlePadInput (pad, false, 0);
        clock.advanceBy (1.0);
    }
    const double us = microseconds (Clock::now() - t0);
    std::printf ("soak   %d press/release pairs: %.2f us per pair; map sizes: Copy litCount %zu, Fade generations %zu, Hold lastColours %zu, Multi routes %zu\n",
                 pairs, us / pairs, copy.litCount.size(), fade.generations.size(), hold.lastColours.size(), multi.routes.size());

    std::printf ("soak   resident memory %.1f MiB at the start, %.1f MiB after the warm-up (%d pairs), %.1f MiB at the end\n",
                 rssStart, rssWarm, warmUp, residentMiB());

    const auto pendingBefore = project.scheduler.getNumPendingCallbacks();
    project.clearAll();
    clock.advanceBy (60000.0);
    std::printf ("soak   pending callbacks %zu before the reset, %zu a minute after it\n",
                 pendingBefore, project.scheduler.getNumPendingCallbacks());
}
}

int main (int argc, char** argv)
{
    const int frames = argc > 1 ? std::max (10, std::atoi (argv[1])) : 5000;
    const double timerSeconds = argc > 2 ? std::max (0.5, std::atof (argv[2])) : 10.0;
    const int rounds = frames * 20;

    benchRender (frames);

    std::array<bool, numPads> allPads;
    allPads.fill (true);
    std::array<bool, 100> allValues;
    allValues.fill (true);
    struct Row
    {
        const char* label;
        const char* kind;
        std::function<std::unique_ptr<Device> (int)> make;
        int length = 100;
    };
    auto paintChain = [] (int i) { return chainOf (devicesOf (std::make_unique<Paint> (Color (i % 64, 10, 20)))); };
    const std::vector<Row> rows {
        { "Paint",        "in place", [] (int i) { return std::make_unique<Paint> (Color (i % 64, 10, 20)); } },
        { "Tone",         "in place", [] (int) { return std::make_unique<Tone> (5.0); } },
        { "Output",       "in place", [] (int) { return std::make_unique<Output>(); } },
        { "Preview",      "in place", [] (int) { return std::make_unique<Preview>(); } },
        { "Move",         "in place", [] (int) { return std::make_unique<Move> (CopyOffset (1, 0, false, 5, 5), gridFull, true); } },
        { "Flip",         "in place", [] (int) { return std::make_unique<Flip> (0); } },
        { "Rotate",       "in place", [] (int) { return std::make_unique<Rotate> (0); } },
        { "Color Filter", "in place", [] (int) { return std::make_unique<ColorFilter> (0.0, 1.0, 1.0, 1.0, 1.0, 1.0); } },
        { "Key Filter",   "in place", [allPads] (int) { return std::make_unique<KeyFilter> (allPads); } },
        { "Layer Filter", "in place", [] (int) { return std::make_unique<LayerFilter> (0, 0); } },
        { "Macro Filter", "in place", [allValues] (int) { return std::make_unique<MacroFilter> (1, allValues); } },
        { "Layer",        "in place", [] (int i) { return std::make_unique<Layer> (0, i % 4, 200); } },
        { "Switch",       "in place", [] (int i) { return std::make_unique<Switch> (1 + i % 4, 1 + i % 100); } },
        { "Refresh",      "in place", [] (int) { return std::make_unique<Refresh> (std::array<bool, 4> { true, true, true, true }); } },
        { "Clear",        "clears",   [] (int) { return std::make_unique<Clear>(); } },
        { "Clear (Multi)", "in place", [] (int) { return std::make_unique<Clear> (Clear::multi); } },
        { "Group (none)", "in place", [] (int) { return std::make_unique<Group>(); } },
        { "Group (Paint)", "rebuilds", [paintChain] (int i)
            { std::vector<std::unique_ptr<Chain>> v; v.push_back (paintChain (i)); return std::make_unique<Group> (std::move (v)); } },
        { "Multi (2x Paint)", "rebuilds", [paintChain] (int i)
            { std::vector<std::unique_ptr<Chain>> v; v.push_back (paintChain (i)); v.push_back (paintChain (i + 1));
              return std::make_unique<Multi> (nullptr, std::move (v), Multi::forward); } },
        { "Copy (random)", "rebuilds", [] (int) { return std::make_unique<Copy> (Duration (false, 5, 500), 1.0, 0.0, false, false, false,
                                                                                Copy::randomSingle, gridFull, true,
                                                                                std::vector<CopyOffset> { { 1, 0, false, 5, 5 }, { 0, 1, false, 5, 5 } }); } },
        // Static copies multiply the list, so one operation per chain: a signal in, five out.
        { "Copy (static 4)", "rebuilds", [] (int) { return std::make_unique<Copy> (Duration (false, 5, 500), 1.0, 0.0, false, false, false,
                                                                                  Copy::staticCopy, gridFull, true,
                                                                                  std::vector<CopyOffset> { { 1, 0, false, 5, 5 }, { 0, 1, false, 5, 5 },
                                                                                                            { -1, 0, false, 5, 5 }, { 0, -1, false, 5, 5 } }); }, 1 },
    };
    for (const auto& r : rows)
        benchChain (r.label, r.kind, r.make, r.length == 100 ? rounds : rounds * 100, r.length);
    benchChain ("mixed", "", [&rows] (int i) { return rows[(size_t) i % (rows.size() - 1)].make (i); }, rounds);

    benchBurst (std::max (10, frames / 25));
    benchScheduler (std::min (10000, frames * 5));
    benchLatency();
    benchSoak (std::min (1000000, frames * 200));
    benchRealTimer (timerSeconds);
    return 0;
}
