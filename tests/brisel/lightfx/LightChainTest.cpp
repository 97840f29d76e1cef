#include "LightTestSupport.h"

using namespace LightTest;

namespace
{
    /** A chain wired into a project's params, its output collected. */
    struct ChainFixture : ProjectFixture
    {
        ChainFixture()
        {
            chain.params = &project.params;
            chain.onOutput = [this] (SignalList l) { out.push_back (std::move (l)); };
        }

        Probe* addProbe()
        {
            chain.add (std::make_unique<Probe> (&seen));
            return static_cast<Probe*> (chain.devices.back().get());
        }

        Chain chain;
        std::vector<SignalList> out, seen;
    };
}

TEST (LightChain, EmptyChainPassesListsButNotEmptyData)
{
    ChainFixture f;
    f.chain.rewire();
    f.chain.receive (listOf ({ sig (11) }));
    f.chain.receive (SignalList());
    f.chain.receive (SignalList::makeReset());
    ASSERT_EQ (f.out.size(), 2u);
    EXPECT_EQ (padsOf (f.out[0]), (std::vector<int> { 11 }));
    EXPECT_TRUE (f.out[1].reset);

    Chain unwired;   // never rewired: no entry, drops everything
    bool emitted = false;
    unwired.onOutput = [&] (SignalList) { emitted = true; };
    unwired.receive (listOf ({ sig (11) }));
    EXPECT_FALSE (emitted);
}

TEST (LightChain, DisabledDevicesAndChains)
{
    ChainFixture f;
    auto* first = f.addProbe();
    auto* second = f.addProbe();
    int activity = 0, chainActivity = 0;
    first->onActivity = [&] { ++activity; };
    f.chain.onActivity = [&] { ++chainActivity; };

    first->enabled = false;
    f.chain.receive (listOf ({ sig (12) }));
    EXPECT_EQ (activity, 1);
    EXPECT_EQ (f.seen.size(), 1u);      // only the second device processed it
    ASSERT_EQ (f.out.size(), 1u);
    EXPECT_EQ (padsOf (f.out[0]), (std::vector<int> { 12 }));

    // A disabled chain drops data but lets a reset through every device, enabled or not.
    f.chain.enabled = false;
    f.chain.receive (listOf ({ sig (13) }));
    EXPECT_EQ (f.out.size(), 1u);
    EXPECT_EQ (chainActivity, 2);
    f.chain.receive (SignalList::makeReset());
    EXPECT_EQ (first->resets, 1);
    EXPECT_EQ (second->resets, 1);
    ASSERT_EQ (f.out.size(), 2u);
    EXPECT_TRUE (f.out[1].reset);
    EXPECT_EQ (activity, 1);            // resets flash no activity
    EXPECT_EQ (f.seen.size(), 1u);      // and never reach process
}

TEST (LightChain, ResetAndDestructionCancelScheduledCallbacks)
{
    ChainFixture f;
    auto* probe = f.addProbe();
    int runs = 0;
    for (double t : { 5.0, 10.0, 15.0 })
        probe->schedule ([&] { ++runs; }, t);
    f.chain.receive (SignalList::makeReset());
    EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 3u);   // still queued ...
    f.clock().advanceTo (50);
    EXPECT_EQ (runs, 0);                                              // ... but none runs

    probe->schedule ([&] { ++runs; }, 60);                           // scheduled after the reset
    probe->schedule ([&] { ++runs; }, 70);
    f.clock().advanceTo (65);
    EXPECT_EQ (runs, 1);
    f.chain.remove (0);                                              // destroyed with one pending
    f.clock().advanceTo (100);
    EXPECT_EQ (runs, 1);

    // Without a project nothing is scheduled at all.
    Probe loose;
    loose.schedule ([&] { ++runs; }, 0);
    EXPECT_EQ (runs, 1);
}

TEST (LightChain, RepeatingScheduleRunsUntilNegative)
{
    ChainFixture f;
    auto* probe = f.addProbe();
    std::vector<double> at;
    std::vector<double> answers { 10, 20, -1 };
    probe->scheduleRepeating (3, [&] { at.push_back (f.project.scheduler.now()); return answers[at.size() - 1]; });
    f.clock().advanceTo (100);
    EXPECT_EQ (at, (std::vector<double> { 3, 10, 20 }));
    EXPECT_EQ (f.project.scheduler.getNumPendingCallbacks(), 0u);

    // A step that answers a time already run moves on by 1 ms instead of looping in one pass;
    // a reset ends it.
    int steps = 0;
    probe->scheduleRepeating (110, [&] { ++steps; return 0.0; });
    f.clock().advanceTo (114.5);
    EXPECT_EQ (steps, 5);
    f.chain.receive (SignalList::makeReset());
    f.clock().advanceTo (200);
    EXPECT_EQ (steps, 5);
}

TEST (LightChain, InsertRewiresAndCloneKeepsFlags)
{
    ChainFixture f;
    auto* a = f.addProbe();
    auto* b = f.addProbe();
    f.chain.insert (0, std::make_unique<Probe> (&f.seen));
    auto* inserted = f.chain.devices[0].get();
    EXPECT_EQ (inserted->index, 0);
    EXPECT_EQ (a->index, 1);
    EXPECT_EQ (b->index, 2);
    EXPECT_EQ (inserted->params, &f.project.params);
    EXPECT_EQ (inserted->chain, &f.chain);

    f.chain.receive (listOf ({ sig (15) }));
    EXPECT_EQ (f.seen.size(), 3u);       // new first device, then a, then b
    EXPECT_EQ (f.out.size(), 1u);

    b->enabled = false;
    b->collapsed = true;
    f.chain.routeKeys[7] = true;
    auto copy = f.chain.clone();
    ASSERT_EQ (copy->devices.size(), 3u);
    EXPECT_FALSE (copy->devices[2]->enabled);
    EXPECT_TRUE (copy->devices[2]->collapsed);
    EXPECT_TRUE (copy->devices[0]->enabled);
    EXPECT_TRUE (copy->routeKeys[7]);
    for (auto& d : copy->devices)
        EXPECT_EQ (d->params, nullptr);
    EXPECT_FALSE (copy->onEntry);
}
