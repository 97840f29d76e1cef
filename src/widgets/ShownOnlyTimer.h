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

/** The framework's keyboard looks at its key state 20 times a second from construction on,
    whether or not anything changed. This one looks once after each change of its state, and
    only while it is on screen: a keyboard nobody plays wakes nothing. */
class ShownKeyboard : public juce::MidiKeyboardComponent,
                      private juce::AsyncUpdater
{
public:
    ShownKeyboard (juce::MidiKeyboardState& stateToShow, Orientation orientation)
        : juce::MidiKeyboardComponent (stateToShow, orientation), state (stateToShow)
    {
        refreshTimer().stopTimer();
        state.addListener (&watch);
    }

    ~ShownKeyboard() override
    {
        state.removeListener (&watch);
        cancelPendingUpdate();
    }

    void parentHierarchyChanged() override   { lookSoon(); }
    void visibilityChanged() override        { lookSoon(); }

    /** One look at the state, then the timer rests until the next change. */
    void timerCallback() override
    {
        juce::MidiKeyboardComponent::timerCallback();
        refreshTimer().stopTimer();
    }

    /** The refresh timer, a private base of the framework class; the C-style cast is the one
        conversion that reaches it. */
    juce::Timer& refreshTimer() noexcept     { return (juce::Timer&) *this; }

private:
    /** Notes may change on any thread; the look is arranged on the message thread. */
    struct Watch : juce::MidiKeyboardState::Listener
    {
        explicit Watch (ShownKeyboard& k) : keyboard (k) {}
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override   { keyboard.triggerAsyncUpdate(); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override  { keyboard.triggerAsyncUpdate(); }
        ShownKeyboard& keyboard;
    };

    void handleAsyncUpdate() override        { lookSoon(); }

    /** A look at the framework's own pace, if anyone can see it. */
    void lookSoon()                          { runTimerOnlyWhileShowing (*this, refreshTimer(), 1000 / refreshHz); }

    static constexpr int refreshHz = 20;   // the framework's own rate

    juce::MidiKeyboardState& state;
    Watch watch { *this };
};

} // namespace finchwork::widgets
