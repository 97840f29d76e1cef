#pragma once

#include "devices/core/tasks/ThreadTaskRunner.h"

namespace Lumenstation
{

/** The program's runner: each stepper runs on a thread with a modal progress window (bar, status
    text and, for cancellable work, a Cancel button that cancels the stepper). On a system without
    a display it runs the thread without a window. */
class WindowedTaskRunner : public ThreadTaskRunner
{
public:
    std::unique_ptr<Task> start (const juce::String& title, bool cancellable,
                                 std::unique_ptr<TaskStepper> stepper) override;

    /** The runner device implementations use unless they are handed another. */
    static WindowedTaskRunner& getInstance();
};

} // namespace Lumenstation
