#include "devices/core/tasks/WindowedTaskRunner.h"
#include "support/DeviceTestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace Lumenstation;

namespace
{
/** A stepper whose worker is held before its first wait until the test lets it go, as a busy
    machine holds a thread that it has not given the processor yet. */
struct HeldStepper : TaskStepper
{
    mutable juce::WaitableEvent reachedWait, release;
    std::atomic<int>& polls;

    explicit HeldStepper (std::atomic<int>& p) : polls (p) {}

    bool poll() override                     { ++polls; return true; }
    void cancelled() override                {}
    double getProgress() const override      { return 0.0; }
    juce::String getStatusText() const override { return {}; }

    int getPollInterval() const override
    {
        reachedWait.signal();
        release.wait();
        return 60000;
    }
};

enum class Ending { stop, deletion };

struct TaskStop : ::testing::TestWithParam<Ending> {};
}

// The worker only gets the processor again well after the stop was asked for (longer than any
// bound the owners used to give): it must be waited for and end by itself, not be killed in the
// middle of its wait, which leaves the program in pieces.
TEST_P (TaskStop, AWorkerThatRunsLateIsWaitedForAndEndsByItself)
{
    DeviceTest::RecordingLogger log;
    std::atomic<int> polls { 0 };
    auto stepper = std::make_unique<HeldStepper> (polls);
    auto* held = stepper.get();

    // Without a display the program's runner is a plain thread, as in every test here.
    auto task = WindowedTaskRunner::getInstance().start ("Held", true, std::move (stepper));
    ASSERT_TRUE (held->reachedWait.wait (LumenTest::hangMs));

    std::thread late ([held] { juce::Thread::sleep (2500); held->release.signal(); });

    if (GetParam() == Ending::stop)
    {
        task->stop();
        EXPECT_FALSE (task->isRunning());
        task.reset();
    }
    else
    {
        task.reset();
    }
    late.join();

    EXPECT_FALSE (log.contains ("killing thread by force")) << log.getLines().joinIntoString ("\n");
    EXPECT_EQ (polls.load(), 0) << "a stopped task polls no more";
}

INSTANTIATE_TEST_SUITE_P (StopAndDeletion, TaskStop, ::testing::Values (Ending::stop, Ending::deletion),
                          [] (const auto& info) { return info.param == Ending::stop ? "Stop" : "Deletion"; });
