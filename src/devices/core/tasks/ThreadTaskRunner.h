#pragma once

#include "devices/core/tasks/TaskRunner.h"

namespace Lumenstation
{

/** Runs each stepper on a plain thread named after the task's title, without a window. */
class ThreadTaskRunner : public TaskRunner
{
public:
    std::unique_ptr<Task> start (const juce::String& title, bool cancellable,
                                 std::unique_ptr<TaskStepper> stepper) override;
};

} // namespace Lumenstation
