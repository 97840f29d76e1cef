#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** Asks the application to quit again 500 ms after a quit request found modal
    components open. It owns itself: it deletes itself when it fires, or when
    the framework shuts down before that. */
class AsyncQuitRetrier : private juce::Timer,
                         public juce::DeletedAtShutdown
{
public:
    AsyncQuitRetrier();

    /** Cancels all modal components; when there were any, arms a retrier.
        Returns whether it armed one. */
    static bool cancelModalComponentsAndArm();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncQuitRetrier)
};

} // namespace Lumenstation
