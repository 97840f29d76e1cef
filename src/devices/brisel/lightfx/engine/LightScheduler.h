#pragma once

#include "LightClock.h"
#include "LightSignal.h"

#include <cstdint>
#include <functional>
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

    Times are ms (doubles) since construction. Callbacks sit in one pooled heap ordered by due
    time, then registration; a repeating callback is re-armed in place, so steady timed work
    allocates nothing. All of it runs on the message thread. */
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
    void schedule (std::function<void()> callback, double dueTime);
    void schedule (std::function<void()> callback, double dueTime, Guard guard);
    /** Runs step at dueTime and again at every time it returns, until it returns a negative value
        (or NaN) or the guard fails. A returned time not after the due time just run is moved to
        1 ms after it, so a step can never hold the timer callback in a loop. */
    void scheduleRepeating (std::function<double()> step, double dueTime, Guard guard);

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
    struct Entry
    {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> callback;
        std::function<double()> step;      // set for repeating entries
        Guard guard;
    };

    void add (double dueTime, std::function<void()> callback, std::function<double()> step, Guard guard);
    void push (Entry&& e);
    bool guardHolds (const Entry& e) const;
    void run (Entry& e);
    void process();
    void render();
    void ensureRunning();

    std::unique_ptr<LightClock> clock;
    double origin;
    std::vector<SignalList> pendingLists, listsInWork;
    std::vector<Entry> heap, batch;
    std::uint64_t nextOrder = 0;
    std::vector<Screen*> screens;
    bool renderRequested = false;
    double nextRenderTime = -1.0;
    double lastRenderTime = -1e9;
};

} // namespace Brisel
} // namespace Lumenstation
