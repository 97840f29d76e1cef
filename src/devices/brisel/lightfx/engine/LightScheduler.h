#pragma once

#include "LightClock.h"
#include "LightSignal.h"
#include "LightTask.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

class Screen;

/** The clock and render loop of one light effect: applies the lists that leave the tracks'
    chains to their screens, runs timed callbacks when they come due, and renders the screens at
    most 60 times a second, gathering changes that arrive within 4.17 ms into one render.

    Times are ms (doubles) since construction. Pending work is a four-way heap of small entries
    (due time, registration number, task index) over a pool of tasks that hold the callables in
    place: a freed task is reused by the next one scheduled and a repeating one is re-armed where
    it is, so steady timed work allocates nothing. Due times run in order, equal ones in the order they
    were registered. All of it runs on the message thread. */
class LightScheduler
{
public:
    /** Uses the message thread's timer when no clock is given. */
    explicit LightScheduler (std::unique_ptr<LightClock> clock = nullptr);
    ~LightScheduler();

    /** What a device-owned callback checks before it runs: its owner still exists and has not
        been reset since the callback was scheduled. */
    struct Guard
    {
        std::weak_ptr<int> alive;
        bool (*isLive) (const void* owner, int id) = nullptr;
        const void* owner = nullptr;
        int id = 0;
    };

    void queue (SignalList list);

    /** Runs callback (anything callable with no arguments) once at dueTime, unless the guard
        fails by then; a time already past runs at the next timer callback. */
    template <typename Callback>
    void schedule (Callback&& callback, double dueTime, Guard guard = {})
    {
        add (std::forward<Callback> (callback), dueTime, std::move (guard), false);
    }

    /** Runs step (callable with no arguments, returning a double) at dueTime and again at every
        time it returns, until it returns a negative value (or NaN) or the guard fails. A returned
        time not after the due time just run is moved to 1 ms after it, so a step can never hold
        the timer callback in a loop. */
    template <typename Step>
    void scheduleRepeating (Step&& step, double dueTime, Guard guard)
    {
        add (std::forward<Step> (step), dueTime, std::move (guard), true);
    }

    double now() const;
    void requestRender();

    void addScreen (Screen* screen);
    void removeScreen (Screen* screen);
    const std::vector<Screen*>& getScreens() const { return screens; }

    /** The timer's work: process, then re-arm for the next event or stop. */
    void timerCallback();

    bool isTimerRunning() const        { return clock->getTimerInterval() > 0; }
    int getTimerInterval() const       { return clock->getTimerInterval(); }
    double getNextRenderTime() const   { return nextRenderTime; }
    double getLastRenderTime() const   { return lastRenderTime; }
    size_t getNumPendingCallbacks() const { return heap.size(); }
    LightClock& getClock()             { return *clock; }

    static constexpr double renderSpacing = 16.666666666666668;
    static constexpr double gatherDelay = 4.166666666666667;

private:
    /** A pooled piece of work; its index stays the same while it is pending or re-armed. */
    struct Slot
    {
        LightTask task;
        Guard guard;
        bool repeating = false;
    };

    /** A heap entry: when, in which order among equal times, and which slot. */
    struct Due
    {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
    };

    static constexpr int slotsPerChunkBits = 8;
    static constexpr std::uint32_t slotsPerChunk = 1u << slotsPerChunkBits;

    template <typename Fn>
    void add (Fn&& fn, double dueTime, Guard&& guard, bool repeating)
    {
        const auto index = takeSlot();
        auto& s = slotAt (index);
        try
        {
            s.task.emplace (std::forward<Fn> (fn));
        }
        catch (...)
        {
            freeSlots.push_back (index);
            throw;
        }
        s.guard = std::move (guard);
        s.repeating = repeating;
        push (dueTime, index);
        ensureRunning();
    }

    Slot& slotAt (std::uint32_t index) { return chunks[index >> slotsPerChunkBits][index & (slotsPerChunk - 1)]; }
    std::uint32_t takeSlot();
    void releaseSlot (std::uint32_t index);
    void push (double dueTime, std::uint32_t index);
    Due popFirst();
    static bool guardHolds (const Guard& g);
    void run (std::uint32_t index, double dueTime);
    void process();
    void render();
    void ensureRunning();

    std::unique_ptr<LightClock> clock;
    double origin;
    std::vector<SignalList> pendingLists, listsInWork;
    std::vector<Due> heap;
    std::vector<std::uint32_t> batch, freeSlots;
    std::vector<std::unique_ptr<Slot[]>> chunks;   // never moved: running tasks stay in place
    std::uint64_t nextOrder = 0;
    std::vector<Screen*> screens;
    bool renderRequested = false;
    double nextRenderTime = -1.0;
    double lastRenderTime = -1e9;
};

} // namespace Brisel
} // namespace Lumenstation
