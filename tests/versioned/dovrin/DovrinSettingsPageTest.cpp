/*
 * Checks the Dovrin settings page against a table of its 34 value controls, from the names and
 * messages to the stored keys and the layout. dovrinRows builds that table, and the page tests
 * walk it in panel order or pick single controls from it. Two more tests place the page on a
 * device implementation and deliver monitor and note reports to it. Part of the page's sending
 * happens later on the message loop, so a test pumps before it judges what was sent or that
 * nothing was.
 */
#include "MonitorFamilyTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/dovrin/DovrinDeviceSettingsV010000.h"
#include "devices/versioned/core/DovrinDevice.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "emulation/EmulatedSevenBit.h"

using namespace Lumenstation;
using pagetest::hex;

namespace
{

// Decides how a control is checked: a knob is a rotary slider up to 127, an output a disabled bar
// up to 8 V, the CC number a bar from 1 to 127, and a list a combo box whose items count from 1.
enum class Kind { knob, output, ccNumber, list };

// What is expected of one control. The label's component is found by appending "Label" to the
// name, and the description is the text that accompanies the control's set message.
struct Row
{
    juce::String name, label;
    int command;
    juce::String key, description;
    Kind kind;
    juce::StringArray items; // lists: the item texts as shown, blanks kept
};

// Pads in decimal, so 1 becomes "01" and 28 stays "28".
juce::String twoDigits (int n) { return juce::String (n).paddedLeft ('0', 2); }

// The 34 controls with a value, in panel order.
std::vector<Row> dovrinRows()
{
    std::vector<Row> rows;
    const struct { const char* channel; int firstCommand; int firstKey; } channels[] = { { "A", 0x10, 1 }, { "B", 0x20, 11 }, { "C", 0x30, 21 } };
    for (const auto& c : channels)
        for (int k = 1; k <= 8; ++k)
        {
            const auto ch = juce::String ("CH") + c.channel;
            // The commands run 0x10 to 0x17, 0x20 to 0x27 and 0x30 to 0x37, while the keys run 1
            // to 8, 11 to 18 and 21 to 28 in decimal. Knob 3 of row B is therefore command 0x22
            // under the key dovrin-0013.
            rows.push_back ({ "seqSteps_" + ch + "_row_" + ch + "_" + juce::String (k), juce::String (k), c.firstCommand + k - 1,
                              "dovrin-00" + twoDigits (c.firstKey + k - 1), ch + "_row" + ch + "_" + juce::String (k), Kind::knob, {} });
        }

    // For the channel lists the item text equals the device value, as both start at 1.
    juce::StringArray channelNumbers;
    for (int i = 1; i <= 16; ++i)
        channelNumbers.add (juce::String (i));

    // The keyboard, command 0x44, has no row because it has no value. Four of the lists have keys
    // that begin with "orvane-"; these are the stored names, and a changed prefix would no longer
    // find the value in a saved project.
    const std::vector<Row> others = {
        { "keyBoard_panel_CHA_out_A_out", "A_out", 0x41, "dovrin-0041", "CHA_outA_out", Kind::output, {} },
        { "keyBoard_panel_CHB_out_B_out", "B_out", 0x42, "dovrin-0042", "CHB_outB_out", Kind::output, {} },
        { "keyBoard_panel_CHC_out_C_out", "C_out", 0x43, "dovrin-0043", "CHC_outC_out", Kind::output, {} },
        { "rowCSettings_rowc_settings_mode_RowCMode", "Mode", 0x45, "dovrin-0045", "rowc_settings_modeRowCMode", Kind::list,
          { "Velocity", " Control Change" } },
        { "rowCSettings_rowc_settings_cc_num_CCNum", "CCNum", 0x46, "dovrin-0046", "rowc_settings_cc_numCCNum", Kind::ccNumber, {} },
        { "midiSettings_midiSettings_ch_A_midi_channel", "Row A midi ch", 0x47, "orvane-0047", "midiSettingsch_A_midi_channel",
          Kind::list, channelNumbers },
        { "midiSettings_midiSettings_ch_C_midi_channel", "Row C midi ch", 0x48, "orvane-0048", "midiSettingsch_C_midi_channel",
          Kind::list, { "Ch A", " Ch B", " Both" } },
        { "midiSettings_midiSettings_ch_A_midi_channel_source", "Midi ch Source", 0x49, "orvane-0049",
          "midiSettingsch_A_midi_channel_source", Kind::list, { "DIP Switch", " User" } },
        { "otherSettings_otherSettings_TrigLevelMode", "Trig Level Mode", 0x50, "dovrin-0050", "otherSettingsTrigLevelMode",
          Kind::list, { "Low", " High" } },
        { "otherSettings_otherSettings_Scale", "Scale", 0x51, "orvane-0051", "otherSettingsScale", Kind::list,
          { "1/4", " 1/8", " 1/16" } },
    };
    // The order is part of the expectation: the defaults tree is later compared with the rows
    // position by position.
    rows.insert (rows.end(), others.begin(), others.end());
    return rows;
}

// Gives the complete message as hex text, framing bytes included. The value takes a single data
// byte, so it has to stay below 128.
juce::String setMessage (int command, int value)
{
    return hex ({ 0xF0, 0x00, 0x20, 0x32, 0x7F, 0x48, command, value, 0xF7 });
}

struct DovrinPage : LumenTest::PageFixture<DovrinDeviceSettingsV010000>
{
    // Reads one value the way a project would store it, from a tree filled anew with the page's
    // current values. A key that is not there yields a void var.
    juce::var stored (const juce::String& key)
    {
        juce::ValueTree tree ("root");
        page.getValueTree (tree, false);
        return tree[juce::Identifier (key)];
    }

    // Built anew for each test along with the fixture, so a test cannot hand a changed table to
    // the next.
    const std::vector<Row> rows = dovrinRows();
};

using StandaloneDovrin = LumenTest::StandaloneDevice<DovrinDevice, DovrinDeviceImpV010000, DovrinDeviceSettingsV010000>;

} // namespace

TEST_F (DovrinPage, EveryControlSendsItsSetMessageWithItsDescription)
{
    // Lists send nothing until the page has had its first defaults or load, so this call has to
    // come before the loop.
    page.setDefaults();
    ASSERT_TRUE (sender.sent.empty());

    // The value changes from slider to slider, from 30 to 38 to 46, so a control wired to its
    // neighbour's command would be noticed. The step at the end of the loop keeps it between 1 and
    // 120, inside the range of the sliders that use it.
    int value = 30;
    for (const auto& row : rows)
    {
        auto* label = dynamic_cast<juce::Label*> (page.getPanel().findChild (row.name + "Label"));
        ASSERT_NE (label, nullptr) << row.name;
        EXPECT_EQ (label->getText(), row.label);

        if (row.kind == Kind::list)
        {
            auto& box = combo (row.name);
            EXPECT_EQ (label->getAttachedComponent(), &box);
            ASSERT_EQ (box.getNumItems(), row.items.size()) << row.name;

            // Every item, last first, sends its device value (the value list counts 1, 2, 3 ...);
            // the value tree keeps the item's text as shown.
            for (int i = row.items.size() - 1; i >= 0; --i)
            {
                EXPECT_EQ (box.getItemText (i), row.items[i]);
                sender.sent.clear();
                // The list stands on item 0 after the defaults. Going from the last item down
                // makes each selection a real change; selecting the current item again would not
                // notify, and no message would go out.
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
                ASSERT_EQ (sender.sent.size(), 1u) << row.name << " item " << i;
                EXPECT_EQ (hex (sender.sent[0].bytes), setMessage (row.command, i + 1)) << row.name;
                EXPECT_EQ (sender.sent[0].description, row.description);
                EXPECT_EQ (page.getParameterValue (row.command), i + 1);
                EXPECT_EQ (stored (row.key).toString(), row.items[i]);
            }
            continue;
        }

        auto& s = slider (row.name);
        // Knobs and outputs get a fraction so that cutting can be told from rounding: 30.7 must be
        // sent as 30 and 7.999 as 7. The CC number gets a whole value.
        const double shown = row.kind == Kind::knob ? value + 0.7 : row.kind == Kind::output ? 7.999 : value;
        const int sent = row.kind == Kind::output ? 7 : value;

        // The outputs are disabled for the user, yet a value set by code still sends its message,
        // as the check further down shows.
        EXPECT_EQ (s.isEnabled(), row.kind != Kind::output) << row.name;
        // Only the knobs have their label attached to them; the labels of the bars merely exist.
        EXPECT_EQ (label->getAttachedComponent(), row.kind == Kind::knob ? &s : nullptr) << row.name;
        EXPECT_EQ (s.getSliderStyle(), row.kind == Kind::knob ? juce::Slider::Rotary : juce::Slider::LinearBar);
        EXPECT_EQ (s.getMaximum(), row.kind == Kind::output ? 8.0 : 127.0);
        EXPECT_EQ (s.getTextValueSuffix(), row.kind == Kind::output ? " V" : "");
        EXPECT_EQ (s.getTextBoxPosition(), row.kind == Kind::ccNumber ? juce::Slider::TextBoxAbove : juce::Slider::NoTextBox);

        sender.sent.clear();
        s.setValue (shown, juce::sendNotificationSync);
        ASSERT_EQ (sender.sent.size(), 1u) << row.name;
        EXPECT_EQ (hex (sender.sent[0].bytes), setMessage (row.command, sent)) << row.name;
        EXPECT_EQ (sender.sent[0].description, row.description);
        EXPECT_EQ (page.getParameterValue (row.command), sent);
        EXPECT_NEAR ((double) stored (row.key), shown, 1e-6) << row.key;   // stored untruncated
        value = (value + 7) % 120 + 1;
    }

    // The worked example: the third knob of row B at 63.7 sends 63.
    sender.sent.clear();
    slider ("seqSteps_CHB_row_CHB_3").setValue (63.7, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 7F 48 22 3F F7");
    EXPECT_EQ (sender.sent[0].description, "CHB_rowCHB_3");

    // The keyboard and numbers without a control have the value 0.
    for (auto number : { 0x44, 0x40, 0x52 })
        EXPECT_EQ (page.getParameterValue (number), 0) << number;
}

TEST_F (DovrinPage, ListChangesWaitForTheDeviceAndThePageSlidersDoNot)
{
    auto& mode = combo ("rowCSettings_rowc_settings_mode_RowCMode");
    // This changes the box before the page is ready. The defaults below put it back on item 0, so
    // selecting item 1 again is a real change.
    mode.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (sender.sent.empty()) << "not ready before the first defaults or load";

    page.setDefaults();
    device.setStatus (DeviceStatus::DEVICE_BUSY);
    mode.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (sender.sent.empty());
    EXPECT_EQ (mode.getSelectedItemIndex(), 1); // the box keeps what the user chose

    // A slider does not look at the device status: 10 goes out as 0A although the device is still
    // busy.
    slider ("rowCSettings_rowc_settings_cc_num_CCNum").setValue (10, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 7F 48 46 0A F7");

    device.setStatus (DeviceStatus::DEVICE_READY);
    mode.setSelectedItemIndex (0, juce::sendNotificationSync);
    // Two messages, not three: the choice made while the device was busy was dropped and is not
    // sent later.
    ASSERT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (hex (sender.sent[1].bytes), "F0 00 20 32 7F 48 45 01 F7");
}

TEST_F (DovrinPage, DeviceValuesShowWithoutSending)
{
    page.setDefaults();
    auto& rowC = combo ("midiSettings_midiSettings_ch_C_midi_channel");
    auto& rowA = combo ("midiSettings_midiSettings_ch_A_midi_channel");

    // The type of shown selects the control to look at: a string means a combo box, a number a
    // slider.
    struct Case { int command, value; juce::String control; juce::var shown; };
    // The order matters, since the rows that expect no change rely on the row before: value 4 for
    // 0x48 leaves " Ch B" from the value 2, and value 0 for 0x47 leaves "16".
    const Case cases[] = {
        { 0x48, 2, "midiSettings_midiSettings_ch_C_midi_channel", " Ch B" },
        { 0x48, 4, "midiSettings_midiSettings_ch_C_midi_channel", " Ch B" },   // not in the list: kept
        { 0x47, 16, "midiSettings_midiSettings_ch_A_midi_channel", "16" },
        { 0x47, 0, "midiSettings_midiSettings_ch_A_midi_channel", "16" },      // not in the list: kept
        { 0x45, 2, "rowCSettings_rowc_settings_mode_RowCMode", " Control Change" },
        { 0x51, 3, "otherSettings_otherSettings_Scale", " 1/16" },
        { 0x22, 63, "seqSteps_CHB_row_CHB_3", 63.0 },
        { 0x41, 100, "keyBoard_panel_CHA_out_A_out", 8.0 },                   // clamped to 8 V
        { 0x46, 0, "rowCSettings_rowc_settings_cc_num_CCNum", 1.0 },           // clamped to 1
        { 0x44, 60, "keyBoard_panel_CHA_out_A_out", 8.0 },                     // no control: nothing
    };
    for (const auto& c : cases)
    {
        // Notification is requested on purpose. The pump gives messages queued by the change time
        // to go out, so the empty list at the end covers late sending too.
        page.updateParameter (c.command, c.value, juce::sendNotification);
        pagetest::pump (5);
        if (c.shown.isString())
        {
            EXPECT_EQ (combo (c.control).getText(), c.shown.toString()) << c.command << " " << c.value;
        }
        else
        {
            EXPECT_EQ (slider (c.control).getValue(), (double) c.shown) << c.command << " " << c.value;
        }
    }
    // The item id is the device value itself, so the id has to be unchanged as well as the text.
    EXPECT_EQ (rowC.getSelectedId(), 2);
    EXPECT_EQ (rowA.getSelectedId(), 16);
    EXPECT_TRUE (sender.sent.empty());
}

TEST_F (DovrinPage, ListsStartAndResetOnTheirFirstItemWithoutSending)
{
    // A list default "1" is the device value 1, the first item of every list.
    for (const auto& row : rows)
        if (row.kind == Kind::list)
        {
            // Checked before the first setDefaults, so this is the state of a newly built page.
            EXPECT_EQ (combo (row.name).getSelectedItemIndex(), 0) << row.name;
            EXPECT_EQ (page.getParameterValue (row.command), 1) << row.name;
        }

    page.setDefaults();
    for (const auto& row : rows)
    {
        // The number of items is also the device value of the last item, for example 3 for the
        // scale, so every list leaves its first item.
        if (row.kind == Kind::list)
            page.updateParameter (row.command, row.items.size(), juce::dontSendNotification);
        else
            page.updateParameter (row.command, 5, juce::dontSendNotification);
    }
    // Confirms that the values really moved; otherwise the reset below would have nothing to undo.
    ASSERT_EQ (combo ("rowCSettings_rowc_settings_mode_RowCMode").getText(), " Control Change");

    page.setDefaults();
    EXPECT_TRUE (sender.sent.empty());
    for (const auto& row : rows)
    {
        if (row.kind == Kind::list)
        {
            EXPECT_EQ (combo (row.name).getSelectedItemIndex(), 0) << row.name;
        }
        else
        {
            // The CC number is the one slider whose default is not its lowest value: it returns to
            // 64, while its range starts at 1.
            EXPECT_EQ (slider (row.name).getValue(), row.kind == Kind::ccNumber ? 64.0 : 0.0) << row.name;
        }
    }

    // By catalogue index the keyboard (25) has no value; 30 is the CC number, 31 the Row A channel.
    struct Indexed { int index; bool wantDefault; juce::var value; };
    // The index counts from 1: knobs 1 to 24, keyboard 25, outputs 26 to 28, then the remaining
    // controls up to 35. So 36 lies past the end and yields an empty value, like the keyboard.
    const Indexed indexed[] = { { 25, false, {} }, { 25, true, {} }, { 26, true, 0 }, { 30, true, 64 }, { 30, false, 64.0 },
                                { 31, true, "1" }, { 31, false, "1" }, { 36, false, {} } };
    // The type is compared too, because a default is an int 64 while the current value of the same
    // slider is a double 64.0.
    for (const auto& c : indexed)
        EXPECT_TRUE (page.getWidgetValue (c.index, c.wantDefault).equalsWithSameType (c.value)) << c.index;

    // The defaults tree: ints for the sliders, the text "1" for the lists; no key for the keyboard.
    juce::ValueTree defaults ("root");
    page.getValueTree (defaults, true);
    ASSERT_EQ (defaults.getNumProperties(), (int) rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        const auto value = defaults[juce::Identifier (row.key)];
        // The properties must stand in the order of the rows, not merely exist.
        EXPECT_EQ (defaults.getPropertyName ((int) i).toString(), row.key);
        if (row.kind == Kind::list)
        {
            EXPECT_TRUE (value.isString() && value.toString() == "1") << row.key;
        }
        else
        {
            EXPECT_TRUE (value.isInt() && (int) value == (row.kind == Kind::ccNumber ? 64 : 0)) << row.key;
        }
    }
}

TEST_F (DovrinPage, StoredValuesLoadByTheirKeysAndWhatChangedIsSentAfterTheLoad)
{
    page.setDefaults();
    auto& rowC = combo ("midiSettings_midiSettings_ch_C_midi_channel");

    juce::ValueTree tree ("root");
    // Starts from the page's own values, so after the load only the three entries altered below
    // differ from what is shown.
    page.getValueTree (tree, false);
    tree.setProperty ("orvane-0048", " Both", nullptr);   // as stored, leading blank
    tree.setProperty ("dovrin-0021", 12.5, nullptr);
    tree.removeProperty ("dovrin-0046", nullptr);         // missing: the CC bar goes to its lowest, 1
    page.setFromValueTree (tree, juce::sendNotification);
    // Loading sends nothing by itself; the messages appear once the message loop has run.
    EXPECT_TRUE (sender.sent.empty());
    pagetest::pump();

    EXPECT_EQ (rowC.getText(), " Both");
    EXPECT_EQ (slider ("rowCSettings_rowc_settings_cc_num_CCNum").getValue(), 1.0);
    // Three changes give three messages in panel order, and the unchanged controls stay silent.
    // The stored 12.5 is sent as 12, and the missing CC number is sent as its new value 1.
    EXPECT_EQ (LumenTest::sentMessages (sender),
               (std::vector<juce::String> { setMessage (0x30, 12) + " CHC_rowCHC_1", setMessage (0x46, 1) + " rowc_settings_cc_numCCNum",
                                            setMessage (0x48, 3) + " midiSettingsch_C_midi_channel" }));

    // Trimmed texts match; the Row C channel under a "dovrin-" key is not the Row C channel.
    struct Case { const char* key; const char* text; int expectedId; };
    // The cases build on each other, starting from id 3: "Ch B" moves to 2, the foreign key leaves
    // 2, "Both " moves to 3 and the unknown text leaves 3.
    const Case cases[] = { { "orvane-0048", "Ch B", 2 }, { "dovrin-0048", "Ch A", 2 }, { "orvane-0048", "Both ", 3 },
                           { "orvane-0048", "Nowhere", 3 } };
    for (const auto& c : cases)
    {
        juce::ValueTree one ("root");
        one.setProperty (c.key, c.text, nullptr);
        page.setFromValueTree (one, juce::dontSendNotification);
        EXPECT_EQ (rowC.getSelectedId(), c.expectedId) << c.key << " " << c.text;
    }
}

TEST_F (DovrinPage, PanelLayoutFollowsTheWidth)
{
    auto& panel = page.getPanel();
    // This list counts from 0, so the keyboard behind the 24 knobs has index 24.
    auto* keyboard = panel.getControls()[24].keyboard;
    ASSERT_NE (keyboard, nullptr);
    EXPECT_EQ (keyboard->getName(), "");
    EXPECT_EQ (child<juce::Label> ("keyBoard_panel_keybed_kvLabel").getText(), "Keyboard");

    // Band heights: title, three step rows, title, keyboard, three bars, title, mode, CC number,
    // title, the MIDI lists, title, the other lists.
    struct Case { int width; int required; int barWidth; std::vector<int> bands; };
    // The required height is 20 plus, for each band, its height and 8 more. At 1000 that is 20 + 5
    // * 32 + 3 * 70 + 130 + 7 * 34 = 758. Narrower panels wrap the step rows: 132 is two lines of
    // knobs (62 + 70), and 272 is four (62 + 3 * 70). The bars take the width less 210, so 790 and
    // 390, but stay at 210 in the narrowest case.
    const Case cases[] = {
        { 1000, 758, 790, { 24, 62, 62, 62, 24, 122, 26, 26, 26, 24, 26, 26, 24, 26, 24, 26 } },
        { 600, 20 + 5 * 32 + 3 * 140 + 130 + 5 * 34 + 102 + 68, 390, { 24, 132, 132, 132, 24, 122, 26, 26, 26, 24, 26, 26, 24, 94, 24, 60 } },
        { 300, 20 + 5 * 32 + 3 * (62 + 70 + 70 + 70 + 8) + 130 + 5 * 34 + 102 + 68, 210,
          { 24, 272, 272, 272, 24, 122, 26, 26, 26, 24, 26, 26, 24, 94, 24, 60 } },
    };
    for (const auto& c : cases)
    {
        // The height of 400 is too small for all three cases; calculateSize has to derive the
        // required height from the width alone.
        panel.setSize (c.width, 400);
        EXPECT_EQ (panel.calculateSize(), c.required) << c.width;
        EXPECT_EQ (panel.getRequiredWidth(), c.width - 20);
        const auto& items = panel.getMainBox().items;
        ASSERT_EQ (items.size(), 16);
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ ((int) items[i].currentBounds.getHeight(), c.bands[(size_t) i]) << c.width << " band " << i;

        EXPECT_EQ (keyboard->getWidth(), c.barWidth) << c.width;
        EXPECT_EQ (keyboard->getHeight(), 120);
        for (auto* bar : { "keyBoard_panel_CHA_out_A_out", "keyBoard_panel_CHC_out_C_out", "rowCSettings_rowc_settings_cc_num_CCNum" })
            EXPECT_EQ (slider (bar).getWidth(), c.barWidth) << c.width << " " << bar;
    }

    // Shown in its viewport at a width whose last layout wraps the step rows although the width
    // measured first did not: the panel still reaches down to its last row.
    page.setSize (925, 400);
    EXPECT_EQ (panel.getHeight(), panel.getRequiredHeight());
    // The sum has 140 for each step row, so these wrap to two lines, while the lists still fit on
    // one line and count as 34.
    EXPECT_EQ (panel.getHeight(), 20 + 5 * 32 + 3 * 140 + 130 + 7 * 34);
    EXPECT_LT (combo ("otherSettings_otherSettings_Scale").getBottom(), panel.getHeight());

    // The bars' labels are placed by nothing; a step knob's label sits on its left.
    panel.setSize (1000, 758);
    EXPECT_TRUE (child ("keyBoard_panel_CHA_out_A_outLabel").getBounds().isEmpty());
    EXPECT_TRUE (child ("rowCSettings_rowc_settings_cc_num_CCNumLabel").getBounds().isEmpty());
    // The step knobs repeat every 90 pixels, of which the knob itself takes 60.
    EXPECT_EQ (slider ("seqSteps_CHA_row_CHA_2").getX() - slider ("seqSteps_CHA_row_CHA_1").getX(), 90);
    EXPECT_EQ (slider ("seqSteps_CHA_row_CHA_1").getWidth(), 60);
    EXPECT_EQ (combo ("otherSettings_otherSettings_Scale").getWidth(), 100);
}

TEST (DovrinOnItsImplementation, OutputMonitorReportShowsVoltsAndMarksThePlayingStep)
{
    StandaloneDovrin dovrin;
    auto& sender = dovrin.sender;
    auto& panel = dovrin.page->getDovrinPanel();
    // The marker positions used below hold only for this width, as the layout depends on it.
    panel.setSize (1000, 758);

    // Paints the panel and measures one pixel above a step knob. Steps count from 0 and lie 90
    // apart, so step 3 is sampled at x = 200 + 270 + 35 = 505.
    auto marker = [&panel] (int step)
    {
        const auto image = pagetest::paintOf (panel);
        return image.getPixelAt (200 + 90 * step + 35, 35).getBrightness();
    };

    // Kept as the reference for an unmarked step, which is compared with the neighbouring step
    // after the report.
    const float bandBrightness = marker (3);
    EXPECT_LT (bandBrightness, 0.5f) << "no marker before the first report";

    // The worked example: 08 FF FF | 02 80 00 | 00 00 00 | 03. A report answers no request: a
    // request that waits (here for setting 41, which shares the report's command) waits on.
    dovrin.device.setStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    // The implementation is made to wait for 0x41, so a report wrongly taken for the answer would
    // change the status checked two lines below.
    dynamic_cast<VersionedStandardImp&> (*dovrin.device.getImplementation()).getAwaitedAnswer().expect (0x41);
    dovrin.deliver (0x41, EmulatedSevenBit::pack ({ 0x08, 0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x00, 0x00, 0x03 }));
    EXPECT_EQ (dovrin.device.getStatus(), DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    // Each output takes three bytes, a range and a 16-bit reading. Range 08 at full reading shows
    // 1 V; range 02 at half reading shows 2.5 V. The tenth byte is the step.
    EXPECT_NEAR (panel.findControl (0x41)->slider->getValue(), 1.0, 1e-9);
    EXPECT_NEAR (panel.findControl (0x42)->slider->getValue(), 2.5, 1e-9);
    EXPECT_EQ (panel.findControl (0x43)->slider->getValue(), 0.0);
    EXPECT_EQ (panel.getCurrentStep(), 3);
    EXPECT_GT (marker (3), 0.8f);                // step 4 is marked
    EXPECT_NEAR (marker (2), bandBrightness, 0.01f);

    // The bars that changed send their whole volts back, as the device's monitor protocol has it.
    EXPECT_TRUE (sender.sent.empty());
    pagetest::pump();
    // The third output was 0 and stays 0, so it sends nothing.
    EXPECT_EQ (LumenTest::sentMessages (sender),
               (std::vector<juce::String> { "F0 00 20 32 7F 48 41 01 F7 CHA_outA_out", "F0 00 20 32 7F 48 42 02 F7 CHB_outB_out" }));
    // The device reports the whole volts it was sent, although the bar itself stands at 2.5.
    EXPECT_EQ (dovrin.device.getParameterValue (0, 0x42).toString(), "2");

    // Unpacked lengths: a longer payload is cut to what the report needs; a shorter one is not a
    // report, and a status block changes nothing.
    sender.sent.clear();
    std::vector<uint8_t> longReport { 0x04, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06 };
    // The report proper is ten bytes. The 30 added bytes of 0x55 must not disturb the values or
    // the step.
    longReport.resize (40, 0x55);
    dovrin.deliver (0x41, EmulatedSevenBit::pack (longReport));
    EXPECT_NEAR (panel.findControl (0x41)->slider->getValue(), 2.0, 1e-9);
    EXPECT_NEAR (panel.findControl (0x42)->slider->getValue(), 0.0, 1e-9);
    // Range 00 spans 8 V, so a reading of 256 out of 65535 is about 0.03 V. The tolerance is wider
    // here than for the other bars.
    EXPECT_NEAR (panel.findControl (0x43)->slider->getValue(), 8.0 * 256 / 65535.0, 1e-3);
    EXPECT_EQ (panel.getCurrentStep(), 6);

    // Nine bytes, so the step is missing. The whole report is dropped, outputs included: the first
    // bar stays at 2 V from the report before.
    dovrin.deliver (0x41, EmulatedSevenBit::pack ({ 0x08, 0x12, 0x34, 0x02, 0x80, 0x00, 0x00, 0x00, 0x00 }));
    dovrin.deliver (0x41, { 0x00, 0x00 });
    dovrin.deliver (0x70, EmulatedSevenBit::pack ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 }));
    EXPECT_NEAR (panel.findControl (0x41)->slider->getValue(), 2.0, 1e-9);
    EXPECT_EQ (panel.getCurrentStep(), 6);
}

// Delivers note messages straight to the implementation and watches the panel's keyboard state.
// The first byte is the status, 0x10 for a press and 0x00 for a release, and the second is the
// note number, so 10 3C presses key 60.
TEST (DovrinOnItsImplementation, NoteReportsPressAndReleaseKeys)
{
    StandaloneDovrin dovrin;
    auto& keys = dovrin.page->getPanel().getKeyboardState();

    dovrin.deliver (0x44, { 0x10, 0x3C });
    EXPECT_TRUE (keys.isNoteOn (1, 60));
    dovrin.deliver (0x44, { 0x10, 0x40 });
    EXPECT_TRUE (keys.isNoteOn (1, 64));
    dovrin.deliver (0x44, { 0x00, 0x3C });
    EXPECT_FALSE (keys.isNoteOn (1, 60));
    // The release names one key, and the other has to stay down.
    EXPECT_TRUE (keys.isNoteOn (1, 64));

    // A seven-byte 44 is a parameter reply without a control, and a status that is no note plays nothing.
    dovrin.deliver (0x44, { 0x3E });
    dovrin.deliver (0x44, { 0x30, 0x7B });
    // 62 is 0x3E, the value of the single-byte reply above, which must not be taken for a note.
    EXPECT_FALSE (keys.isNoteOn (1, 62));
    EXPECT_TRUE (keys.isNoteOn (1, 64));
    // Keys shown for the device must not be sent back to it.
    EXPECT_TRUE (dovrin.sender.sent.empty());
}
