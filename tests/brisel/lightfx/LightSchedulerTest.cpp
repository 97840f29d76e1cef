#include "LightTestSupport.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

using namespace LightTest;

namespace
{
    Signal lit (ProjectFixture& f, int pad, Color c = Color (63, 0, 0))
    {
        return Signal (&f.project.output, (std::uint8_t) pad, c);
    }
}

TEST (LightScheduler, RunsCallbacksByDueTimeThenRegistration)
{
    ProjectFixture f;
    auto& s = f.project.scheduler;
    std::vector<std::string> ran;
    s.schedule ([&] { ran.push_back ("30"); }, 30);
    s.schedule ([&] { ran.push_back ("first 10"); }, 10);
    s.schedule ([&] { ran.push_back ("second 10"); }, 10);
    s.schedule ([&]
    {
        ran.push_back ("40");
        const int tick = f.clock().ticks;
        s.schedule ([&, tick] { ran.push_back (f.clock().ticks == tick ? "late, same pass" : "late, later pass"); }, 2);
    }, 40);

    f.clock().advanceTo (100);
    EXPECT_EQ (ran, (std::vector<std::string> { "first 10", "second 10", "30", "40", "late, same pass" }));
    EXPECT_FALSE (s.isTimerRunning());   // idle: the timer stopped itself
}

TEST (LightScheduler, PacesRendersAndGathersChanges)
{
    ProjectFixture f;
    auto& s = f.project.scheduler;

    // Ten lists within 2 ms: applied at the next tick, drawn in one render after 4.17 ms.
    for (int i = 0; i < 10; ++i)
    {
        s.queue (SignalList (lit (f, 11 + i % 8 + 10 * (i / 8))));
        f.clock().advanceBy (0.2);
    }
    while (f.sender.sent.empty() && f.clock().tick()) {}
    ASSERT_EQ (f.sender.sent.size(), 1u);
    EXPECT_EQ (f.sender.sent[0].bytes.size(), 10u + 5u * 10u);
    const double firstRender = f.sender.sent[0].time;
    EXPECT_GT (firstRender, 1.0 + LightScheduler::gatherDelay);
    EXPECT_LE (firstRender, 8.0);

    // A change right after a render waits for the 60-per-second spacing.
    f.clock().advanceTo (firstRender + 1);
    s.queue (SignalList (lit (f, 55)));
    f.clock().advanceTo (100);
    ASSERT_EQ (f.sender.sent.size(), 2u);
    EXPECT_GE (f.sender.sent[1].time - firstRender, LightScheduler::renderSpacing);
    EXPECT_LE (f.sender.sent[1].time - firstRender, LightScheduler::renderSpacing + 1.0);
    EXPECT_FALSE (s.isTimerRunning());

    // A list of signals without a destination plans nothing and sends nothing.
    s.queue (SignalList (sig (12)));
    f.clock().advanceTo (200);
    EXPECT_EQ (f.sender.sent.size(), 2u);
}

TEST (LightScheduler, TickExactlyAtThePlannedRenderRendersOneTickLater)
{
    ProjectFixture f;
    auto& s = f.project.scheduler;
    s.queue (SignalList (lit (f, 44)));
    f.clock().setTime (1);
    s.timerCallback();
    const double planned = s.getNextRenderTime();
    EXPECT_DOUBLE_EQ (planned, 1 + LightScheduler::gatherDelay);

    f.clock().setTime (planned);
    s.timerCallback();
    EXPECT_TRUE (f.sender.sent.empty());
    EXPECT_EQ (s.getTimerInterval(), 1);
    f.clock().setTime (planned + 1);
    s.timerCallback();
    EXPECT_EQ (f.sender.sent.size(), 1u);
    EXPECT_DOUBLE_EQ (s.getLastRenderTime(), planned + 1);
}

TEST (LightScheduler, ScreensRegisterOnceAndRenderRequestsDrawThem)
{
    ProjectFixture f;
    auto& s = f.project.scheduler;
    EXPECT_EQ (s.getScreens(), (std::vector<Screen*> { &f.project.output.screen }));

    Screen preview;
    int renders = 0;
    preview.onChange = [&] (const std::vector<RawUpdate>& u, const std::array<Color, numPads>& all)
    {
        ++renders;
        EXPECT_EQ (u.size(), 1u);
        EXPECT_EQ (all[33], Color (1, 2, 3));
    };
    s.addScreen (&preview);
    s.addScreen (&preview);
    EXPECT_EQ (s.getScreens().size(), 2u);

    preview.apply (Signal (nullptr, 33, Color (1, 2, 3)));
    s.requestRender();
    f.clock().advanceTo (50);
    EXPECT_EQ (renders, 1);

    s.removeScreen (&preview);
    s.removeScreen (&preview);
    EXPECT_EQ (s.getScreens().size(), 1u);
    preview.apply (Signal (nullptr, 34, Color (1, 2, 3)));
    s.requestRender();
    f.clock().advanceTo (100);
    EXPECT_EQ (renders, 1);
}

TEST (LightScheduler, EqualTimesRunInRegistrationOrderAcrossReArmsAndCancellations)
{
    ProjectFixture f;
    auto& s = f.project.scheduler;
    Probe a, b;
    a.params = b.params = &f.project.params;
    std::vector<std::string> ran;

    // A repeating step that comes back for 20 is registered anew when it re-arms at 10: after
    // everything registered before that, before what is registered later in the same pass.
    s.schedule ([&] { ran.push_back ("a at 20"); }, 20);
    a.scheduleRepeating (10, [&, n = 0]() mutable { ran.push_back ("step " + std::to_string (++n)); return n < 2 ? 20.0 : -1.0; });
    s.schedule ([&]
    {
        ran.push_back ("at 10");
        s.schedule ([&] { ran.push_back ("scheduled at 10"); }, 20);
    }, 10);
    s.schedule ([&] { ran.push_back ("at 15"); }, 15);

    // Cancelled entries in between run nothing and change nothing about the rest.
    b.schedule ([&] { ran.push_back ("cancelled"); }, 20);
    for (int i = 0; i < 50; ++i)
        b.schedule ([&] { ran.push_back ("cancelled"); }, i % 2 == 0 ? 15.0 : 20.0);
    b.receive (SignalList::makeReset());
    b.schedule ([&] { ran.push_back ("b after reset"); }, 20);

    f.clock().advanceTo (100);
    EXPECT_EQ (ran, (std::vector<std::string> { "step 1", "at 10", "at 15", "a at 20", "b after reset", "step 2", "scheduled at 10" }));
    EXPECT_EQ (s.getNumPendingCallbacks(), 0u);
}

TEST (LightScheduler, PendingWorkOfAnySizeRunsOnceAndIsReleased)
{
    auto owned = std::make_shared<int> (7);
    std::array<char, 1000> large {};
    large[999] = 'x';
    std::vector<std::string> ran;
    {
        ProjectFixture f;
        auto& s = f.project.scheduler;
        s.schedule ([&ran, large] { ran.push_back (std::string (1, large[999])); }, 5);    // beyond a task's own storage
        s.schedule ([&ran, owned] { ran.push_back (std::to_string (*owned)); }, 5);
        EXPECT_EQ (owned.use_count(), 2);
        f.clock().advanceTo (6);
        EXPECT_EQ (ran, (std::vector<std::string> { "x", "7" }));
        EXPECT_EQ (owned.use_count(), 1);   // what a task held goes when it has run

        // Thousands pending at once, freed and reused: each runs exactly once, in due order.
        std::vector<int> order;
        for (int i = 0; i < 3000; ++i)
            s.schedule ([&order, i] { order.push_back (i); }, 10.0 + (i * 7919) % 3000 / 10.0);
        f.clock().advanceTo (1000);
        ASSERT_EQ (order.size(), 3000u);
        EXPECT_TRUE (std::is_sorted (order.begin(), order.end(), [] (int x, int y)
                                     { return std::make_pair ((x * 7919) % 3000, x) < std::make_pair ((y * 7919) % 3000, y); }));

        // Destroying the scheduler with work pending runs none of it and releases what it held.
        s.schedule ([&ran, owned] { ran.push_back ("never"); }, 2000);
        EXPECT_EQ (owned.use_count(), 2);
    }
    EXPECT_EQ (owned.use_count(), 1);
    EXPECT_EQ (ran.size(), 2u);
}
