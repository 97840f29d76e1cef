#include "LightScheduler.h"
#include "LightOutput.h"

#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    /** Heap order: the earliest due time on top, then the earliest registration. */
    struct Later
    {
        template <typename E>
        bool operator() (const E& a, const E& b) const noexcept
        {
            return a.due > b.due || (a.due == b.due && a.order > b.order);
        }
    };

    /** The longest timer interval: a far-off due time is simply waited for in steps. */
    constexpr double longestInterval = 60000.0;
}

LightScheduler::LightScheduler (std::unique_ptr<LightClock> c)
    : clock (c != nullptr ? std::move (c) : std::make_unique<JuceLightClock>()),
      origin (clock->nowMs())
{
    clock->onTick = [this] { timerCallback(); };
}

LightScheduler::~LightScheduler()
{
    clock->stopTimer();
    clock->onTick = nullptr;
    screens.clear();
}

double LightScheduler::now() const
{
    return clock->nowMs() - origin;
}

void LightScheduler::ensureRunning()
{
    if (clock->getTimerInterval() <= 0)
        clock->startTimer (1);
}

void LightScheduler::queue (SignalList list)
{
    pendingLists.push_back (std::move (list));
    ensureRunning();
}

void LightScheduler::push (Entry&& e)
{
    e.order = nextOrder++;
    heap.push_back (std::move (e));
    std::push_heap (heap.begin(), heap.end(), Later());
}

void LightScheduler::schedule (std::function<void()> callback, double dueTime)
{
    schedule (std::move (callback), dueTime, {});
}

void LightScheduler::schedule (std::function<void()> callback, double dueTime, Guard guard)
{
    add (dueTime, std::move (callback), nullptr, std::move (guard));
}

void LightScheduler::scheduleRepeating (std::function<double()> step, double dueTime, Guard guard)
{
    add (dueTime, nullptr, std::move (step), std::move (guard));
}

void LightScheduler::add (double dueTime, std::function<void()> callback, std::function<double()> step, Guard guard)
{
    Entry e;
    e.due = dueTime;
    e.callback = std::move (callback);
    e.step = std::move (step);
    e.guard = std::move (guard);
    push (std::move (e));
    ensureRunning();
}

void LightScheduler::requestRender()
{
    renderRequested = true;
    ensureRunning();
}

void LightScheduler::addScreen (Screen* screen)
{
    if (screen != nullptr && std::find (screens.begin(), screens.end(), screen) == screens.end())
        screens.push_back (screen);
}

void LightScheduler::removeScreen (Screen* screen)
{
    screens.erase (std::remove (screens.begin(), screens.end(), screen), screens.end());
}

//==============================================================================
bool LightScheduler::guardHolds (const Entry& e) const
{
    if (e.guard.isLive == nullptr)
        return true;
    return ! e.guard.alive.expired() && e.guard.isLive (e.guard.owner, e.guard.id);
}

void LightScheduler::run (Entry& e)
{
    if (! guardHolds (e))
        return;

    if (! e.step)
    {
        if (e.callback)
            e.callback();
        return;
    }

    const double ranAt = e.due;
    const double next = e.step();
    if (! (next >= 0.0) || ! guardHolds (e))
        return;

    e.due = next > ranAt ? next : ranAt + 1.0;
    push (std::move (e));
    ensureRunning();
}

void LightScheduler::process()
{
    double t = now();

    while (! heap.empty() && t >= heap.front().due)
    {
        // Everything registered for this exact time, in registration order; what the callbacks
        // schedule meanwhile joins the heap and, when already due, runs in this same loop.
        const double due = heap.front().due;
        batch.clear();
        while (! heap.empty() && heap.front().due == due)
        {
            std::pop_heap (heap.begin(), heap.end(), Later());
            batch.push_back (std::move (heap.back()));
            heap.pop_back();
        }
        for (size_t i = 0; i < batch.size(); ++i)
            run (batch[i]);
        batch.clear();
        t = now();
    }

    bool changed = false;
    std::swap (pendingLists, listsInWork);
    for (auto& list : listsInWork)
        for (auto& s : list.signals)
            if (s.output != nullptr)
            {
                changed = true;
                s.output->screen.apply (s);
            }

    if ((changed || renderRequested) && nextRenderTime < 0.0)
    {
        nextRenderTime = std::max (lastRenderTime + renderSpacing, t + gatherDelay);
        renderRequested = false;
    }
    else if (nextRenderTime >= 0.0 && t > nextRenderTime)
    {
        render();
        lastRenderTime = t;
        nextRenderTime = -1.0;
    }

    listsInWork.clear();
}

void LightScheduler::render()
{
    // By index: a screen callback that adds or removes screens leaves the walk valid.
    for (size_t i = 0; i < screens.size(); ++i)
        screens[i]->render();
}

void LightScheduler::timerCallback()
{
    process();

    if (nextRenderTime < 0.0 && heap.empty() && pendingLists.empty() && ! renderRequested)
    {
        clock->stopTimer();
        return;
    }

    double next = 1e18;
    if (nextRenderTime >= 0.0)
        next = std::min (nextRenderTime, next);
    if (! heap.empty())
        next = std::min (next, heap.front().due);

    if (next >= 1e17)
    {
        clock->startTimer (1);
        return;
    }

    const double wait = std::min (std::ceil (next - now()), longestInterval);
    clock->startTimer (std::max (1, (int) wait));
}

} // namespace Brisel
} // namespace Lumenstation
