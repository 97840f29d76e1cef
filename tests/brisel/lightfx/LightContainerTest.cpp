/*
 * Sends lists of signals through devices that hold inner chains, choke each other or change shared
 * macros, and checks the lists that leave. Where the route matters, each inner chain stamps its
 * own number into the layer of what passes, so the layers of the output show which chain a signal
 * took and in which order. Output piles up in the fixture's out, which is cleared where a test
 * starts counting afresh. Some state reaches beyond one fixture: choke groups work across tracks,
 * and a Clear run on its own resets a Multi elsewhere.
 */
#include "LightTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/ContainerOperations.h"

using namespace LightTest;

namespace
{
    const Color red { 63, 0, 0 }, green { 0, 63, 0 };

    /** An inner chain that marks what passes it with its own layer number. */
    std::unique_ptr<Chain> marked (int number)
    {
        // The chain is handed over unwired. A chain that was never rewired drops its input, so
        // signals pass only once the container has wired it.
        auto c = std::make_unique<Chain>();
        c->devices.push_back (std::make_unique<Layer> (number));
        return c;
    }

    // The numbers match the positions in the container: chain 0 stamps layer 0, chain 1 stamps
    // layer 1.
    std::vector<std::unique_ptr<Chain>> markedChains (int count)
    {
        std::vector<std::unique_ptr<Chain>> v;
        for (int i = 0; i < count; ++i)
            v.push_back (marked (i));
        return v;
    }

    /** The layer of every signal that left, in order: which inner chain it took. */
    std::vector<int> layersOf (const std::vector<Emitted>& out)
    {
        std::vector<int> l;
        for (const auto& e : out)
            for (const auto& s : e.list.signals)
                l.push_back (s.layer);
        return l;
    }
}

// A group without chains passes its input on, while one with chains sends out a copy per chain.
// The third chain stamps nothing, so its two signals keep layer 7, and the hasPad flag that was
// cleared on the input is set on the copy.
TEST (LightContainers, GroupCopiesEveryListIntoEachChain)
{
    {
        OperationFixture f;
        f.use<Group>();
        f.at (0, listOf ({ sig (11) }));
        ASSERT_EQ (f.out.size(), 1u);
        EXPECT_EQ (padsOf (f.out[0].list), (std::vector<int> { 11 }));
    }

    OperationFixture f;
    auto& group = f.use<Group> (markedChains (2));
    auto unmarked = std::make_unique<Chain>();
    group.add (std::move (unmarked));                       // a third chain without devices
    auto press = sig (11, red, 7);
    press.hasPad = false;
    f.at (0, listOf ({ press, sig (12, red, 7) }));
    ASSERT_EQ (f.out.size(), 3u);                            // never the incoming list itself
    EXPECT_EQ (layersOf (f.out), (std::vector<int> { 0, 0, 1, 1, 7, 7 }));
    EXPECT_TRUE (f.out[2].list.signals[0].hasPad);

    // A reset leaves once per inner chain and once more as itself.
    f.out.clear();
    // Three inner chains and the reset itself make four lists.
    f.at (0, SignalList::makeReset());
    EXPECT_EQ (f.out.size(), 4u);
    for (const auto& e : f.out)
        EXPECT_TRUE (e.list.reset);
}

// Each case uses a new Multi, so the sequence starts from the beginning: forward at the first
// chain, backward at the last.
TEST (LightContainers, MultiRoutingSequences)
{
    struct Case
    {
        const char* name;
        int mode;
        int chains;
        std::vector<std::pair<int, bool>> input;             // pad, lit
        std::vector<int> expected;                           // chain taken by each signal that left
    };
    // In the release case, 11 takes chain 0 and 12 takes chain 1; the release of 11 returns to 0
    // without advancing, so 13 gets chain 2, and the release of 12 goes to 1. With two chains and
    // no repeats, each pick after the first is forced; with a single chain the repeat can't be
    // avoided.
    const Case cases[] {
        { "forward", Multi::forward, 3, { { 11, true }, { 12, true }, { 13, true }, { 14, true } }, { 0, 1, 2, 0 } },
        { "backward", Multi::backward, 3, { { 11, true }, { 12, true }, { 13, true }, { 14, true } }, { 2, 1, 0, 2 } },
        { "a release follows its press", Multi::forward, 3, { { 11, true }, { 12, true }, { 11, false }, { 13, true }, { 12, false } }, { 0, 1, 0, 2, 1 } },
        { "a release without a press is dropped", Multi::forward, 3, { { 11, false }, { 12, true } }, { 0 } },
        { "random without repeats, one chain", Multi::randomNoRepeat, 1, { { 11, true }, { 12, true }, { 13, true } }, { 0, 0, 0 } },
        { "random without repeats, two chains", Multi::randomNoRepeat, 2, { { 11, true }, { 12, true }, { 13, true } }, { 1, 0, 1 } },
        { "by key, no keys set", Multi::byKey, 2, { { 11, true }, { 11, false }, { 12, true } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OperationFixture f;
        auto& multi = f.use<Multi> (nullptr, markedChains (c.chains), c.mode);
        // Layer 9 belongs to no inner chain, so a signal that bypassed them would stand out in the
        // result.
        for (const auto& [pad, lit] : c.input)
            f.at (0, listOf ({ sig (pad, lit ? red : black, 9) }));
        EXPECT_EQ (layersOf (f.out), c.expected);
        if (c.mode == Multi::byKey)
        {
            // A press is remembered even if no chain is keyed for it: the entry for 11 went with
            // its release, and the one for 12 remains.
            EXPECT_EQ (multi.routes.size(), 1u);             // the release cleared its entry
        }
        // The route is taken off again on the way out, so that devices further on don't see it.
        for (const auto& e : f.out)
            EXPECT_TRUE (e.list.signals[0].routeStack.empty());
    }

    // By key: a pad goes to every chain keyed for it; Random+ starts anew after Clear "Multi".
    OperationFixture f;
    auto& multi = f.use<Multi> (nullptr, markedChains (3), Multi::byKey);
    multi.chains[0]->routeKeys[11] = true;
    multi.chains[2]->routeKeys[11] = true;
    f.at (0, listOf ({ sig (11, red, 9) }));
    EXPECT_EQ (layersOf (f.out), (std::vector<int> { 0, 2 }));

    f.out.clear();
    multi.mode = Multi::forward;
    f.at (0, listOf ({ sig (21, red) }));
    f.at (0, listOf ({ sig (22, red) }));
    // Without this Clear the third press would take chain 2. The black signal is needed because a
    // Clear acts on a release, not on a press.
    Clear clear (Clear::multi);
    runThrough (clear, listOf ({ sig (21, black) }));
    f.at (0, listOf ({ sig (23, red) }));
    EXPECT_EQ (layersOf (f.out), (std::vector<int> { 0, 1, 0 }));
}

// Each Multi keeps its own position. The inner one advances only when the outer one picks its
// chain, so the second pad is the first that the inner one sees, and going backward it starts at
// chain 1.
TEST (LightContainers, NestedMultisAndAMultiWithoutChains)
{
    OperationFixture f;
    std::vector<std::unique_ptr<Chain>> outer;
    outer.push_back (marked (0));
    auto inner = std::make_unique<Chain>();
    inner->devices.push_back (std::make_unique<Multi> (nullptr, markedChains (2), Multi::backward));
    outer.push_back (std::move (inner));
    f.use<Multi> (nullptr, std::move (outer), Multi::forward);
    for (int pad : { 11, 12, 13 })
        f.at (0, listOf ({ sig (pad) }));
    EXPECT_EQ (layersOf (f.out), (std::vector<int> { 0, 1, 0 }));   // outer 0; outer 1 then inner 1; outer 0

    OperationFixture g;
    // Even without chains, a release that had no press is dropped, while the press passes through.
    g.use<Multi>();
    g.at (0, listOf ({ sig (11, black), sig (12) }));
    ASSERT_EQ (g.out.size(), 1u);
    EXPECT_EQ (padsOf (g.out[0].list), (std::vector<int> { 12 }));
    EXPECT_TRUE (g.out[0].list.signals[0].routeStack.empty());
}

// The three devices sit in separate fixtures, so silencing has to work through the group number
// and not through a common chain.
TEST (LightContainers, ChokeGroupsSilenceEachOther)
{
    OperationFixture track1, track2, track3;
    auto& first = track1.use<Choke> (1);
    auto& second = track2.use<Choke> (1);
    auto& otherGroup = track3.use<Choke> (2);

    // Closed: lists of releases are dropped; the first press opens, dropping releases before it.
    track1.at (0, listOf ({ sig (11, black) }));
    EXPECT_TRUE (track1.out.empty());
    track1.at (0, listOf ({ sig (12, black), sig (13, red), sig (14, black) }));
    // Both signals for pad 15 leave, but the choke keeps one entry per pad, so that silencing
    // later sends a single dark signal for it.
    track1.at (0, listOf ({ sig (15, red), sig (15, green) }));
    track3.at (0, listOf ({ sig (16, red) }));
    ASSERT_EQ (track1.out.size(), 2u);
    EXPECT_EQ (padsOf (track1.out[0].list), (std::vector<int> { 13, 14 }));
    EXPECT_FALSE (first.idle);
    EXPECT_EQ (first.litSignals.size(), 2u);               // 13 and 15, the later 15 kept once

    // Opening the second silences the first at once: its lights go dark. Group 2 stays open.
    track2.at (0, listOf ({ sig (21, red) }));
    ASSERT_EQ (track1.out.size(), 3u);
    EXPECT_EQ (padsOf (track1.out[2].list), (std::vector<int> { 13, 15 }));
    EXPECT_EQ (track1.out[2].list.signals[1].color, black);
    EXPECT_TRUE (first.idle);
    EXPECT_TRUE (first.litSignals.empty());
    EXPECT_FALSE (second.idle);
    EXPECT_FALSE (otherGroup.idle);
    EXPECT_EQ (track3.out.size(), 1u);

    // Silencing with nothing lit emits nothing.
    track2.at (0, listOf ({ sig (21, black) }));
    // Pad 21 was released before this press, so the second choke has nothing left to darken. Its
    // two lists are the earlier press and release.
    track1.at (0, listOf ({ sig (31, red) }));
    EXPECT_TRUE (second.idle);
    EXPECT_EQ (track2.out.size(), 2u);
}

TEST (LightContainers, LayerSwitchRefreshAndClear)
{
    // Ranges 0 and 201 leave the signal's own 120 in place, while 50 replaces it.
    for (int range : { 0, 201, 50 })
    {
        Layer layer (-3, 2, range);
        auto s = sig (11);
        s.range = 120;
        const auto out = runThrough (layer, listOf ({ s }));
        ASSERT_EQ (out.size(), 1u);
        EXPECT_EQ (out[0].signals[0].layer, -3);
        EXPECT_EQ (out[0].signals[0].blending, 2);
        EXPECT_EQ (out[0].signals[0].range, range == 50 ? 50 : 120);
    }

    OperationFixture f;
    // Macros are numbered from 1 here, so macro 2 is macros[1]. It changes when a list holds a
    // release, and the lists pass on either way.
    f.use<Switch> (2, 40);
    f.at (0, listOf ({ sig (11), sig (12) }));
    EXPECT_EQ (f.project.params.macros[1], 1);            // presses alone change nothing
    f.at (0, listOf ({ sig (11), sig (11, black) }));
    EXPECT_EQ (f.project.params.macros[1], 40);
    EXPECT_EQ (f.out.size(), 2u);

    OperationFixture r;
    r.project.params.macros = { 5, 6, 7, 8 };
    // The flags pick which macros are taken from the project: only the second is set, so 2 becomes
    // 6 and the signal keeps its other three values.
    r.use<Refresh> (std::array<bool, 4> { false, true, false, false });
    auto s = sig (11);
    s.macros = { 1, 2, 3, 4 };
    r.at (0, listOf ({ s }));
    EXPECT_EQ (r.out[0].list.signals[0].macros, (std::array<int, 4> { 1, 6, 3, 4 }));

    // Clear: only a list with a release clears, once however many releases it holds.
    OperationFixture c;
    int clears = 0;
    c.project.params.clearAll = [&] { ++clears; };
    c.use<Clear>();
    c.at (0, listOf ({ sig (11) }));
    c.at (0, listOf ({ sig (11), sig (11, black), sig (12, black) }));
    EXPECT_EQ (clears, 1);
    EXPECT_EQ (c.out.size(), 2u);
}

// A clone copies settings and inner devices but takes over neither the wiring nor the running
// position.
TEST (LightContainers, ClonesAreDeepAndUnwired)
{
    OperationFixture f;
    std::vector<std::unique_ptr<Chain>> chains;
    for (int i = 0; i < 2; ++i)
    {
        auto c = std::make_unique<Chain>();
        // The colour encodes chain and position, so a device copied into the wrong place would
        // show.
        for (int k = 0; k < 3; ++k)
            c->devices.push_back (std::make_unique<Paint> (Color (i, k, 1)));
        chains.push_back (std::move (c));
    }
    auto& group = f.use<Group> (std::move (chains));
    group.collapsed = true;
    group.selectedChainIndex = 1;
    group.chains[1]->enabled = false;

    auto copy = group.clone();
    auto& g = static_cast<Group&> (*copy);
    EXPECT_TRUE (g.collapsed);
    EXPECT_EQ (g.selectedChainIndex, 1);
    ASSERT_EQ (g.chains.size(), 2u);
    EXPECT_FALSE (g.chains[1]->enabled);
    for (size_t i = 0; i < 2; ++i)
    {
        ASSERT_EQ (g.chains[i]->devices.size(), 3u);
        EXPECT_NE (g.chains[i]->devices[2].get(), group.chains[i]->devices[2].get());
        EXPECT_EQ (static_cast<Paint&> (*g.chains[i]->devices[2]).color, Color ((int) i, 2, 1));
        EXPECT_EQ (g.chains[i]->devices[0]->params, nullptr);
    }
    EXPECT_EQ (g.params, nullptr);

    Multi multi (nullptr, markedChains (2), Multi::randomNoRepeat);
    multi.currentIndex = 1;
    // Counted relative to the present size, as a Multi joins the shared instances when it is made,
    // clones included, and leaves when it is destroyed. The inner block ends the clone's life
    // before the last count.
    const auto before = Multi::instances().size();
    {
        auto m = multi.clone();
        EXPECT_EQ (Multi::instances().size(), before + 1);
        EXPECT_EQ (static_cast<Multi&> (*m).currentIndex, -1);
        EXPECT_EQ (static_cast<Multi&> (*m).mode, Multi::randomNoRepeat);
    }
    EXPECT_EQ (Multi::instances().size(), before);
}
