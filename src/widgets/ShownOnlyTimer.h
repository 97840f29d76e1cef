#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace finchwork::widgets
{

/** Runs timer every intervalMs while component is on screen and stops it otherwise: a
    component that only refreshes what it shows has nothing to do while nobody can see it.
    Call it from the component's parentHierarchyChanged() and visibilityChanged(); when the
    component comes back, the first tick draws whatever changed meanwhile. */
inline void runTimerOnlyWhileShowing (juce::Component& component, juce::Timer& timer, int intervalMs)
{
    if (! component.isShowing())
        timer.stopTimer();
    else if (! timer.isTimerRunning())
        timer.startTimer (intervalMs);
}

/** The framework's keyboard looks at its key state 20 times a second from construction on.
    This one does so only while it is on screen. */
class ShownKeyboard : public juce::MidiKeyboardComponent
{
public:
    using juce::MidiKeyboardComponent::MidiKeyboardComponent;

    void parentHierarchyChanged() override   { updateRefresh(); }
    void visibilityChanged() override        { updateRefresh(); }

    /** The refresh timer, a private base of the framework class; the C-style cast is the one
        conversion that reaches it. */
    juce::Timer& refreshTimer() noexcept     { return (juce::Timer&) *this; }

private:
    void updateRefresh()                     { runTimerOnlyWhileShowing (*this, refreshTimer(), 1000 / refreshHz); }

    static constexpr int refreshHz = 20;   // the framework's own rate
};

} // namespace finchwork::widgets
