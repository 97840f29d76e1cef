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
    /** Heap order: the earliest due time first, then the earliest registration. Registration
        numbers are unique, so the order is total and the heap's shape never shows in it. */
    template <typename E>
    bool runsBefore (const E& a, const E& b) noexcept
    {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    }

    /** Children per heap node: half the levels of a binary heap, and a node's children share
        a cache line or two, so adding to tens of thousands of pending entries stays cheap. */
    constexpr size_t heapArity = 4;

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
    heap.clear();
    chunks.clear();   // destroys every pending task without running it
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

std::uint32_t LightScheduler::takeSlot()
{
    if (freeSlots.empty())
    {
        // A new chunk of slots; the chunks already there stay where they are.
        const auto first = (std::uint32_t) chunks.size() * slotsPerChunk;
        chunks.push_back (std::make_unique<Slot[]> (slotsPerChunk));
        for (std::uint32_t i = slotsPerChunk; i > 0; --i)
            freeSlots.push_back (first + i - 1);
    }
    const auto index = freeSlots.back();
    freeSlots.pop_back();
    // Freed slots come back in the order their work ran, scattered over the pool: the slot
    // four schedules ahead is fetched now, so a burst of scheduling does not stall on memory
    // at every step.
    if (freeSlots.size() >= 4)
    {
        const auto* ahead = reinterpret_cast<const char*> (&slotAt (freeSlots[freeSlots.size() - 4]));
        for (size_t b = 0; b < sizeof (Slot); b += 64)
            __builtin_prefetch (ahead + b, 1);
    }
    return index;
}

void LightScheduler::releaseSlot (std::uint32_t index)
{
    auto& s = slotAt (index);
    s.task.reset();
    s.guard = {};
    freeSlots.push_back (index);
}

void LightScheduler::push (double dueTime, std::uint32_t index)
{
    const Due entry { dueTime, nextOrder++, index };
    size_t i = heap.size();
    heap.push_back (entry);
    while (i > 0)
    {
        const size_t parent = (i - 1) / heapArity;
        if (! runsBefore (entry, heap[parent]))
            break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = entry;
}

LightScheduler::Due LightScheduler::popFirst()
{
    const Due first = heap.front();
    const Due last = heap.back();
    heap.pop_back();

    const size_t n = heap.size();
    if (n > 0)
    {
        size_t i = 0;
        for (;;)
        {
            const size_t child = i * heapArity + 1;
            if (child >= n)
                break;
            size_t best = child;
            for (size_t c = child + 1; c < std::min (child + heapArity, n); ++c)
                if (runsBefore (heap[c], heap[best]))
                    best = c;
            if (! runsBefore (heap[best], last))
                break;
            heap[i] = heap[best];
            i = best;
        }
        heap[i] = last;
    }
    return first;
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
bool LightScheduler::guardHolds (const Guard& g)
{
    return g.isLive == nullptr || (! g.alive.expired() && g.isLive (g.owner, g.id));
}

void LightScheduler::run (std::uint32_t index, double dueTime)
{
    // Slots live in chunks that never move, so the reference outlasts whatever the task schedules.
    auto& s = slotAt (index);
    if (! guardHolds (s.guard))
    {
        releaseSlot (index);
        return;
    }

    const double next = s.task();
    if (! s.repeating || ! (next >= 0.0) || ! guardHolds (s.guard))
    {
        releaseSlot (index);
        return;
    }

    push (next > dueTime ? next : dueTime + 1.0, index);
    ensureRunning();
}

void LightScheduler::process()
{
    double t = now();

    while (! heap.empty() && t >= heap.front().due)
    {
        // Everything registered for this exact time, in registration order; what the tasks
        // schedule meanwhile joins the heap and, when already due, runs in this same loop.
        const double due = heap.front().due;
        batch.clear();
        while (! heap.empty() && heap.front().due == due)
        {
            batch.push_back (popFirst().slot);
        }
        for (size_t i = 0; i < batch.size(); ++i)
            run (batch[i], due);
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
