/*
 * Wraps a stepper in a plain JUCE thread whose run hands it to the shared poll loop.
 */
#include "devices/core/tasks/ThreadTaskRunner.h"

namespace Lumenstation
{

namespace
{
    /** A stepper on a plain thread. */
    class ThreadTask : public juce::Thread,
                       public TaskRunner::Task
    {
    public:
        ThreadTask (const juce::String& name, std::unique_ptr<TaskStepper> s)
            : juce::Thread (name), stepper (std::move (s)) {}

        // The thread must have ended before the stepper it polls is destroyed, so the destructor
        // stops it first.
        ~ThreadTask() override { stop(); }

        // A time-out of -1 waits as long as it takes, so a slow thread is not killed.
        void stop() override                            { stopThread (-1); }
        bool isRunning() const override                 { return isThreadRunning(); }
        TaskStepper& getStepper() noexcept override     { return *stepper; }
        void run() override                             { TaskRunner::runPollLoop (*this, *stepper, [] {}); }

    private:
        std::unique_ptr<TaskStepper> stepper;
    };
}

std::unique_ptr<TaskRunner::Task> ThreadTaskRunner::start (const juce::String& title, bool,
                                                           std::unique_ptr<TaskStepper> stepper)
{
    auto task = std::make_unique<ThreadTask> (title, std::move (stepper));
    task->startThread();
    return task;
}

} // namespace Lumenstation
