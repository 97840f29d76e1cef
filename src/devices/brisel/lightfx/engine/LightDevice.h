#pragma once

#include "Duration.h"
#include "LightScheduler.h"
#include "LightSignal.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

class Chain;
struct LightParams;

/** Anything a SignalList can be sent into. */
class SignalReceiver
{
public:
    virtual ~SignalReceiver() = default;
    virtual void receive (SignalList list) = 0;

    /** Passes a list on through onOutput; a data list without signals is dropped. */
    void invokeOutput (SignalList list)
    {
        if ((list.reset || ! list.signals.empty()) && onOutput)
            onOutput (std::move (list));
    }

    std::function<void (SignalList)> onOutput;
};

/** The base of every light operation. receive handles reset lists and the enabled flag for all
    of them; process is the operation's own work.

    Timed work goes through schedule and scheduleRepeating. A reset or the device's destruction
    cancels every callback scheduled before it: each callback carries its id and runs only when
    the id is not older than the last reset (ids count up, never reused) and the device is alive.
    Cancelling therefore costs nothing and the scheduler is never searched. */
class Device : public SignalReceiver
{
public:
    Device (const juce::String& typeId, const juce::String& name);
    ~Device() override;

    void receive (SignalList list) override;
    virtual void process (SignalList list) = 0;
    virtual void reset() {}
    virtual std::unique_ptr<Device> clone() const = 0;
    virtual void rewired (int /*index*/) {}

    /** The project's scheduler time, 0 without a project. */
    double now() const;
    /** The project's tempo, 120 without a project. */
    int bpm() const;
    /** The duration's length at the project's tempo times gate, in ms. */
    double lengthOf (const Duration& d, double gate) const { return d.toMilliseconds (bpm()) * gate; }
    /** Runs fn (callable with no arguments) once at the absolute scheduler time dueTime, unless
        the device is reset or destroyed first; without a project fn is dropped. */
    template <typename Fn>
    void schedule (Fn&& fn, double dueTime)
    {
        if (auto* s = projectScheduler())
            s->schedule (std::forward<Fn> (fn), dueTime, nextGuard());
    }

    /** Runs step at firstTime and then at every time it returns, until it returns a negative
        value or the device is reset or destroyed. */
    template <typename Step>
    void scheduleRepeating (double firstTime, Step&& step)
    {
        if (auto* s = projectScheduler())
            s->scheduleRepeating (std::forward<Step> (step), firstTime, nextGuard());
    }

    juce::String typeId, name;
    Chain* chain = nullptr;
    int index = -1;
    bool enabled = true;
    bool collapsed = false;
    LightParams* params = nullptr;
    std::function<void()> onActivity;

protected:
    /** Copies the flags a clone keeps: enabled and collapsed. */
    template <typename D>
    std::unique_ptr<Device> withFlagsOf (std::unique_ptr<D> d) const
    {
        d->enabled = enabled;
        d->collapsed = collapsed;
        return d;
    }

private:
    static bool callbackLive (const void* owner, int id);
    LightScheduler* projectScheduler() const;
    /** The guard of the next callback: this device alive and not reset since it was scheduled. */
    LightScheduler::Guard nextGuard() { return { aliveToken, &Device::callbackLive, this, nextId++ }; }

    int nextId = 0;
    int firstLiveId = 0;
    std::shared_ptr<int> aliveToken;
};

/** Operations in processing order; a list runs through them within one call. */
class Chain : public SignalReceiver
{
public:
    Chain() = default;
    ~Chain() override;

    void receive (SignalList list) override;

    /** Sets every device's chain, index and params, calls its rewired hook, and binds the
        wiring. Needed after every change of devices. */
    void rewire();
    /** index must lie in 0..size. */
    void insert (int index, std::unique_ptr<Device> device);
    void add (std::unique_ptr<Device> device) { insert ((int) devices.size(), std::move (device)); }
    /** index must lie in 0..size - 1. */
    void remove (int index);
    /** Makes this the inner chain of a container: its owner, the container's params for it and
        its devices, output to the given function; then rewires. */
    void wireInside (Device& container, std::function<void (SignalList)> output);
    /** Same enabled flag, route keys and device clones; no params, owner or callbacks, unwired. */
    std::unique_ptr<Chain> clone() const;

    std::vector<std::unique_ptr<Device>> devices;
    bool enabled = true;
    std::array<bool, numPads> routeKeys {};
    LightParams* params = nullptr;
    void* owner = nullptr;
    std::function<void()> onActivity;
    std::function<void (SignalList)> onEntry;
};

/** Keeps the signals that pass (the test may also change them), in order and in place, and
    passes the list on as data; a list left empty is dropped. */
template <typename Test>
void passFiltered (Device& d, SignalList list, Test passes)
{
    auto& v = list.signals;
    v.erase (std::remove_if (v.begin(), v.end(), [&passes] (Signal& s) { return ! passes (s); }), v.end());
    list.reset = false;
    d.invokeOutput (std::move (list));
}

} // namespace Brisel
} // namespace Lumenstation
