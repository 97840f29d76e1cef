#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/PatternOperation.h"

using namespace LightTest;

namespace
{
    const Color red { 63, 0, 0 }, green { 0, 63, 0 };

    Frame frame (int ms, std::initializer_list<std::pair<int, Color>> lit)
    {
        Frame f (Duration (false, 5, ms));
        for (auto [pad, c] : lit)
            f.colors[(size_t) pad] = c;
        return f;
    }

    Pattern patternOf (int mode, std::vector<Frame> frames, int repeats = 1, double gate = 1.0, bool infinite = false, int rootKey = -1)
    {
        return Pattern (repeats, gate, 0.0, false, std::move (frames), mode, infinite, rootKey, false);
    }

    /** Every emitted list as (time, [(pad, lit)]). */
    using Emission = std::pair<double, std::vector<std::pair<int, bool>>>;
    std::vector<Emission> trace (const OperationFixture& f)
    {
        std::vector<Emission> t;
        for (const auto& e : f.out)
        {
            t.push_back ({ e.time, {} });
            for (const auto& s : e.list.signals)
                t.back().second.emplace_back (s.pad, s.color.isLit());
        }
        return t;
    }
}

TEST (LightPattern, Placement)
{
    struct Case { int position; bool wrap; bool placed; int target; };
    const Case cases[] {
        { 44, false, true, 11 }, { 55, false, true, 22 }, { 33, false, true, 0 },
        { 23, false, false, 0 }, { 23, true, true, 90 }, { 27, false, true, 100 },
    };
    Pattern p;
    p.rootKey = 44;
    for (const auto& c : cases)
    {
        p.wrap = c.wrap;
        int target = -1;
        EXPECT_EQ (p.placePosition (c.position, 11, target), c.placed) << c.position;
        if (c.placed)
        {
            EXPECT_EQ (target, c.target) << c.position;
        }
    }
    p.rootKey = -1;
    int target = -1;
    EXPECT_TRUE (p.placePosition (100, 55, target));
    EXPECT_EQ (target, 100);
}

TEST (LightPattern, MonoPlaysAndRestarts)
{
    {   // One frame, one pass: lit at the press, dark one length later; the release is swallowed.
        OperationFixture f;
        f.use<Pattern> (patternOf (Pattern::mono, { frame (200, { { 12, red }, { 100, green } }) }));
        f.at (0, listOf ({ sig (45) }));
        f.at (50, listOf ({ sig (45, black) }));
        f.clock().advanceTo (1000);
        EXPECT_EQ (trace (f), (std::vector<Emission> { { 0, { { 12, true }, { 100, true } } }, { 200, { { 12, false }, { 100, false } } } }));
    }
    {   // A second press turns off what the first shows and starts again at its own pad, in one list.
        OperationFixture f;
        f.use<Pattern> (patternOf (Pattern::mono, { frame (200, { { 44, red } }), frame (200, { { 45, red } }) }, 1, 1.0, false, 44));
        f.at (0, listOf ({ sig (11) }));
        f.at (250, listOf ({ sig (33) }));
        f.clock().advanceTo (1000);
        EXPECT_EQ (trace (f), (std::vector<Emission> {
            { 0, { { 11, true } } },
            { 200, { { 11, false }, { 12, true } } },
            { 250, { { 12, false }, { 33, true } } },
            { 450, { { 33, false }, { 34, true } } },
            { 650, { { 34, false } } } }));
    }
}

TEST (LightPattern, GateRepeatsAndInfinite)
{
    {   // gate 0.5: every frame lasts half its length; 3 passes of 2 frames are 6 steps.
        OperationFixture f;
        f.use<Pattern> (patternOf (Pattern::mono, { frame (100, { { 11, red } }), frame (100, { { 12, red } }) }, 3, 0.5));
        f.at (0, listOf ({ sig (55) }));
        f.clock().advanceTo (1000);
        EXPECT_EQ (f.times(), (std::vector<double> { 0, 50, 100, 150, 200, 250, 300 }));
        EXPECT_EQ (trace (f).back().second, (std::vector<std::pair<int, bool>> { { 12, false } }));
    }
    {   // infinite: the last frame stays lit, also when a new press comes.
        OperationFixture f;
        f.use<Pattern> (patternOf (Pattern::mono, { frame (100, { { 11, red } }), frame (100, { { 12, red } }) }, 5, 1.0, true));
        f.at (0, listOf ({ sig (55) }));
        f.clock().advanceTo (500);
        f.at (500, listOf ({ sig (55) }));
        EXPECT_EQ (trace (f), (std::vector<Emission> {
            { 0, { { 11, true } } }, { 100, { { 11, false }, { 12, true } } }, { 500, { { 11, true } } } }));
    }
}

TEST (LightPattern, LoopPolyAndReset)
{
    {   // Loop: the wrap emits only the pads that differ; a release ends it, turning off what it shows.
        OperationFixture f;
        f.use<Pattern> (patternOf (Pattern::loop, { frame (100, { { 11, red }, { 12, red } }), frame (100, { { 11, red } }) }));
        f.at (0, listOf ({ sig (55) }));
        f.at (250, listOf ({ sig (55, black) }));
        f.clock().advanceTo (1000);
        EXPECT_EQ (trace (f), (std::vector<Emission> {
            { 0, { { 11, true }, { 12, true } } }, { 100, { { 12, false } } }, { 200, { { 12, true } } },
            { 250, { { 11, false }, { 12, false } } } }));
        EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 0u);
    }
    {   // Poly: each press plays on its own pad; releases change nothing.
        OperationFixture f;
        f.use<Pattern> (patternOf (Pattern::poly, { frame (100, { { 44, red } }) }, 1, 1.0, false, 44));
        f.at (0, listOf ({ sig (11), sig (22) }));
        f.at (50, listOf ({ sig (33), sig (11, black) }));
        f.clock().advanceTo (1000);
        EXPECT_EQ (trace (f), (std::vector<Emission> {
            { 0, { { 11, true }, { 22, true } } }, { 50, { { 33, true } } },
            { 100, { { 11, false } } }, { 100, { { 22, false } } }, { 150, { { 33, false } } } }));
    }
    {   // A reset emits nothing and ends the playback; a zero-length loop ends instead of spinning.
        OperationFixture f;
        auto& p = f.use<Pattern> (patternOf (Pattern::loop, { frame (100, { { 11, red } }), frame (100, { { 12, red } }) }));
        f.at (0, listOf ({ sig (55) }));
        f.at (150, SignalList::makeReset());
        f.clock().advanceTo (1000);
        EXPECT_EQ (f.out.size(), 3u);
        EXPECT_TRUE (f.out.back().list.reset);

        p.gate = 0.0;
        f.at (1000, listOf ({ sig (55) }));
        f.clock().advanceTo (1100);
        EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 0u);
        EXPECT_LE (f.out.size(), 6u);
    }
}
