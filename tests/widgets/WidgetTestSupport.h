#pragma once

#include <gtest/gtest.h>
#include "widgets/PianoRollComponent.h"
#include "app/look/LumenstationColourIds.h"

namespace widgettest
{
using namespace finchwork::widgets;

// The program's look-and-feel sets these; the tests give the default one
// distinct opaque values so that lookups succeed and pixels can be told apart.
inline void installColours()
{
    auto& laf = juce::LookAndFeel::getDefaultLookAndFeel();
    // The ids lie above INT_MAX: they are counted unsigned, as their enumeration holds them.
    for (auto id = (juce::uint32) Lumenstation::pianoBlackKeyRowColourId; id <= (juce::uint32) Lumenstation::stepNumberColourId; ++id)
    {
        laf.setColour ((int) id, juce::Colour (0xff102030u + (id & 0xff) * 0x0a0a0au));
    }
    laf.setColour (Lumenstation::noteColourId, juce::Colour (0xff00c000));
}

constexpr int left  = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl  = juce::ModifierKeys::ctrlModifier;
constexpr int alt   = juce::ModifierKeys::altModifier;

// A mouse event on a component, in its own coordinates.
inline juce::MouseEvent mouse (juce::Component& c, juce::Point<int> pos, int mods,
                               std::optional<juce::Point<int>> downPos = {})
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = downPos.value_or (pos);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos.toFloat(),
                             juce::ModifierKeys (mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                             down.toFloat(), now, 1, down != pos);
}

// A press, optional drag steps and a release, all with the same modifiers.
inline void gesture (juce::Component& c, juce::Point<int> from, std::initializer_list<juce::Point<int>> drags,
                     int mods)
{
    juce::Component::SafePointer<juce::Component> target (&c);
    auto last = from;
    c.mouseDown (mouse (c, from, mods));

    for (auto p : drags)
    {
        c.mouseDrag (mouse (c, p, mods, from));
        last = p;
    }

    if (target != nullptr)
        c.mouseUp (mouse (c, last, mods, from));
}

inline juce::String num (double v)
{
    return v == std::floor (v) ? juce::String ((juce::int64) v) : juce::String (v, 3).trimCharactersAtEnd ("0");
}

// Records every callback with its arguments and answers as told.
struct RecordingListener : public PianoGridListener
{
    bool answer = true;
    bool canAddAnswer = true;
    juce::StringArray calls;
    juce::Array<PianoGridNote*> actionNotes;
    juce::Array<juce::uint32> removalTimes;
    /** The clock the removals' times are read on. */
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };

    bool noteAction (int action, int value, PianoGridNote* note) override
    {
        calls.add ("noteAction " + num (action) + " " + num (value));
        actionNotes.add (note);
        return answer;
    }

    bool noteAdded (int row, float start, float length, float level, float stepValue, int state) override
    {
        calls.add ("noteAdded " + num (row) + " " + num (start) + " " + num (length) + " " + num (level) + " "
                   + num (stepValue) + " " + num (state));
        return answer;
    }

    bool noteRemoved (int row, float start, float length, int state) override
    {
        calls.add ("noteRemoved " + num (row) + " " + num (start) + " " + num (length) + " " + num (state));
        removalTimes.add (clock());
        return answer;
    }

    bool noteMoved (int oldRow, float oldStart, int newRow, float newStart, float length, float level, int state,
                    int stepValue) override
    {
        calls.add ("noteMoved " + num (oldRow) + " " + num (oldStart) + " " + num (newRow) + " " + num (newStart)
                   + " " + num (length) + " " + num (level) + " " + num (state) + " " + num (stepValue));
        return answer;
    }

    bool noteLengthChanged (int row, float start, float length, int state) override
    {
        calls.add ("noteLengthChanged " + num (row) + " " + num (start) + " " + num (length) + " " + num (state));
        return answer;
    }

    bool gridCleared() override               { calls.add ("gridCleared"); return answer; }
    bool canAddNote (PianoGridNote*) override { calls.add ("canAddNote"); return canAddAnswer; }

    juce::String log() const                  { return calls.joinIntoString (" | "); }
};

// A piano roll set up as the step-sequencer editors set theirs up.
struct SequencerRoll : public ::testing::Test
{
    SequencerRoll()
    {
        installColours();
        grid.setStepResolution (1);
        grid.setSnapDivisions (1);
        grid.setNumSteps (1);
        grid.setStepWidth (80);
        grid.setNumSteps (16);
        grid.setNoteLimit (512);
        grid.setDefaultNoteLength (0.9f);
        grid.setLengthEditable (false);
        grid.setHeaderVisible (false);
        grid.setIndicatorVisible (false);
        grid.setNumRows (128);
        grid.setFirstRow (0);
        grid.setRowHeight (18);
        grid.getPianoRow().setRowHeight (18.0f);
        grid.setListener (&listener);
        roll.resized();
    }

    // Shows a note that the device holds and returns it.
    PianoGridNote& note (int row, float start, int state = 3, int stepValue = 1)
    {
        EXPECT_TRUE (grid.addNote (row, start, stepValue, 0.9f, 1.0f, state));
        listener.calls.clear();
        return *grid.getNote (grid.getNumItems() - 1);
    }

    // The point of a cell of the grid.
    static juce::Point<int> cell (int row, int step, int dx = 10, int dy = 5)
    {
        return { 52 + step * 80 + dx, row * 18 + dy };
    }

    PianoRollComponent roll;
    PianoGrid& grid = roll.getGrid();
    RecordingListener listener;
};

} // namespace widgettest
