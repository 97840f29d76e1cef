#pragma once

#include "devices/core/tasks/TaskStepper.h"
#include <functional>
#include <memory>

namespace Lumenstation
{

/** Runs worker steppers. Device implementations are handed a runner and start their syncs,
    firmware transfers and bootloader requests through it, so family code neither opens windows
    nor asks whether the system has a display: the program's runner (WindowedTaskRunner) shows a
    progress window, ThreadTaskRunner runs plain threads, ManualTaskRunner lets a test poll by hand. */
class TaskRunner
{
public:
    /** A running piece of work. Its owner deletes it; deleting it stops the work. */
    class Task
    {
    public:
        virtual ~Task() = default;
        /** Asks the work to end and waits until it has. A worker thread is never killed: its
            poll loop's wait and its message-manager lock both give up at the request, so it ends
            promptly once it runs, however long a busy machine keeps it from running. (A thread
            killed in the middle of its wait or its lock leaves them broken and can take the
            program down with it.) */
        virtual void stop() = 0;
        virtual bool isRunning() const = 0;
        virtual TaskStepper& getStepper() noexcept = 0;
    };

    virtual ~TaskRunner() = default;

    /** Starts polling the stepper. title names the work (the window title, the thread name);
        cancellable gives the window a Cancel button. */
    virtual std::unique_ptr<Task> start (const juce::String& title, bool cancellable,
                                         std::unique_ptr<TaskStepper> stepper) = 0;

    /** The poll loop every thread-based runner shares: wait the poll interval (an exit request
        ends the wait), take the message-manager lock (give up when it is refused), poll the
        stepper at the current real time, report, repeat until the stepper ends or the thread is
        asked to exit. */
    static void runPollLoop (juce::Thread& thread, TaskStepper& stepper, const std::function<void()>& afterPoll);
};

} // namespace Lumenstation
