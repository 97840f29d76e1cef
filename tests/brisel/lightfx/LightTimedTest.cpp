#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/TimedOperations.h"

#include <algorithm>
#include <cmath>

using namespace LightTest;

namespace
{
    using TimedFixture = OperationFixture;
    const Color red { 63, 0, 0 }, green { 0, 63, 0 }, blue { 0, 0, 63 }, white = fullWhite;

    Duration freeMs (int ms) { return Duration (false, 5, ms); }
}

TEST (LightTimed, DelayPassesListsOnOneLengthLater)
{
    struct Case { Duration time; double gate; int bpm; double expected; };
    const Case cases[] {
        { Duration (true, 5, 1000), 1.0, 120, 500.0 },
        { freeMs (250), 2.0, 120, 500.0 },
        { freeMs (250), 2.0, 60, 500.0 },          // free lengths ignore the tempo
        { Duration (true, 7, 1000), 0.5, 60, 2000.0 },
    };

    for (const auto& c : cases)
    {
        TimedFixture f;
        f.project.params.bpm = c.bpm;
        f.use<Delay> (c.time, c.gate);
        f.at (10, listOf ({ sig (11), sig (12) }));
        f.at (10, listOf ({ sig (13) }));
        f.clock().advanceTo (10 + c.expected - 1);
        EXPECT_TRUE (f.out.empty());
        f.clock().advanceTo (10 + c.expected + 100);
        ASSERT_EQ (f.out.size(), 2u);
        EXPECT_EQ (f.times(), (std::vector<double> { 10 + c.expected, 10 + c.expected }));
        EXPECT_EQ (padsOf (f.out[0].list), (std::vector<int> { 11, 12 }));   // arrival order kept
        EXPECT_EQ (padsOf (f.out[1].list), (std::vector<int> { 13 }));
    }

    // A reset drops pending lists; a delay outside any project drops them too.
    TimedFixture f;
    f.use<Delay>();
    f.at (0, listOf ({ sig (11) }));
    f.at (100, SignalList::makeReset());
    f.clock().advanceTo (1000);
    ASSERT_EQ (f.out.size(), 1u);
    EXPECT_TRUE (f.out[0].list.reset);

    Delay loose;
    EXPECT_TRUE (runThrough (loose, listOf ({ sig (11) })).empty());
}

TEST (LightTimed, LoopRepeatsACountedNumberOfTimes)
{
    TimedFixture f;
    auto& loop = f.use<Loop> (Duration (true, 5, 1000), 1.0, 3, false);
    auto press = sig (11, red);
    press.hasPad = false;
    f.at (0, listOf ({ press }));
    loop.repeats = 9;                              // reaches only later signals
    f.at (100, listOf ({ sig (11, black) }));
    f.clock().advanceTo (5000);

    // The press: at once, then E and 2E later (3 occurrences); the release: 9 occurrences.
    std::vector<double> pressTimes, releaseTimes;
    for (const auto& e : f.out)
    {
        ASSERT_EQ (e.list.signals.size(), 1u);
        EXPECT_TRUE (e.list.signals[0].hasPad);
        (e.list.signals[0].color.isLit() ? pressTimes : releaseTimes).push_back (e.time);
    }
    EXPECT_EQ (pressTimes, (std::vector<double> { 0, 500, 1000 }));
    EXPECT_EQ (releaseTimes, (std::vector<double> { 100, 600, 1100, 1600, 2100, 2600, 3100, 3600, 4100 }));
    EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 0u);
}

TEST (LightTimed, LoopWhileHeldStopsAtReleaseAndReset)
{
    TimedFixture f;
    f.use<Loop> (freeMs (100), 1.0, 2, true);
    f.at (0, listOf ({ sig (11, red) }));
    f.at (250, listOf ({ sig (11, black) }));
    f.clock().advanceTo (1000);
    EXPECT_EQ (f.times(), (std::vector<double> { 0, 100, 200, 250 }));

    // A release and a new press of the same colour between two turns leave the first repetition
    // running beside the new one; a reset stops both.
    f.out.clear();
    f.at (1000, listOf ({ sig (12, green) }));
    f.at (1050, listOf ({ sig (12, black) }));
    f.at (1060, listOf ({ sig (12, green) }));
    f.clock().advanceTo (1200);
    EXPECT_EQ (f.times(), (std::vector<double> { 1000, 1050, 1060, 1100, 1160, 1200 }));
    f.at (1210, SignalList::makeReset());
    f.clock().advanceTo (2000);
    EXPECT_EQ (f.out.size(), 7u);
    EXPECT_TRUE (f.out.back().list.reset);
}

TEST (LightTimed, HoldModes)
{
    struct Event { double time; bool lit; };
    struct Case
    {
        const char* name;
        int mode;
        bool release;
        std::vector<Event> input;                  // pad 11, red when lit
        std::vector<std::pair<double, Color>> expected;
    };
    const Case cases[] {
        { "trigger ignores the release", Hold::trigger, false, { { 0, true }, { 100, false } }, { { 0, red }, { 500, black } } },
        { "trigger: a second strike of the same colour does not prolong", Hold::trigger, false,
          { { 0, true }, { 300, true } }, { { 0, red }, { 300, red }, { 500, black }, { 800, black } } },
        { "minimum, released early", Hold::minimum, false, { { 0, true }, { 100, false } }, { { 0, red }, { 500, black } } },
        { "minimum, released late", Hold::minimum, false, { { 0, true }, { 800, false } }, { { 0, red }, { 800, black } } },
        { "infinite", Hold::infinite, false, { { 0, true }, { 100, false } }, { { 0, red } } },
        { "trigger on release", Hold::trigger, true, { { 0, true }, { 100, false } }, { { 100, red }, { 600, black } } },
        { "a release never pressed", Hold::trigger, true, { { 100, false } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TimedFixture f;
        f.use<Hold> (Duration (true, 5, 1000), 1.0, c.mode, c.release);
        for (const auto& e : c.input)
            f.at (e.time, listOf ({ sig (11, e.lit ? red : black) }));
        f.clock().advanceTo (3000);

        std::vector<std::pair<double, Color>> got;
        for (const auto& e : f.out)
            for (const auto& s : e.list.signals)
                got.emplace_back (e.time, s.color);
        EXPECT_EQ (got, c.expected);
    }
}

TEST (LightTimed, DefaultFadeSteps)
{
    TimedFixture f;
    f.use<Fade>();
    auto press = sig (5);
    press.routeStack = { { 2 } };
    f.at (0, listOf ({ press }));
    f.at (100, listOf ({ sig (5, black) }));      // Mono: the release is dropped
    f.clock().advanceTo (2000);

    // 30 steps every 16.67 ms (repeated addition, t / 500 of the way from white to black), then
    // black at 500 ms.
    std::vector<double> times;
    std::vector<Color> colours;
    for (double t = 0.0; t <= 500.0; t += 16.666666666666668)
    {
        times.push_back (std::ceil (t));
        const int level = (int) (63.0 + (0.0 - 63.0) * (t / 500.0));
        colours.push_back ({ level, level, level });
    }
    times.push_back (500);
    colours.push_back (black);

    ASSERT_EQ (times.size(), 31u);
    EXPECT_EQ (colours[29], Color (2, 2, 2));
    EXPECT_EQ (f.times(), times);
    EXPECT_EQ (f.colours(), colours);
    EXPECT_TRUE (f.out[3].list.signals[0].hasPad);
    EXPECT_EQ (f.out[0].list.signals[0].routeStack, press.routeStack);
    EXPECT_EQ (f.out[3].list.signals[0].routeStack, press.routeStack);
}

TEST (LightTimed, FadeRestartLoopAndReset)
{
    {   // A second press restarts from white; the first animation sends nothing more.
        TimedFixture f;
        f.use<Fade>();
        f.at (0, listOf ({ sig (5) }));
        f.at (210, listOf ({ sig (5, green) }));
        f.clock().advanceTo (2000);
        EXPECT_EQ (f.out.size(), 13u + 31u);     // steps 0..12 of the first (up to 200 ms), then a whole pass
        EXPECT_EQ (f.out[13].time, 210);
        EXPECT_EQ (f.out[13].list.signals[0].color, white);
        EXPECT_EQ (f.out.back().time, 710);
    }
    {   // Loop: white again at 500 ms instead of the black step; the release sends black and stops.
        TimedFixture f;
        auto& fade = f.use<Fade>();
        fade.playMode = 1;
        f.at (0, listOf ({ sig (5) }));
        f.at (1010, listOf ({ sig (5, black) }));
        f.clock().advanceTo (3000);
        const auto c = f.colours();
        EXPECT_EQ (f.out[30].time, 500);
        EXPECT_EQ (c[30], white);
        EXPECT_EQ (f.out[60].time, 1000);
        EXPECT_EQ (c[60], white);
        EXPECT_EQ (c.back(), black);
        EXPECT_EQ (f.out.back().time, 1010);
        EXPECT_EQ (std::count (c.begin(), c.end(), black), 1);
    }
    {   // A reset ends every running fade at once.
        TimedFixture f;
        f.use<Fade>();
        f.at (0, listOf ({ sig (5), sig (6) }));
        f.clock().advanceTo (50);
        const auto before = f.out.size();
        f.at (50, SignalList::makeReset());
        f.clock().advanceTo (1000);
        ASSERT_EQ (f.out.size(), before + 1);
        EXPECT_TRUE (f.out.back().list.reset);
        EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 0u);
    }
}

TEST (LightTimed, FadeGradients)
{
    struct Case
    {
        const char* name;
        std::vector<Color> colours;
        std::vector<double> positions;
        std::vector<int> types;
        std::vector<Color> expected;               // colours sent over 2 s, in order
    };
    std::vector<Color> hardSteps;
    for (double t = 0.0; t <= 500.0; t += 16.666666666666668)
        hardSteps.push_back (t / 500.0 <= 0.5 ? red : green);
    hardSteps.push_back (black);

    const Case cases[] {
        { "one colour", { red }, { 0.0 }, { 0 }, { red } },
        { "lists of different lengths", { red, green, blue }, { 0.0, 1.0 }, { 0, 0 }, { red } },
        { "no colours", {}, {}, {}, { white } },
        { "hard changes at the stops", { red, green, blue }, { 0.0, 0.5, 1.0 }, { 5, 6 }, hardSteps },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TimedFixture f;
        f.use<Fade> (Duration::timedDefault(), 1.0, 0, c.colours, c.positions, c.types);
        f.at (0, listOf ({ sig (5) }));
        f.clock().advanceTo (2000);
        EXPECT_EQ (f.colours(), c.expected);
    }

    // Red to green over the first half, green to blue over the second; the last step is still
    // lit, so black follows at the length.
    Fade fade (Duration::timedDefault(), 1.0, 0, { red, green, blue }, { 0.0, 0.5, 1.0 }, { 0, 0 });
    fade.buildSteps();
    ASSERT_EQ (fade.steps.size(), 31u);
    EXPECT_EQ (fade.steps[0].colour, red);
    EXPECT_EQ (fade.steps[15].colour, Color (0, 62, 0));    // 249.99999999999994 ms, just before the middle stop
    EXPECT_TRUE (fade.steps[29].colour.isLit());
    EXPECT_EQ (fade.steps[30].colour, black);
    EXPECT_EQ (fade.steps[30].time, 500.0);

    // Settings changed in place (as the editor does) give a new table at the next build.
    fade.colors[0] = blue;
    fade.buildSteps();
    EXPECT_EQ (fade.steps[0].colour, blue);
    fade.time.free = 250;
    fade.time.mode = false;
    fade.buildSteps();
    EXPECT_EQ (fade.steps.back().time, 250.0);
}

TEST (LightTimed, TimingsOutsideTheEditorsRangeStayBounded)
{
    {   // A zero length (gate 0, as a file may hold) in Loop mode ends instead of re-arming for ever.
        TimedFixture f;
        auto& fade = f.use<Fade>();
        fade.playMode = 1;
        fade.gate = 0.0;
        f.at (0, listOf ({ sig (5) }));
        f.clock().advanceTo (500);
        EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 0u);
        EXPECT_LE (f.out.size(), 2u);
    }
    {   // A huge length keeps a bounded step table.
        Fade fade;
        fade.time = freeMs (2147483647);
        fade.gate = 1000.0;
        fade.buildSteps();
        EXPECT_LE (fade.steps.size(), (size_t) (Fade::maxLength / Fade::stepInterval) + 2);
        EXPECT_NEAR (fade.steps.back().time, Fade::maxLength, Fade::stepInterval);
    }
    {   // A zero interval in a held Loop moves on by the scheduler's 1 ms and stops at the release.
        TimedFixture f;
        auto& loop = f.use<Loop> (freeMs (1), 0.0, 2, true);
        loop.rate.free = 0;
        f.at (0, listOf ({ sig (11, red) }));
        f.at (10, listOf ({ sig (11, black) }));
        f.clock().advanceTo (100);
        EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 0u);
        EXPECT_LE (f.out.size(), 13u);
    }
}

TEST (LightTimed, ClonesKeepParametersButNoState)
{
    Hold hold (Duration (false, 42, 0), 2.5, Hold::minimum, true);
    EXPECT_EQ (hold.time.free, 1);                 // the constructor clamps free into 1..30000
    hold.enabled = false;
    hold.lastColours[signalKey (sig (11))] = red;
    auto copy = hold.clone();
    auto& h = static_cast<Hold&> (*copy);
    EXPECT_EQ (h.time.step, 5);                    // an out-of-range step becomes 5
    EXPECT_EQ (h.gate, 2.5);
    EXPECT_EQ (h.holdMode, Hold::minimum);
    EXPECT_TRUE (h.release);
    EXPECT_FALSE (h.enabled);
    EXPECT_TRUE (h.lastColours.empty());

    Fade fade (freeMs (99999), 0.5, 1, { red }, { 0.0 }, { 3 });
    EXPECT_EQ (fade.time.free, 30000);
    auto fc = fade.clone();
    auto& fd = static_cast<Fade&> (*fc);
    EXPECT_EQ (fd.playMode, 1);
    EXPECT_EQ (fd.colors, std::vector<Color> { red });
    EXPECT_EQ (fd.types, std::vector<int> { 3 });
    EXPECT_EQ (fd.typeId, "fade");
}
