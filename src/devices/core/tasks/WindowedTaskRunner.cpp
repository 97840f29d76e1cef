#include "devices/core/tasks/WindowedTaskRunner.h"
#include "platform/DesktopWindows.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

namespace
{
    /** A stepper on a thread with a progress window. */
    class WindowTask : public juce::ThreadWithProgressWindow,
                       public TaskRunner::Task
    {
    public:
        WindowTask (const juce::String& title, bool cancellable, std::unique_ptr<TaskStepper> s)
            : juce::ThreadWithProgressWindow (title, true, cancellable, -1),
              stepper (std::move (s)) {}

        ~WindowTask() override { stop(); }

        void stop() override                            { stopThread (-1); }
        bool isRunning() const override                 { return isThreadRunning(); }
        TaskStepper& getStepper() noexcept override     { return *stepper; }

        void run() override
        {
            setProgress (stepper->getProgress());
            TaskRunner::runPollLoop (*this, *stepper, [this]
            {
                setProgress (stepper->getProgress());
                setStatusMessage (stepper->getStatusText());
            });
        }

        void threadComplete (bool userPressedCancel) override
        {
            releaseWindow();

            if (userPressedCancel)
                stepper->cancelled();
        }

    private:
        /** The finished task is often kept until the next one starts, and with it the hidden
            window: its progress bar's timer and the window's own refresh timer would go on
            ticking. So the bar is hidden (which stops its timer) and the window leaves the
            desktop. */
        void releaseWindow()
        {
            if (auto* window = getAlertWindow())
            {
                for (auto* child : window->getChildren())
                    if (dynamic_cast<juce::ProgressBar*> (child) != nullptr)
                        child->setVisible (false);

                window->removeFromDesktop();
            }
        }

        std::unique_ptr<TaskStepper> stepper;
    };

    bool hasDisplay()
    {
       #if JUCE_LINUX || JUCE_BSD
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
            || juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isNotEmpty();
       #else
        return true;
       #endif
    }
}

std::unique_ptr<TaskRunner::Task> WindowedTaskRunner::start (const juce::String& title, bool cancellable,
                                                             std::unique_ptr<TaskStepper> stepper)
{
    if (! hasDisplay())
        return ThreadTaskRunner::start (title, cancellable, std::move (stepper));

    auto task = std::make_unique<WindowTask> (title, cancellable, std::move (stepper));
    launchWithProgressWindow (*task);
    return task;
}

WindowedTaskRunner& WindowedTaskRunner::getInstance()
{
    static WindowedTaskRunner runner;
    return runner;
}

} // namespace Lumenstation
