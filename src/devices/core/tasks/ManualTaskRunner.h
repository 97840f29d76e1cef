#pragma once

#include "devices/core/tasks/TaskRunner.h"
#include <vector>

namespace Lumenstation
{

/** A runner for tests: nothing runs until the test polls. A task runs until its stepper ends or
    it is stopped; the runner only remembers the tasks, their owners delete them. */
class ManualTaskRunner : public TaskRunner
{
public:
    ~ManualTaskRunner() override;

    std::unique_ptr<Task> start (const juce::String& title, bool cancellable,
                                 std::unique_ptr<TaskStepper> stepper) override;

    /** Polls every running task once, at the time where the runner's clock stands (pollDueAt
        alone moves it; 0 before). Returns whether any task still runs. */
    bool pollAll();

    /** For a test that keeps its own clock: moves the runner's clock to nowMs and polls each
        running task whose poll interval has passed on it since the task started or was last
        polled, as the program's runner would poll it. The tasks' time-outs and pauses count on
        this clock. Returns whether any task still runs. */
    bool pollDueAt (double nowMs);

    /** Cancels the running tasks as the Cancel button would. */
    void cancelAll();

    /** Presses Cancel in each running task's window that has the button (a task started
        cancellable): its stepper is cancelled and it stops. Returns how many were cancelled. */
    int pressCancel();

    /** The titles of the tasks started so far, oldest first. */
    const juce::StringArray& getTitles() const noexcept { return titles; }

private:
    class ManualTask;
    int cancel (bool onlyWithButton);
    bool pollEach (const std::function<void (ManualTask&)>& pollOne);

    friend class ManualTask;

    std::vector<ManualTask*> live;
    juce::StringArray titles;
    double clockMs = 0;
};

} // namespace Lumenstation
