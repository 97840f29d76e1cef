#pragma once

#include "LightDevice.h"
#include "TimedOperations.h"

#include <map>
#include <set>
#include <tuple>

namespace Lumenstation
{
namespace Brisel
{

/** Parallel branches: every inner chain gets a copy of every list; what the chains emit leaves
    as the container's output, chain by chain. Without chains lists pass unchanged. */
class Group : public Device
{
public:
    explicit Group (std::vector<std::unique_ptr<Chain>> innerChains = {});

    void process (SignalList list) override;
    void reset() override;
    void rewired (int index) override;
    std::unique_ptr<Device> clone() const override;

    /** index must lie in 0..number of chains. */
    void insert (int index, std::unique_ptr<Chain> chain);
    void add (std::unique_ptr<Chain> chain) { insert ((int) chains.size(), std::move (chain)); }
    /** index must lie in 0..number of chains - 1. */
    void remove (int index);

    std::vector<std::unique_ptr<Chain>> chains;
    int selectedChainIndex = -1;

protected:
    Group (const juce::String& typeId, const juce::String& name, std::vector<std::unique_ptr<Chain>> innerChains);

    std::vector<std::unique_ptr<Chain>> cloneChains() const;
};

/** Sends every list through a pre-process chain, then each signal to the inner chain (or chains)
    chosen for it: in turn forward or backward, at random, at random but never the same twice, or
    by the chains' pad keys. A release follows its press. */
class Multi : public Group
{
public:
    enum Mode { forward = 0, backward = 1, random = 2, randomNoRepeat = 3, byKey = 4 };

    explicit Multi (std::unique_ptr<Chain> preprocessChain = nullptr, std::vector<std::unique_ptr<Chain>> innerChains = {}, int routingMode = forward);
    ~Multi() override;

    void process (SignalList list) override;
    void reset() override;
    void rewired (int index) override;
    std::unique_ptr<Device> clone() const override;

    void handlePreprocessOutput (SignalList list);

    /** Restarts the choice sequence of every Multi of the program. */
    static void resetAllCurrent();
    /** Every live Multi, on the message thread only. */
    static std::set<Multi*>& instances();

    std::unique_ptr<Chain> preprocess;
    int mode;
    int currentIndex = -1;
    SignalMap<std::vector<int>> routes;
    juce::Random randomGenerator;

private:
    std::vector<int> choose (const Signal& s);
};

/** A container of one chain in a choke group: the first press opens it and silences every other
    open Choke of its group, which resets their chains and switches their lights off. */
class Choke : public Device
{
public:
    explicit Choke (int group = 1, std::unique_ptr<Chain> inner = nullptr);
    ~Choke() override;

    void process (SignalList list) override;
    void reset() override;
    void rewired (int index) override;
    std::unique_ptr<Device> clone() const override;

    void handleChainOutput (SignalList list);
    void silence (int group, Choke* source);
    static void silenceGroup (int group, Choke* source);
    /** Every live Choke, on the message thread only. */
    static std::set<Choke*>& instances();

    /** The lights a Choke has switched on: output, pad and the negated layer, in that order. */
    using LightKey = std::tuple<LightOutput*, int, std::int64_t>;

    int target;
    std::unique_ptr<Chain> innerChain;   // never null
    bool idle = true;
    std::map<LightKey, Signal> litSignals;
};

/** Stamps layer, blending and (when 1..200) range onto every signal. */
class Layer : public Device
{
public:
    explicit Layer (int layerNumber = 0, int blendMode = 0, int layerRange = 200)
        : Device ("layer", "Layer"), target (layerNumber), blending (blendMode), range (layerRange) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Layer> (target, blending, range)); }

    int target, blending, range;
};

/** On the first release of a list, sets one of the project's macros. */
class Switch : public Device
{
public:
    explicit Switch (int macro = 1, int macroValue = 1) : Device ("switch", "Switch"), target (macro), value (macroValue) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Switch> (target, value)); }

    int target, value;
};

/** Renews the chosen macro values that signals carry from the project's current ones. */
class Refresh : public Device
{
public:
    explicit Refresh (std::array<bool, 4> which = {}) : Device ("refresh", "Refresh"), macros (which) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Refresh> (macros)); }

    std::array<bool, 4> macros;
};

/** On the first release of a list, clears the project's lights ("Lights"), restarts every Multi's
    choice sequence ("Multi"), or both. */
class Clear : public Device
{
public:
    enum Mode { lights = 0, multi = 1, both = 2 };

    explicit Clear (int clearMode = lights) : Device ("clear", "Clear"), mode (clearMode) {}

    void process (SignalList list) override;
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Clear> (mode)); }

    int mode;
};

} // namespace Brisel
} // namespace Lumenstation
