#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Lumenstation
{
namespace Brisel
{

/** The time and the one timer of a light scheduler. The program uses the message thread's timer
    and the high-resolution counter; tests and benchmarks drive a ManualLightClock instead. */
class LightClock
{
public:
    virtual ~LightClock() = default;

    /** Milliseconds on a monotonic counter. */
    virtual double nowMs() = 0;
    /** (Re)starts the timer: onTick comes intervalMs from now and every intervalMs after. */
    virtual void startTimer (int intervalMs) = 0;
    virtual void stopTimer() = 0;
    /** The running interval, 0 when stopped. */
    virtual int getTimerInterval() const = 0;

    std::function<void()> onTick;
};

/** The message thread's timer and juce::Time::getMillisecondCounterHiRes. */
class JuceLightClock : public LightClock, private juce::Timer
{
public:
    ~JuceLightClock() override { juce::Timer::stopTimer(); }

    double nowMs() override                 { return juce::Time::getMillisecondCounterHiRes(); }
    void startTimer (int intervalMs) override { juce::Timer::startTimer (intervalMs); }
    void stopTimer() override               { juce::Timer::stopTimer(); }
    int getTimerInterval() const override   { return juce::Timer::getTimerInterval(); }

private:
    void timerCallback() override
    {
        if (onTick)
            onTick();
    }
};

/** A clock whose time moves only when told: advanceTo fires the timer at exactly the times its
    interval asks for, so nothing sleeps. */
class ManualLightClock : public LightClock
{
public:
    explicit ManualLightClock (double start = 0.0) : time (start) {}

    double nowMs() override                   { return time; }
    void startTimer (int intervalMs) override { interval = intervalMs > 0 ? intervalMs : 0; armedAt = time; }
    void stopTimer() override                 { interval = 0; }
    int getTimerInterval() const override     { return interval; }

    /** Time of the next timer tick; negative when the timer is stopped. */
    double nextTick() const { return interval > 0 ? armedAt + interval : -1.0; }

    /** Moves time forward to t, firing every tick due on the way (at its own time). */
    void advanceTo (double t)
    {
        while (interval > 0 && nextTick() <= t)
        {
            time = nextTick();
            armedAt = time;
            ++ticks;
            if (onTick)
                onTick();
        }
        if (t > time)
            time = t;
    }

    void advanceBy (double ms) { advanceTo (time + ms); }

    /** Sets the time without firing anything, for driving the timer's callback by hand. */
    void setTime (double t) { time = t; }

    /** Fires the next tick, whenever it is; false when the timer is stopped. */
    bool tick()
    {
        if (interval <= 0)
            return false;
        advanceTo (nextTick());
        return true;
    }

    int ticks = 0;

private:
    double time, armedAt = 0.0;
    int interval = 0;
};

} // namespace Brisel
} // namespace Lumenstation
