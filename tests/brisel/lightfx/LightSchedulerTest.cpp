#include "LightTestSupport.h"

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
