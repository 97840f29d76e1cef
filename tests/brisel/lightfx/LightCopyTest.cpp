/*
 * Pins down which pads a Copy reaches from one signal, when it reaches them, and how
 * applyFadeCurve bends a time within a length. copyOf builds the operation, which is then either
 * asked for its path alone or put into an OperationFixture that is fed signals at set times and
 * collects what leaves in f.out. The timed modes leave their later steps to the fixture's manual
 * clock, so a test has to advance it before it reads the output. The random modes are seeded
 * before the first press so that a run can be repeated.
 */
#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/CopyOperation.h"

#include <set>

using namespace LightTest;

namespace
{
    const Color red { 63, 0, 0 };

    // Offsets build on one another: each is taken from where the one before it ended, so { 1, 0 }
    // twice from pad 11 gives 12 and then 13.
    std::vector<CopyOffset> steps (std::initializer_list<std::pair<int, int>> xy)
    {
        std::vector<CopyOffset> v;
        for (auto [x, y] : xy)
            v.emplace_back (x, y, false, 5, 5);
        return v;
    }

    // The free time of 100 with a gate of 1.0 gives the interval of 100 that the timed tests below
    // count in. Without angles an interpolated path runs straight.
    Copy copyOf (int mode, std::vector<CopyOffset> offsets, int grid = gridFull, std::vector<int> angles = {})
    {
        return Copy (Duration (false, 5, 100), 1.0, 0.0, false, false, false, mode, grid, false, std::move (offsets), std::move (angles));
    }

    /** (time, pad, lit) of every signal that left. */
    std::vector<std::tuple<double, int, bool>> trace (const OperationFixture& f)
    {
        std::vector<std::tuple<double, int, bool>> t;
        for (const auto& e : f.out)
            for (const auto& s : e.list.signals)
                t.emplace_back (e.time, s.pad, s.color.isLit());
        return t;
    }
}

TEST (LightCopy, Paths)
{
    struct Case { const char* name; Copy copy; int pad; std::vector<int> expected; };
    // Up is +10 and right is +1. A static copy leaves out a position off the grid but still counts
    // on from it: 19 steps right out of the row, then up to 30. On the square grid 11 steps left
    // to the border, which is dropped, and back to 11, which is not listed twice. An interpolated
    // line keeps the place of a missing pad as -1 instead.
    const Case cases[] {
        { "no offsets", copyOf (Copy::staticCopy, {}), 11, { 11 } },
        { "three steps right", copyOf (Copy::staticCopy, steps ({ { 1, 0 }, { 1, 0 }, { 1, 0 } })), 11, { 11, 12, 13, 14 } },
        { "off the right edge into the next row", copyOf (Copy::staticCopy, steps ({ { 1, 0 }, { 0, 1 } })), 19, { 19, 30 } },
        { "square grid border", copyOf (Copy::staticCopy, steps ({ { -1, 0 }, { 1, 0 } }), gridSquare), 11, { 11 } },
        { "line", copyOf (Copy::interpolate, steps ({ { 3, 0 } })), 11, { 11, 12, 13, 14 } },
        { "diagonal line", copyOf (Copy::interpolate, steps ({ { 2, 2 } })), 11, { 11, 22, 33 } },
        { "line off the grid", copyOf (Copy::interpolate, steps ({ { -2, 0 } })), 11, { 11, 10, -1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.copy.buildPath (sig (c.pad)), c.expected);
    }

    // Arcs: a half circle stays on the grid around its chord; an angle of half a turn (only a
    // file can hold one) is kept to the editor's range instead of dividing by zero.
    for (int angle : { 90, -90, 180, 540, -2147483647 })
    {
        auto arc = copyOf (Copy::interpolate, steps ({ { 4, 0 } }), gridFull, { angle });
        const auto path = arc.buildPath (sig (33));
        // The chord runs from 33 four columns right to 37. The end pad is checked for the positive
        // angles; for the negative ones only the length of the path is.
        if (angle > 0)
        {
            EXPECT_EQ (path.back(), 37) << angle;
        }
        EXPECT_LE (path.size(), (size_t) Copy::maxArcPoints + 1);
    }
}

TEST (LightCopy, StaticCopiesCountSharedPads)
{
    OperationFixture f;
    // The first press covers 11, 12 and 13, the second 13, 14 and 15. Pad 13 is then held twice,
    // so the first release may turn off only 11 and 12, and the second release turns off 13 with
    // its own pads.
    f.use<Copy> (copyOf (Copy::staticCopy, steps ({ { 1, 0 }, { 1, 0 } })));
    f.at (0, listOf ({ sig (11, red) }));
    f.at (0, listOf ({ sig (13, red) }));
    f.at (0, listOf ({ sig (11, black) }));      // 13 is still lit by the second press
    f.at (0, listOf ({ sig (13, black) }));
    ASSERT_EQ (f.out.size(), 4u);
    EXPECT_EQ (padsOf (f.out[0].list), (std::vector<int> { 11, 12, 13 }));
    EXPECT_EQ (padsOf (f.out[1].list), (std::vector<int> { 13, 14, 15 }));
    EXPECT_EQ (padsOf (f.out[2].list), (std::vector<int> { 11, 12 }));
    EXPECT_EQ (padsOf (f.out[3].list), (std::vector<int> { 13, 14, 15 }));

    // Pad 100 passes as it is; no offsets: the signal alone.
    OperationFixture g;
    g.use<Copy>();
    g.at (0, listOf ({ sig (100, red), sig (45, red) }));
    ASSERT_EQ (g.out.size(), 1u);
    EXPECT_EQ (padsOf (g.out[0].list), (std::vector<int> { 100, 45 }));
}

TEST (LightCopy, AnimateTimes)
{
    for (bool reverse : { false, true })
    {
        OperationFixture f;
        auto& copy = f.use<Copy> (copyOf (Copy::animate, steps ({ { 1, 0 }, { 1, 0 }, { 1, 0 } })));
        // use returns the operation inside the fixture, so the change reaches the one that handles
        // the signals. It has to come before the first press.
        copy.reverse = reverse;
        f.at (0, listOf ({ sig (11, red) }));
        f.at (1000, listOf ({ sig (11, black) }));
        // The last step of the release is due at 1300, so the clock has to run past that before
        // the trace is complete.
        f.clock().advanceTo (2000);

        const int a = reverse ? 14 : 11, b = reverse ? 13 : 12, c = reverse ? 12 : 13, d = reverse ? 11 : 14;
        using T = std::tuple<double, int, bool>;
        // Reversing turns the path round for the press and the release alike, so the release
        // follows in the same order and each pad stays lit for exactly 1000.
        EXPECT_EQ (trace (f), (std::vector<T> { { 0, a, true }, { 100, b, true }, { 200, c, true }, { 300, d, true },
                                                { 1000, a, false }, { 1100, b, false }, { 1200, c, false }, { 1300, d, false } }))
            << "reverse " << reverse;
    }
}

TEST (LightCopy, RandomModesWithASeed)
{
    // The offsets add up from 11: one right is 12, two more is 14. Pad 13 is never part of the
    // path.
    const std::set<int> pathPads { 11, 12, 14 };
    OperationFixture f;
    auto& copy = f.use<Copy> (copyOf (Copy::randomSingle, steps ({ { 1, 0 }, { 2, 0 } })));
    copy.random.setSeed (7);
    for (int press = 0; press < 6; ++press)
    {
        // Emptied for each round, so that entry 0 is this press and entry 1 its release.
        f.out.clear();
        f.at (0, listOf ({ sig (11, red) }));
        f.at (0, listOf ({ sig (11, black) }));
        ASSERT_EQ (f.out.size(), 2u);
        const int lit = f.out[0].list.signals[0].pad;
        EXPECT_EQ (pathPads.count (lit), 1u);
        // The release has to go to the pad drawn for the press. A fresh draw would leave the lit
        // pad on.
        EXPECT_EQ (f.out[1].list.signals[0].pad, lit);
        EXPECT_FALSE (f.out[1].list.signals[0].color.isLit());
    }

    // Rand Loop: a hop every step length, never to the pad just lit, each hop turning the old pad
    // off first; the release stops it after the current interval.
    OperationFixture g;
    auto& loop = g.use<Copy> (copyOf (Copy::randomLoop, steps ({ { 1, 0 }, { 2, 0 } })));
    loop.random.setSeed (3);
    g.at (0, listOf ({ sig (11, red) }));
    // Halfway between the hops at 1000 and 1100, so ten hops have happened and another is pending
    // when the release comes.
    g.clock().advanceTo (1050);
    g.at (1050, listOf ({ sig (11, black) }));
    g.clock().advanceTo (3000);

    const auto t = trace (g);
    // One first light, ten hops of an off and an on, and the final off: 22 entries.
    ASSERT_EQ (t.size(), 1u + 2u * 10u + 1u);
    int current = std::get<1> (t[0]);
    // Odd entries are the offs, the entry after each is the new pad. k = 1 gives 100 and k = 19
    // gives 100 * (9 + 1) = 1000; the last entry is left for the check after the loop.
    for (size_t k = 1; k + 1 < t.size(); k += 2)
    {
        EXPECT_EQ (std::get<0> (t[k]), 100.0 * (double) (k / 2 + 1));
        EXPECT_EQ (t[k], std::make_tuple (std::get<0> (t[k]), current, false));
        const int next = std::get<1> (t[k + 1]);
        EXPECT_NE (next, current);
        EXPECT_EQ (pathPads.count (next), 1u);
        current = next;
    }
    EXPECT_EQ (t.back(), std::make_tuple (1050.0, current, false));
    // By 3000 the pending hop has come due and must not have scheduled another.
    EXPECT_EQ (g.project.scheduler.getNumPendingCallbacks(), 0u);
}

TEST (LightCopy, FadeCurve)
{
    // A curve of 0 leaves the time as it is. So does a length of 0, whatever the curve, as there
    // is nothing to divide by.
    EXPECT_EQ (applyFadeCurve (100, 300, 0.0, false), 100.0);
    EXPECT_EQ (applyFadeCurve (100, 300, 0.0, true), 100.0);
    EXPECT_EQ (applyFadeCurve (7, 0, 2.0, false), 7.0);
    // c = 0.75 gives k = 2: one-sided 1 - sqrt(1 - u^2); two-sided, the halves of it.
    EXPECT_NEAR (applyFadeCurve (50, 100, 0.75, false), 100 * (1 - std::sqrt (0.75)), 1e-9);
    // The two-sided curve treats each half as a curve of its own: 25 is u = 0.5 of the first 50
    // and gives about 6.7, and 75 mirrors it to about 93.3.
    EXPECT_NEAR (applyFadeCurve (25, 100, 0.75, true), 50 * (1 - std::sqrt (0.75)), 1e-9);
    EXPECT_NEAR (applyFadeCurve (75, 100, 0.75, true), 100 - 50 * (1 - std::sqrt (0.75)), 1e-9);
    // c = -1 gives k = 0.55.
    EXPECT_NEAR (applyFadeCurve (50, 100, -1.0, false), 100 * (1 - std::pow (1 - std::pow (0.5, 0.55), 1 / 0.55)), 1e-9);
}

TEST (LightCopy, CloneKeepsParametersNotState)
{
    auto copy = copyOf (Copy::randomLoop, steps ({ { 1, 0 } }), gridSquare, { 30 });
    // Both values are outside the ranges of a copy: the clone holds the step as the default 5 and
    // the free time as the limit 5000.
    copy.time = Duration (false, 12, 9000);
    copy.collapsed = true;
    // Counts of lit pads belong to the running operation. A clone that took them over would wait
    // for releases of presses it never had.
    copy.litCount[signalKey (sig (11))] = 2;
    auto c = copy.clone();
    auto& d = static_cast<Copy&> (*c);
    EXPECT_EQ (d.time.step, 5);
    EXPECT_EQ (d.time.free, 5000);
    EXPECT_EQ (d.copyMode, Copy::randomLoop);
    EXPECT_EQ (d.grid, gridSquare);
    EXPECT_EQ (d.angles, std::vector<int> { 30 });
    EXPECT_EQ (d.offsets.size(), 1u);
    EXPECT_TRUE (d.collapsed);
    EXPECT_TRUE (d.litCount.empty());
}
