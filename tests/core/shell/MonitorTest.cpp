/*
 * Checks the MIDI log table, the monitor around it with its hidden hex row, and the window that
 * holds them. Rows get running ids as they are added; the ids stay with their rows through a sort
 * and settle ties, and emptying the table starts them at 1 again. A typed hex command is parsed,
 * framed as SysEx and handed to whatever AppEnvironment the monitor's callback returns at that
 * moment. The last test follows such a command through the device manager to the log rows its
 * owner receives.
 */
#include "ShellTestSupport.h"
#include "diagnostics/MidiMonitorWindow.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
// Reads from top to bottom as the table currently orders its rows, so the result of a sort can be
// compared in one go.
juce::StringArray column (LogTableComponent& table, int columnId)
{
    juce::StringArray texts;
    for (int row = 0; row < table.getNumRows(); ++row)
        texts.add (table.getCellText (row, columnId));
    return texts;
}

/** Records what the monitor's send row sends. */
struct RecordingSender : AppEnvironment
{
    void sendToMidiOutputs (const juce::MidiMessage& m, const juce::String& description) override
    {
        sent.add (juce::String::toHexString (m.getRawData(), m.getRawDataSize()) + " | " + description);
    }
    juce::StringArray sent;
};
}

TEST (MidiMonitor, rowLimitEmptiesTheTableAndRestartsTheIds)
{
    MidiLogTableComponent table;
    for (int i = 0; i < 1001; ++i)
        table.addItem ("In", "d", "x");
    EXPECT_EQ (table.getNumRows(), 1001);
    EXPECT_EQ (table.getCellText (1000, 1), "1001");

    // The limit is tested before the new row goes in: the 1001st came when 1000 were held and
    // stayed, while this one finds 1001, empties the table and gets id 1.
    table.addItem ("Out", "note", "Volume");
    table.addItem ("Out", "note", "Volume");
    ASSERT_EQ (table.getNumRows(), 2);
    EXPECT_EQ (column (table, 1), juce::StringArray ({ "1", "2" }));
    EXPECT_EQ (column (table, 2), juce::StringArray ({ "Out", "Out" }));
    EXPECT_EQ (table.getCellText (0, 3), "note");
    EXPECT_EQ (table.getCellText (0, 4), "Volume");
    EXPECT_EQ (table.getCellText (5, 4), "");   // a row the table doesn't hold

    table.clear();
    EXPECT_EQ (table.getNumRows(), 0);
    EXPECT_EQ (table.getColumnAutoSizeWidth (3), 40);
    table.addItem ("--", "", "timeout - NO Answer - Continue ...");
    EXPECT_EQ (table.getCellText (0, 1), "1");
    EXPECT_GT (table.getColumnAutoSizeWidth (4), 40);
}

TEST (MidiMonitor, sortingIsNaturalWithIdAsTieBreakAndNewRowsGoLast)
{
    MidiLogTableComponent table;
    const char* rows[][2] { { "In", "b" }, { "Out", "a" }, { "In", "a" }, { "--", "c" } };
    for (auto& r : rows)
        table.addItem (r[0], r[1], "");
    for (int i = 0; i < 8; ++i)   // IDs 5 to 12: "9" and "10" tell natural from plain order
        table.addItem ("In", "same", "");

    table.sortOrderChanged (3, true);
    EXPECT_EQ (column (table, 1), juce::StringArray ({ "2", "3", "1", "4", "5", "6", "7", "8", "9", "10", "11", "12" }));

    table.sortOrderChanged (3, false);
    // Descending is the exact reverse, ties included: 3 now comes before 2.
    EXPECT_EQ (column (table, 1), juce::StringArray ({ "12", "11", "10", "9", "8", "7", "6", "5", "4", "1", "3", "2" }));

    table.sortOrderChanged (2, false);
    // Adding does not sort again, so this row lands at the end, after "--".
    table.addItem ("Aaa", "new", "");
    const auto directions = column (table, 2);
    EXPECT_EQ (directions[0], "Out");
    EXPECT_EQ (directions[directions.size() - 2], "--");
    EXPECT_EQ (directions[directions.size() - 1], "Aaa");

    table.sortOrderChanged (0, true);   // no sort column: nothing moves
    EXPECT_EQ (column (table, 2), directions);
}

TEST (MidiMonitor, hexBoxTextsAndWhatTheySend)
{
    struct Case { const char* text; const char* sent; };
    // Each token is cut to its low byte: "123" is 0x123 and sends 23, while "1ff" becomes ff and
    // is refused. Characters that aren't hex digits are dropped, so "0x" leaves a 0 and sends 00,
    // but "x xx" leaves nothing to send.
    const Case cases[] {
        { "00 20 32 7f", "f0 00 20 32 7f f7" },
        { "0x7F 0X10", "f0 7f 10 f7" },
        { "123", "f0 23 f7" },
        { "7f x", "f0 7f f7" },
        { "0x", "f0 00 f7" },
        { "   ", nullptr },
        { "x xx", nullptr },
        // Bytes from 80 up would break the SysEx frame: nothing is sent.
        { "01 f7 02", nullptr },
        { "1ff", nullptr },
    };

    RecordingSender sender;
    AppEnvironment* target = &sender;
    // The monitor asks this lambda for its target when it sends, and target is captured by
    // reference, so setting it to nullptr below affects the same monitor.
    MidiMonitor monitor ([&] { return target; });

    for (auto& c : cases)
    {
        sender.sent.clear();
        monitor.getHexBox().setText (c.text);
        monitor.sendDebugCommand();
        EXPECT_EQ (sender.sent, c.sent == nullptr ? juce::StringArray() : juce::StringArray (juce::String (c.sent) + " | DEBUG Command"))
            << c.text;
        EXPECT_EQ (monitor.getHexBox().getText(), c.text);
    }

    // No device manager: nothing to send through, and no crash.
    target = nullptr;
    monitor.getHexBox().setText ("01");
    monitor.sendDebugCommand();
}

TEST (MidiMonitor, sendRowStaysHiddenAndTheLayoutFollowsTheWindow)
{
    MidiMonitor monitor ({});
    monitor.setSize (600, 400);
    EXPECT_TRUE (monitor.getClearButton().isVisible());
    EXPECT_FALSE (monitor.getSendButton().isVisible());
    EXPECT_FALSE (monitor.getHexBox().isVisible());

    EXPECT_EQ (monitor.getClearButton().getBounds(), juce::Rectangle<int> (5, 5, 80, 30));
    // Hidden or not, the send row is placed: the button ends 5 before the right edge, and the hex
    // box ends 20 before the button.
    EXPECT_EQ (monitor.getSendButton().getBounds(), juce::Rectangle<int> (515, 5, 80, 30));
    EXPECT_EQ (monitor.getHexBox().getBounds(), juce::Rectangle<int> (155, 5, 340, 30));
    EXPECT_EQ (monitor.getTable()->getBounds(), juce::Rectangle<int> (0, 40, 600, 360));
    // A margin of 8 on each side: 600 - 16 and 360 - 16.
    EXPECT_EQ (monitor.getTable()->getTable().getBounds(), juce::Rectangle<int> (8, 8, 584, 344));

    monitor.addItem ("In", "x", "y");
    monitor.getClearButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (monitor.getTable()->getNumRows(), 0);
}

TEST (MidiMonitor, windowHidesOnCloseAndKeepsItsRows)
{
    MidiMonitorWindow window ("Midi Monitor", juce::Colours::grey, juce::DocumentWindow::allButtons, {});
    EXPECT_EQ (window.getWidth(), 600);
    window.setVisible (true);
    window.addItem ("In", "a", "b");
    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    // A closed window goes on collecting rows, so nothing is lost until it is shown again.
    window.addItem ("Out", "c", "d");
    EXPECT_EQ (window.getMonitor()->getTable()->getNumRows(), 2);
}

TEST_F (DeviceManagerFixture, monitorGetsAnOutRowPerDebugCommandSentToTheCurrentDevice)
{
    selectHalvo (DeviceStatus::DEVICE_READY);
    // Drops whatever selecting the device has logged, so that the count below covers the debug
    // command alone.
    owner.clear();

    MidiMonitor monitor ([this]() -> AppEnvironment* { return manager.get(); });
    monitor.getHexBox().setText ("00 20 32");
    monitor.sendDebugCommand();
    settle();

    const auto rows = owner.getRows();
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].direction, "Out");
    EXPECT_EQ (rows[0].description, "DEBUG Command");
}
