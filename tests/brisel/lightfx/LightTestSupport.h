#pragma once

#include <gtest/gtest.h>
#include "devices/brisel/lightfx/engine/LightProject.h"
#include "devices/core/AppEnvironment.h"

#include <vector>

namespace Lumenstation::Brisel
{
inline void PrintTo (const Color& c, std::ostream* os) { *os << "(" << (int) c.r << ", " << (int) c.g << ", " << (int) c.b << ")"; }
}

namespace LightTest
{
using namespace Lumenstation::Brisel;

/** Records what the engine sends, with the clock time of each send. */
struct CountingSender : Lumenstation::AppEnvironment
{
    struct Sent { std::vector<int> bytes; juce::String description; double time; };

    void sendToMidiOutputs (const juce::MidiMessage& m, const juce::String& description) override
    {
        sent.push_back ({ std::vector<int> (m.getRawData(), m.getRawData() + m.getRawDataSize()), description,
                          clock != nullptr ? clock->nowMs() : 0.0 });
        if (forward != nullptr)
            forward->sendToMidiOutputs (m, description);
    }

    std::vector<Sent> sent;
    LightClock* clock = nullptr;
    Lumenstation::AppEnvironment* forward = nullptr;
};

/** A project on a manual clock with a counting sender. */
struct ProjectFixture
{
    ProjectFixture() : project (&sender, std::make_unique<ManualLightClock>())
    {
        sender.clock = &clock();
    }

    ManualLightClock& clock() { return static_cast<ManualLightClock&> (project.scheduler.getClock()); }

    CountingSender sender;
    Project project;
};

/** An operation that records what it processes, and otherwise passes every list on. */
struct Probe : Device
{
    explicit Probe (std::vector<SignalList>* log = nullptr) : Device ("probe", "Probe"), seen (log) {}

    void process (SignalList l) override
    {
        if (seen != nullptr)
            seen->push_back (l);
        invokeOutput (std::move (l));
    }
    void reset() override { ++resets; }
    std::unique_ptr<Device> clone() const override { return withFlagsOf (std::make_unique<Probe> (seen)); }

    std::vector<SignalList>* seen;
    int resets = 0;
};

struct Emitted
{
    double time;
    SignalList list;
};

/** One operation in a chain of a project on the manual clock; what leaves it is recorded with
    the clock time. Timer ticks fall on whole milliseconds, so a step due at t leaves at ceil(t). */
struct OperationFixture : ProjectFixture
{
    OperationFixture()
    {
        chain.params = &project.params;
        chain.onOutput = [this] (SignalList l) { out.push_back ({ project.scheduler.now(), std::move (l) }); };
    }

    template <typename Op, typename... Args>
    Op& use (Args&&... args)
    {
        chain.add (std::make_unique<Op> (std::forward<Args> (args)...));
        return static_cast<Op&> (*chain.devices.back());
    }

    void at (double t, SignalList l)
    {
        clock().advanceTo (t);
        chain.receive (std::move (l));
    }

    std::vector<double> times() const
    {
        std::vector<double> t;
        for (const auto& e : out)
            t.push_back (e.time);
        return t;
    }

    std::vector<Color> colours() const
    {
        std::vector<Color> c;
        for (const auto& e : out)
            for (const auto& s : e.list.signals)
                c.push_back (s.color);
        return c;
    }

    Chain chain;
    std::vector<Emitted> out;
};

inline Signal sig (int pad, Color c = {}, int layer = 0)
{
    Signal s (nullptr, (std::uint8_t) pad, c);
    s.layer = layer;
    return s;
}

inline std::vector<int> padsOf (const SignalList& l)
{
    std::vector<int> p;
    for (const auto& s : l.signals)
        p.push_back (s.pad);
    return p;
}

/** Runs the list through the device alone and returns what it emits. */
inline std::vector<SignalList> runThrough (Device& d, SignalList in)
{
    std::vector<SignalList> out;
    d.onOutput = [&out] (SignalList l) { out.push_back (std::move (l)); };
    d.receive (std::move (in));
    d.onOutput = nullptr;
    return out;
}

inline SignalList listOf (std::initializer_list<Signal> s) { return SignalList (Signals (s)); }

} // namespace LightTest
