/*
 * Runs stepper tasks by hand on a clock that the test moves. start gives the caller ownership of
 * the task, while the runner keeps plain pointers in live, which tasks enter on construction and
 * leave when they stop. Polling and cancelling walk copies of that list, since either can shorten
 * it.
 */
#include "devices/core/tasks/ManualTaskRunner.h"
#include <algorithm>

namespace Lumenstation
{

class ManualTaskRunner::ManualTask : public TaskRunner::Task
{
public:
    // The members are initialised in declaration order, so stepper is already set when nextPollMs
    // reads it; s has been moved from by then.
    ManualTask (ManualTaskRunner& r, bool canCancel, std::unique_ptr<TaskStepper> s)
        : cancellable (canCancel), runner (&r), stepper (std::move (s)),
          nextPollMs (r.clockMs + stepper->getPollInterval())
    {
        runner->live.push_back (this);
    }

    ~ManualTask() override { stop(); }

    void stop() override
    {
        running = false;
        // The pointer is null after a first stop or a detach, so stopping again, as the destructor
        // does, leaves the list alone.
        if (runner != nullptr)
        {
            auto& live = runner->live;
            live.erase (std::remove (live.begin(), live.end(), this), live.end());
            runner = nullptr;
        }
    }

    bool isRunning() const override             { return running; }
    TaskStepper& getStepper() noexcept override { return *stepper; }

    void poll (double clockMs)
    {
        if (running && ! stepper->pollAt (clockMs))
            stop();
    }

    /** Polls when the poll interval has passed by nowMs, counted from the last poll. */
    void pollIfDue (double nowMs)
    {
        if (nowMs < nextPollMs)
            return;
        // The next poll counts from nowMs, so a large clock jump gives one poll, not several. With
        // an interval of 100 due at 100, a call at 250 polls once and sets 350.
        nextPollMs = nowMs + stepper->getPollInterval();
        poll (nowMs);
    }

    void detach() noexcept { runner = nullptr; }

    const bool cancellable;

private:
    ManualTaskRunner* runner;
    std::unique_ptr<TaskStepper> stepper;
    double nextPollMs;
    bool running = true;
};

ManualTaskRunner::~ManualTaskRunner()
{
    // Tasks may outlive the runner; without this their destructors would reach into a list that is
    // gone.
    for (auto* task : live)
        task->detach();
}

std::unique_ptr<TaskRunner::Task> ManualTaskRunner::start (const juce::String& title, bool cancellable,
                                                           std::unique_ptr<TaskStepper> stepper)
{
    titles.add (title);
    return std::make_unique<ManualTask> (*this, cancellable, std::move (stepper));
}

bool ManualTaskRunner::pollAll()
{
    // Poll intervals are ignored here, and the next due times stay as they were.
    return pollEach ([this] (ManualTask& task) { task.poll (clockMs); });
}

bool ManualTaskRunner::pollDueAt (double nowMs)
{
    clockMs = nowMs;
    return pollEach ([nowMs] (ManualTask& task) { task.pollIfDue (nowMs); });
}

bool ManualTaskRunner::pollEach (const std::function<void (ManualTask&)>& pollOne)
{
    // A poll may end a task (and so change the list): poll a copy.
    for (auto* task : std::vector<ManualTask*> (live))
        if (std::find (live.begin(), live.end(), task) != live.end())
            pollOne (*task);
    return ! live.empty();
}

void ManualTaskRunner::cancelAll()
{
    // Also reaches the tasks that were started without a Cancel button.
    cancel (false);
}

int ManualTaskRunner::pressCancel()
{
    return cancel (true);
}

int ManualTaskRunner::cancel (bool onlyWithButton)
{
    int cancelled = 0;
    for (auto* task : std::vector<ManualTask*> (live))
    {
        if (onlyWithButton && ! task->cancellable)
            continue;
        task->getStepper().cancelled();
        task->stop();
        ++cancelled;
    }
    return cancelled;
}

} // namespace Lumenstation
