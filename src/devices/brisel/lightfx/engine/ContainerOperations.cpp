/*
 * Sends lists of light signals through nested chains and applies a few small effects on the way. A
 * container ties its chains to itself in rewired(); a list then enters through process(), runs
 * down the chains and comes back through a callback that leads to invokeOutput(). Multi puts a
 * pre-process chain in front: the route chosen for a press travels on the signal's routeStack and
 * is taken off again in handlePreprocessOutput(). Multi and Choke also enter themselves in
 * program-wide sets, through which a Clear restarts every Multi and one Choke silences others.
 */
#include "ContainerOperations.h"
#include "LightProject.h"

#include <tuple>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    /** A copy of every signal with hasPad set, as a data list. */
    SignalList padCopies (const Signals& signals)
    {
        SignalList l;
        l.signals.reserve (signals.size());
        for (const auto& s : signals)
            l.signals.push_back (s.withPad (s.pad));
        return l;
    }

    // Serves as a yes-or-no test: one dark signal is enough, and several in a list still trigger
    // Switch or Clear only once.
    const Signal* firstDark (const SignalList& list)
    {
        for (const auto& s : list.signals)
            if (! s.color.isLit())
                return &s;
        return nullptr;
    }
}

//==============================================================================
Group::Group (std::vector<std::unique_ptr<Chain>> innerChains) : Group ("group", "Group", std::move (innerChains))
{
}

Group::Group (const juce::String& type, const juce::String& displayName, std::vector<std::unique_ptr<Chain>> innerChains)
    : Device (type, displayName), chains (std::move (innerChains))
{
}

void Group::process (SignalList list)
{
    if (chains.empty())
    {
        invokeOutput (std::move (list));
        return;
    }
    // The size is read again at each turn and chains are reached by index, so a vector that
    // changes during receive() leaves no stale iterator here.
    for (size_t i = 0; i < chains.size(); ++i)
        chains[i]->receive (padCopies (list.signals));
}

void Group::reset()
{
    for (size_t i = 0; i < chains.size(); ++i)
        chains[i]->receive (SignalList::makeReset());
}

void Group::rewired (int)
{
    for (auto& c : chains)
        c->wireInside (*this, [this] (SignalList l) { invokeOutput (std::move (l)); });
}

void Group::insert (int index, std::unique_ptr<Chain> chain)
{
    jassert (index >= 0 && index <= (int) chains.size());
    chains.insert (chains.begin() + index, std::move (chain));
    // Connects the new chain's output. The call is virtual, so on a Multi it renews the wiring of
    // the pre-process chain too.
    rewired (this->index);
}

void Group::remove (int index)
{
    jassert (index >= 0 && index < (int) chains.size());
    chains.erase (chains.begin() + index);
    rewired (this->index);
}

std::vector<std::unique_ptr<Chain>> Group::cloneChains() const
{
    std::vector<std::unique_ptr<Chain>> copies;
    for (const auto& c : chains)
        copies.push_back (c->clone());
    return copies;
}

std::unique_ptr<Device> Group::clone() const
{
    auto g = std::make_unique<Group> (cloneChains());
    g->selectedChainIndex = selectedChainIndex;
    return withFlagsOf (std::move (g));
}

//==============================================================================
Multi::Multi (std::unique_ptr<Chain> preprocessChain, std::vector<std::unique_ptr<Chain>> innerChains, int routingMode)
    : Group ("multi", "Multi", std::move (innerChains)),
      preprocess (preprocessChain != nullptr ? std::move (preprocessChain) : std::make_unique<Chain>()),
      mode (routingMode)
{
    // Must stay paired with the erase in the destructor, because resetAllCurrent() follows these
    // raw pointers.
    instances().insert (this);
}

Multi::~Multi()
{
    instances().erase (this);
}

std::set<Multi*>& Multi::instances()
{
    // Never destroyed, so a Multi that outlives static destruction (a clipboard copy) can still leave it.
    static auto* all = new std::set<Multi*>();
    return *all;
}

void Multi::resetAllCurrent()
{
    // With -1 the next forward choice is chain 0 and the next backward choice the last chain. The
    // routes of held presses stay as they are.
    for (auto* m : instances())
        m->currentIndex = -1;
}

// Moves currentIndex on by the mode and returns it as a route of one entry; byKey leaves
// currentIndex alone and may return several chains or none. It runs once per new press, so
// pressing a key that already has a route does not advance the sequence.
std::vector<int> Multi::choose (const Signal& s)
{
    const int n = (int) chains.size();
    switch (mode)
    {
        case backward:
            if (--currentIndex < 0)
                currentIndex = n - 1;
            break;
        case random:
            currentIndex = n > 0 ? randomGenerator.nextInt (n) : 0;
            break;
        case randomNoRepeat:
            if (n < 2)
            {
                currentIndex = 0;
            }
            else
            {
                // Draws from one number fewer and steps over the current chain: with n = 4 and
                // currentIndex 1, an o of 0, 1 or 2 becomes 0, 2 or 3.
                const int o = randomGenerator.nextInt (n - 1);
                currentIndex = o >= currentIndex ? o + 1 : o;
            }
            break;
        case byKey:
        {
            std::vector<int> keyed;
            for (int i = 0; i < n; ++i)
                if (chains[(size_t) i]->routeKeys[s.pad])
                    keyed.push_back (i);
            return keyed;
        }
        default:
            if (++currentIndex >= n)
                currentIndex = 0;
            break;
    }
    return { currentIndex };
}

// Fixes the route before the pre-process chain runs, because a device in there may change the pad,
// as Copy does, and the key would no longer match. Kept signals are packed towards the front of
// the same vector.
void Multi::process (SignalList list)
{
    auto& v = list.signals;
    size_t kept = 0;

    for (size_t i = 0; i < v.size(); ++i)
    {
        Signal& s = v[i];
        const bool lit = s.color.isLit();
        // The fixed colour in the key lets a release find the entry that its press made.
        auto key = signalKey (s, fullWhite);
        auto found = routes.end();

        if (lit)
        {
            // One lookup: a new press gets its route where the lookup left off.
            bool added = false;
            std::tie (found, added) = routes.try_emplace (std::move (key));
            if (added)
            {
                try
                {
                    found->second = choose (s);
                }
                catch (...)
                {
                    // An entry left behind without a route would make the next press of this key
                    // look already routed.
                    routes.erase (found);
                    throw;
                }
            }
        }
        else if ((found = routes.find (key)) == routes.end())
        {
            continue;   // a release whose press never passed here
        }

        s.hasPad = true;
        s.routeStack.push_back (found->second);
        // Comes after the route was copied onto the signal, since found is invalid once erased.
        if (! lit)
            routes.erase (found);
        keepSignal (v, kept, s);
    }

    v.resize (kept);
    list.reset = false;
    preprocess->receive (std::move (list));
}

void Multi::handlePreprocessOutput (SignalList list)
{
    // Multi::reset() resets the inner chains itself, so a reset list from the pre-process chain
    // ends here.
    if (list.reset)
        return;

    if (chains.empty())
    {
        for (auto& s : list.signals)
            if (! s.routeStack.empty())
                s.routeStack.pop_back();
        invokeOutput (std::move (list));
        return;
    }

    // A chain's list is sized at its first signal for all the signals still to come: a list
    // that grows signal by signal costs more than the chains' own work.
    std::vector<SignalList> perChain (chains.size());
    const auto& v = list.signals;
    for (size_t i = 0; i < v.size(); ++i)
    {
        const auto& s = v[i];
        if (s.routeStack.empty())
            continue;
        Signal routed (s);
        // Takes off this Multi's route only; entries below it belong to Multis further out. The
        // loop below reads the route from s, whose stack is still whole.
        routed.routeStack.pop_back();
        routed.hasPad = true;
        for (int index : s.routeStack.back())
            if (index >= 0 && index < (int) perChain.size())
            {
                auto& target = perChain[(size_t) index].signals;
                // A first hit at i = 3 of 10 signals reserves room for 7.
                if (target.empty())
                    target.reserve (v.size() - i);
                target.push_back (routed);
            }
    }

    // Sending starts once all signals are sorted, so output leaves chain by chain. The second
    // bound covers chains removed by what an earlier receive() sets off.
    for (size_t i = 0; i < perChain.size() && i < chains.size(); ++i)
        if (! perChain[i].signals.empty())
            chains[i]->receive (std::move (perChain[i]));
}

// Leaves routes in place, so a release that comes after a reset still goes to the chains of its
// press.
void Multi::reset()
{
    Group::reset();
    preprocess->receive (SignalList::makeReset());
    currentIndex = -1;
}

void Multi::rewired (int index)
{
    preprocess->wireInside (*this, [this] (SignalList l) { handlePreprocessOutput (std::move (l)); });
    Group::rewired (index);
}

// The clone takes the setup only: its routes are empty and its choice sequence starts anew.
std::unique_ptr<Device> Multi::clone() const
{
    auto m = std::make_unique<Multi> (preprocess->clone(), cloneChains(), mode);
    m->selectedChainIndex = selectedChainIndex;
    return withFlagsOf (std::move (m));
}

//==============================================================================
Choke::Choke (int group, std::unique_ptr<Chain> inner)
    : Device ("choke", "Choke"), target (group), innerChain (inner != nullptr ? std::move (inner) : std::make_unique<Chain>())
{
    instances().insert (this);
}

Choke::~Choke()
{
    instances().erase (this);
}

std::set<Choke*>& Choke::instances()
{
    static auto* all = new std::set<Choke*>();
    return *all;
}

// While idle, a list without a lit signal is dropped, and so are the dark signals ahead of the
// first lit one: of dark, dark, lit, dark the last two go on. Once open, dark signals pass as
// well.
void Choke::process (SignalList list)
{
    auto& v = list.signals;
    if (idle)
    {
        const auto firstLit = std::find_if (v.begin(), v.end(), [] (const Signal& s) { return s.color.isLit(); });
        if (firstLit == v.end())
            return;
        const auto offset = firstLit - v.begin();
        silenceGroup (target, this);   // the others go dark before this one opens
        idle = false;
        v.erase (v.begin(), v.begin() + offset);
    }

    for (auto& s : v)
        s.hasPad = true;
    list.reset = false;
    innerChain->receive (std::move (list));
}

void Choke::handleChainOutput (SignalList list)
{
    // A silenced chain may still emit, from its reset or from a late timer; such lists stop here.
    if (idle)
        return;

    for (const auto& s : list.signals)
    {
        // Negating the layer makes the map list higher layers first within a pad, which is the
        // order silence() sends them in. Widening comes before the minus, so no 32-bit layer
        // overflows.
        const LightKey key { s.output, s.pad, -(std::int64_t) s.layer };
        if (s.color.isLit())
            litSignals.insert_or_assign (key, s.withPad (s.pad));
        else
            litSignals.erase (key);
    }
    invokeOutput (std::move (list));
}

void Choke::silence (int group, Choke* source)
{
    if (target != group || this == source || idle)
        return;

    // Set before the chain is reset, so that whatever the reset makes it emit is stopped in
    // handleChainOutput().
    idle = true;
    innerChain->receive (SignalList::makeReset());

    SignalList off;
    for (const auto& entry : litSignals)
        off.signals.push_back (entry.second.withPad (entry.second.pad, black));
    // Emptied before emitting, so a call that leads back into this Choke finds no old lights.
    litSignals.clear();
    invokeOutput (std::move (off));
}

void Choke::silenceGroup (int group, Choke* source)
{
    // Silencing emits into other chains, which may create or destroy Chokes: walk a snapshot and
    // skip any that went away meanwhile.
    const std::vector<Choke*> members (instances().begin(), instances().end());
    for (auto* c : members)
        if (instances().count (c) != 0)
            c->silence (group, source);
}

// Unlike silence(), forgets the lit lights without sending dark signals for them. The next lit
// signal opens the Choke anew.
void Choke::reset()
{
    innerChain->receive (SignalList::makeReset());
    litSignals.clear();
    idle = true;
}

void Choke::rewired (int)
{
    innerChain->wireInside (*this, [this] (SignalList l) { handleChainOutput (std::move (l)); });
}

std::unique_ptr<Device> Choke::clone() const
{
    return withFlagsOf (std::make_unique<Choke> (target, innerChain->clone()));
}

//==============================================================================
void Layer::process (SignalList list)
{
    for (auto& s : list.signals)
    {
        s.layer = target;
        s.blending = blending;
        if (range >= 1 && range <= 200)
            s.range = range;
    }
    invokeOutput (std::move (list));
}

void Switch::process (SignalList list)
{
    // Targets count from 1 and the array from 0, so target 3 sets macros[2]. The value is stored
    // before the list goes on, so a Refresh further down can already pick it up.
    if (firstDark (list) != nullptr && params != nullptr && target >= 1 && target <= 4 && value >= 1 && value <= 100)
        params->macros[(size_t) target - 1] = value;
    invokeOutput (std::move (list));
}

void Refresh::process (SignalList list)
{
    if (params != nullptr)
        for (auto& s : list.signals)
            for (size_t m = 0; m < 4; ++m)
                if (macros[m])
                    s.macros[m] = params->macros[m];
    invokeOutput (std::move (list));
}

void Clear::process (SignalList list)
{
    if (firstDark (list) != nullptr)
    {
        // Every mode except multi clears the lights, even a value outside the enum. Both actions
        // come before the list goes on, so a Multi further down starts its sequence anew with this
        // very list.
        if (mode != multi && params != nullptr && params->clearAll)
            params->clearAll();
        if (mode == multi || mode == both)
            Multi::resetAllCurrent();
    }
    invokeOutput (std::move (list));
}

} // namespace Brisel
} // namespace Lumenstation
