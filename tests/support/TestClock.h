#pragma once

#include "devices/core/DeviceStatusMachine.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "emulation/EmulatedMidiHub.h"
#include "support/HubWaits.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace LumenTest
{

/** One clock, moved only by the test, for an emulated hub's devices and the tasks of the program
    that talks to them. Once started, the devices' delays wait for it
    (EmulatedMidiHub::driveClockByHand), the tasks handed `tasks` are polled at their own intervals
    on it, and the test gives the device manager its ticks at the manager's own period on it, so
    a test that mixes the devices' delays with the manager's ticks comes out the same on any
    machine. */
struct TestClock
{
    explicit TestClock (Lumenstation::EmulatedMidiHub& hubToDrive) : hub (hubToDrive) {}

    /** The manager's own period, on this clock. */
    static constexpr int tickMs = Lumenstation::DeviceStatusMachine::tickInterval;
    /** The steps in which the clock moves: the shortest poll interval of a task. */
    static constexpr int stepMs = 10;
    /** How long the devices may take in real time for what is due before the test fails. */
    static constexpr int hangMs = LumenTest::hangMs;

    void start()
    {
        hub.driveClockByHand();
        running = true;
    }

    bool isRunning() const noexcept { return running; }

    /** Moves the clock by ms in steps of stepMs. In each step the devices do what is due by its
        end, the message loop hands over what they sent, and the tasks whose poll interval has
        passed are polled. */
    void advance (int ms)
    {
        jassert (running);
        for (int done = 0; done < ms; done += stepMs)
        {
            ASSERT_TRUE (hub.advanceClock (juce::jmin (stepMs, ms - done), hangMs)) << "the emulated devices were not done";
            LumenTest::handOverPostedMessages();
            tasks.pollDueAt (hub.nowMs());
        }
    }

    Lumenstation::EmulatedMidiHub& hub;
    /** The runner of the tasks that run on this clock. */
    Lumenstation::ManualTaskRunner tasks;

private:
    bool running = false;
};

} // namespace LumenTest
