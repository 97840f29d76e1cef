/*
 * Checks that a keyboard which is never put on screen keeps its refresh timer stopped after
 * construction, after notes and after being hidden and shown again.
 */
#include "widgets/ShownOnlyTimer.h"

#include <gtest/gtest.h>

using finchwork::widgets::ShownKeyboard;

namespace
{
// Runs the message loop for 20 ms so that pending messages are handled before the timer is
// checked.
void dispatchMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }
}

TEST (ShownKeyboard, StaysAsleepOffScreenWhateverIsPlayed)
{
    // The framework's keyboard starts a 20 Hz refresh in its constructor and never stops it.
    juce::MidiKeyboardState state;
    ShownKeyboard keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard.setSize (400, 60);
    EXPECT_FALSE (keyboard.refreshTimer().isTimerRunning());

    state.noteOn (1, 60, 1.0f);
    dispatchMessages();
    EXPECT_FALSE (keyboard.refreshTimer().isTimerRunning());

    keyboard.setVisible (false);
    keyboard.setVisible (true);
    state.noteOff (1, 60, 0.0f);
    dispatchMessages();
    EXPECT_FALSE (keyboard.refreshTimer().isTimerRunning());
}
