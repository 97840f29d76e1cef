/*
 * Checks the parameter model from the table up: lookups in a four-row table, then the state that
 * stores a value for each row, then the binder that ties JUCE controls to that state. Changes and
 * edits are announced separately, and the binder test relies on telling them apart: a moved
 * control must produce an edit, while a value that arrives through the state must only be shown.
 * Task polling is tested on its own with a stepper that counts down.
 */
#include <gtest/gtest.h>
#include "devices/core/params/ParameterBinder.h"
#include "devices/core/tasks/ManualTaskRunner.h"

using namespace Lumenstation;

namespace
{
    /** Three rows: a knob 0..127 (message 0x10), a list with the device values 5, 7, 9 (message
        0x11, default 7) and a value that travels in block 2 at offset 1 with a fine knob (tenths). */
    ParameterTable makeTable()
    {
        // Sets no range of its own; the tests below rely on the row defaults to hold values within
        // 0..127.
        ParameterRow knob;
        knob.key = "knob";
        knob.number = 0x10;

        ParameterRow list;
        list.key = "list";
        list.number = 0x11;
        list.items = { "five", "seven", "nine" };
        list.itemValues = { 5, 7, 9 };
        list.minimum = 5;
        list.maximum = 9;
        list.defaultValue = 7;

        // Carries no message number, so numbersInOrder leaves it out. The stored integer is ten
        // times the shown value: 1270 stands for 127.0.
        ParameterRow fine;
        fine.key = "fine";
        fine.block = 2;
        fine.offset = 1;
        fine.scale = 10;
        fine.maximum = 1270;

        // Comes last in the table but first in its block, so rowsOfBlock (2) has to sort by offset
        // and give 3 before 2.
        ParameterRow blockStart;
        blockStart.block = 2;
        blockStart.offset = 0;

        return ParameterTable ({ knob, list, fine, blockStart });
    }

    struct Recorder : ParameterState::Listener
    {
        void parameterChanged (int index, int value) override { changes.push_back ({ index, value }); }
        void parameterEdited (int index, int value) override  { edits.push_back ({ index, value }); }
        std::vector<std::pair<int, int>> changes, edits;
    };
}

TEST (ParameterTable, LookupsAndBlocks)
{
    const auto table = makeTable();
    EXPECT_EQ (table.indexOfNumber (0x11), 1);
    EXPECT_EQ (table.indexOfNumber (0x12), -1);
    EXPECT_EQ (table.indexOfKey ("fine"), 2);
    EXPECT_EQ (table.indexOfKey (""), -1);
    EXPECT_EQ (table.rowsOfBlock (2), (std::vector<int> { 3, 2 }));   // by offset
    EXPECT_TRUE (table.rowsOfBlock (-1).empty());
    EXPECT_EQ (table.numbersInOrder(), (std::vector<int> { 0x10, 0x11 }));
}

TEST (ParameterState, StoresChecksAndAnnouncesValues)
{
    const auto table = makeTable();
    ParameterState state (table);
    Recorder recorder;
    state.addListener (&recorder);
    state.addListener (&recorder);   // once only

    EXPECT_EQ (state.getValueOfNumber (0x11), 7);
    EXPECT_EQ (state.getValue (99), 0);

    struct Case { int index, value; bool changes; int stored; };
    const Case cases[] = {
        { 0, 40, true, 40 },
        { 0, 40, false, 40 },     // equal: nothing announced
        { 0, 300, true, 127 },    // moved into the range
        { 0, -4, true, 0 },
        { 1, 9, true, 9 },
        { 1, 8, false, 9 },       // no item has 8: refused
        { 7, 1, false, 0 },       // no such row
    };
    // The cases share one state and depend on their order: the second 40 announces nothing because
    // the first stored it, and the refused 8 leaves the 9 of the case before.
    for (const auto& c : cases)
    {
        EXPECT_EQ (state.setValue (c.index, c.value), c.changes) << c.index << " = " << c.value;
        EXPECT_EQ (state.getValue (c.index), c.stored) << c.index << " = " << c.value;
    }
    // Four of the cases change a value. A listener registered twice would have recorded eight.
    EXPECT_EQ (recorder.changes.size(), 4u);
    EXPECT_TRUE (recorder.edits.empty());

    // An edit is announced as an edit even when the value stays.
    recorder.changes.clear();
    // The cases left 0 in row 0, so this edit changes nothing and shows up in edits alone; the 12
    // after it appears in both lists.
    state.edit (0, 0);
    state.edit (0, 12);
    EXPECT_EQ (recorder.changes, (std::vector<std::pair<int, int>> { { 0, 12 } }));
    EXPECT_EQ (recorder.edits, (std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 12 } }));

    recorder.changes.clear();
    state.resetToDefaults();
    // The knob goes from 12 to 0 and the list from 9 to 7. The other two rows already hold their
    // defaults and stay silent.
    EXPECT_EQ (recorder.changes, (std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 7 } }));
}

TEST (ParameterState, ListenersRunLastFirstAndMayLeaveDuringACall)
{
    const auto table = makeTable();
    ParameterState state (table);
    std::vector<int> calls;

    struct Leaving : ParameterState::Listener
    {
        Leaving (ParameterState& s, std::vector<int>& c, int n) : state (s), calls (c), id (n) {}
        void parameterChanged (int, int) override
        {
            calls.push_back (id);
            if (other != nullptr)
                state.removeListener (other);
            state.removeListener (this);
        }
        ParameterState& state;
        std::vector<int>& calls;
        int id;
        Leaving* other = nullptr;
    };

    Leaving first (state, calls, 1), second (state, calls, 2), third (state, calls, 3);
    third.other = &first;
    for (auto* l : { &first, &second, &third })
        state.addListener (l);

    state.setValue (0, 5);
    // The third runs first and removes the first, which is therefore skipped although it was
    // registered when the call began; the second still gets its turn.
    EXPECT_EQ (calls, (std::vector<int> { 3, 2 }));
    state.setValue (0, 6);
    EXPECT_EQ (calls.size(), 2u);
}

TEST (ParameterBinder, ControlsEditTheStateAndShowWhatElseChangesItWithoutSendingBack)
{
    const auto table = makeTable();
    ParameterState state (table);
    Recorder recorder;
    state.addListener (&recorder);

    juce::Slider knob, fine;
    knob.setRange (0.0, 127.0, 1.0);
    fine.setRange (0.0, 127.0, 0.1);
    juce::ComboBox list;
    list.addItemList ({ "five", "seven", "nine" }, 1);

    ParameterState other (table);   // outlives the binder that follows it at the end
    ParameterBinder binder (state);
    binder.bind (knob, 0);
    binder.bind (list, 1);
    // Row 2 holds tenths, so it needs its own pair of functions: the reader turns 5.7 into 57,
    // rounding because the product need not be exact in floating point, and the writer turns 120
    // into 12.0. The writer sends no notification, otherwise showing a value would come back as an
    // edit.
    binder.bind (fine, 2, { [&fine] { return juce::roundToInt (fine.getValue() * 10.0); },
                            [&fine] (int value) { fine.setValue (value / 10.0, juce::dontSendNotification); } });
    EXPECT_EQ (list.getText(), "seven");   // shows the state when bound

    // control -> state -> edited
    knob.setValue (64.0, juce::sendNotificationSync);
    // The position in the box is mapped through itemValues: index 2 is stored as 9. The
    // synchronous notification makes the callbacks finish before the next line.
    list.setSelectedItemIndex (2, juce::sendNotificationSync);
    fine.setValue (5.7, juce::sendNotificationSync);
    EXPECT_EQ (recorder.edits, (std::vector<std::pair<int, int>> { { 0, 64 }, { 1, 9 }, { 2, 57 } }));
    EXPECT_EQ (state.getValue (1), 9);

    // device -> state -> control, with no edit
    recorder.edits.clear();
    state.setValue (0, 3);
    state.setValue (1, 5);
    state.setValue (2, 120);
    EXPECT_EQ (knob.getValue(), 3.0);
    EXPECT_EQ (list.getText(), "five");
    EXPECT_EQ (fine.getValue(), 12.0);
    EXPECT_TRUE (recorder.edits.empty());

    // A handler may store without sending.
    binder.onControlChange = [&state] (int index, int value, juce::Component&) { state.setValue (index, value); };
    // With a handler set, the control's value goes to the handler instead of becoming an edit, so
    // 99 is stored and edits stays empty.
    knob.setValue (99.0, juce::sendNotificationSync);
    EXPECT_EQ (state.getValue (0), 99);
    EXPECT_TRUE (recorder.edits.empty());

    // Another state: its values are shown.
    binder.setState (other);
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (list.getText(), "seven");
}

TEST (ManualTaskRunner, PollsByHandUntilTheStepperEndsOrIsCancelled)
{
    struct Counting : TaskStepper
    {
        // Lasts for n polls, the last of which returns false: with 2, left goes to 1 and then to
        // 0.
        explicit Counting (int n) : left (n) {}
        bool poll() override { return --left > 0; }
        void cancelled() override { wasCancelled = true; }
        double getProgress() const override { return 0.0; }
        juce::String getStatusText() const override { return {}; }
        int getPollInterval() const override { return 100; }
        int left;
        bool wasCancelled = false;
    };

    ManualTaskRunner runner;
    auto shortTask = runner.start ("short", true, std::make_unique<Counting> (2));
    auto longTask = runner.start ("long", true, std::make_unique<Counting> (100));
    EXPECT_EQ (runner.getTitles(), juce::StringArray ({ "short", "long" }));

    EXPECT_TRUE (runner.pollAll());
    // The short task ends in this round, yet the result is true because the long one, with 98
    // left, is still running.
    EXPECT_TRUE (runner.pollAll());
    EXPECT_FALSE (shortTask->isRunning());
    EXPECT_TRUE (longTask->isRunning());

    runner.cancelAll();
    EXPECT_FALSE (longTask->isRunning());
    EXPECT_TRUE (dynamic_cast<Counting&> (longTask->getStepper()).wasCancelled);
    EXPECT_FALSE (runner.pollAll());
}
