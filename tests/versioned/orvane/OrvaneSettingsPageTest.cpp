/*
 * Checks the settings page slider by slider against one expected table, then its panel layout, and
 * finally reports arriving through the implementation. The page tests call the page directly and
 * read the fixture's recording sender; the last test delivers whole replies to a standalone device
 * instead. A slider set with a synchronous notification sends at once, whereas reported and loaded
 * values are sent only when the message loop is pumped, so the tests look at the sender both
 * before and after pumping.
 */
#include "../dovrin/MonitorFamilyTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/orvane/OrvaneDeviceSettingsV010000.h"
#include "devices/versioned/core/OrvaneDevice.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"
#include "emulation/EmulatedSevenBit.h"

using namespace Lumenstation;
using pagetest::hex;

namespace
{

// What one slider is expected to look like, send and store. `step` picks between the two kinds: a
// vertical slider from 0 to 127, or a bar from 0 to 10 with the suffix " V".
struct Row
{
    juce::String name, label;
    int command;
    // `key` names the property in the stored tree, `description` is the text that goes with the
    // sent message.
    juce::String key, description;
    bool step;
};

// The 20 sliders in catalogue order.
std::vector<Row> orvaneRows()
{
    std::vector<Row> rows;
    // Step 5, for example, gets command 0x0F + 5 = 0x14 and key "orvane-0005": the key counts in
    // decimal and does not follow the command.
    for (int n = 1; n <= 16; ++n)
        rows.push_back ({ "seqSteps_steps_row_ST_" + juce::String (n), juce::String (n), 0x0F + n,
                          "orvane-00" + juce::String (n).paddedLeft ('0', 2), "steps_rowST_" + juce::String (n), true });

    const std::vector<Row> outputs = {
        { "keyBoard_panel_vout_qa_QA_out", "QA_out", 0x21, "orvane-0021", "vout_qaQA_out", false },
        { "keyBoard_panel_vout_uqa_UQA_out", "UQA_out", 0x22, "orvane-0022", "vout_uqaUQA_out", false },
        { "keyBoard_panel_vout_qb_QB_out", "QB_out", 0x23, "orvane-0023", "vout_qbQB_out", false },
        { "keyBoard_panel_vout_uqb_UQB_out", "UQB_out", 0x24, "orvane-0024", "vout_uqbUQB_out", false },
    };
    rows.insert (rows.end(), outputs.begin(), outputs.end());
    return rows;
}

// The expected bytes of one write, as hex text. The value fills a single SysEx data byte, so it
// must stay within 0 to 127.
juce::String setMessage (int command, int value)
{
    return hex ({ 0xF0, 0x00, 0x20, 0x32, 0x7F, 0x47, command, value, 0xF7 });
}

using LumenTest::sentMessages;

// The rows are in the order in which the page stores its properties; the test of the defaults
// compares the two by position.
struct OrvanePage : LumenTest::PageFixture<OrvaneDeviceSettingsV010000>
{
    const std::vector<Row> rows = orvaneRows();
};

using StandaloneOrvane = LumenTest::StandaloneDevice<OrvaneDevice, OrvaneDeviceImpV010000, OrvaneDeviceSettingsV010000>;

} // namespace

TEST_F (OrvanePage, EverySliderSendsItsSetMessageWithItsDescription)
{
    page.setDefaults();
    ASSERT_TRUE (sender.sent.empty());

    // Steps get 100, 103 and so on up to 118, then go on from 1, so no two steps share a value and
    // adding 0.7 stays below the maximum of 127.
    int value = 100;
    for (const auto& row : rows)
    {
        auto& s = slider (row.name);
        auto& label = child<juce::Label> (row.name + "Label");
        EXPECT_EQ (label.getText(), row.label);
        EXPECT_EQ (label.getAttachedComponent(), row.step ? &s : nullptr) << row.name;
        // A disabled slider takes no mouse input, but setValue still changes it and notifies its
        // listeners, which the rest of the loop relies on.
        EXPECT_FALSE (s.isEnabled()) << row.name;
        EXPECT_EQ (s.getSliderStyle(), row.step ? juce::Slider::LinearVertical : juce::Slider::LinearBar);
        EXPECT_EQ (s.getMaximum(), row.step ? 127.0 : 10.0);
        EXPECT_EQ (s.getTextValueSuffix(), row.step ? "" : " V");

        // Values are cut to whole numbers towards the device and stored as they are.
        const double shown = row.step ? value + 0.7 : 4.999;
        // 4.999 tells cutting from rounding: the device gets 4, not 5. Likewise a step at 103.7
        // sends 103.
        const int sent = row.step ? value : 4;
        sender.sent.clear();
        s.setValue (shown, juce::sendNotificationSync);
        ASSERT_EQ (sender.sent.size(), 1u) << row.name;
        EXPECT_EQ (hex (sender.sent[0].bytes), setMessage (row.command, sent)) << row.name;
        EXPECT_EQ (sender.sent[0].description, row.description);
        EXPECT_EQ (page.getParameterValue (row.command), sent);

        // The tree keeps the fraction that getParameterValue drops: an output at 4.999 reads as 4
        // there but is stored as 4.999.
        juce::ValueTree tree ("root");
        page.getValueTree (tree, false);
        EXPECT_NEAR ((double) tree[juce::Identifier (row.key)], shown, 1e-6) << row.key;
        value = (value + 3) % 120;
    }

    // Numbers just outside the two command ranges 0x10 to 0x1F and 0x21 to 0x24 belong to no
    // slider and read as 0.
    for (auto number : { 0x20, 0x25, 0x0F })
        EXPECT_EQ (page.getParameterValue (number), 0) << number;
}

TEST_F (OrvanePage, ReportedValuesAreShownAndEchoedBackOnceTheyChangeASlider)
{
    page.setDefaults();

    // 0x14 is step 5. The slider moves at once, but its message waits for the message loop, so
    // nothing has been sent until the pump; 64 then goes out as 0x40.
    page.updateParameter (0x14, 64, juce::sendNotification);
    EXPECT_EQ (slider ("seqSteps_steps_row_ST_5").getValue(), 64.0);
    EXPECT_TRUE (sender.sent.empty());
    pagetest::pump();
    EXPECT_EQ (sentMessages (sender), (std::vector<juce::String> { "F0 00 20 32 7F 47 14 40 F7 steps_rowST_5" }));

    // The same value again, and commands without a slider, change and send nothing.
    sender.sent.clear();
    page.updateParameter (0x14, 64, juce::sendNotification);
    page.updateParameter (0x20, 60, juce::sendNotification);
    page.updateParameter (0x25, 60, juce::sendNotification);
    pagetest::pump();
    EXPECT_TRUE (sender.sent.empty());

    // The sync's read of step 16 answered with 100.
    page.updateParameter (0x1F, 100, juce::sendNotification);
    EXPECT_EQ (slider ("seqSteps_steps_row_ST_16").getValue(), 100.0);
}

TEST_F (OrvanePage, DefaultsAndStoredValues)
{
    page.setDefaults();
    for (const auto& row : rows)
        page.updateParameter (row.command, 9, juce::dontSendNotification);

    // Restoring the defaults only changes what the page shows.
    page.setDefaults();
    // Checked without pumping, so this covers immediate sending only. A delayed message would turn
    // up in the exact list compared after the pump at the end of this test.
    EXPECT_TRUE (sender.sent.empty());
    for (const auto& row : rows)
        EXPECT_EQ (slider (row.name).getValue(), 0.0) << row.name;

    juce::ValueTree defaults ("root");
    page.getValueTree (defaults, true);
    ASSERT_EQ (defaults.getNumProperties(), 20);
    // The position counts as well as the value: property i has to carry the key of row i, and the
    // defaults are stored as integers.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ (defaults.getPropertyName (i).toString(), rows[(size_t) i].key);
        EXPECT_TRUE (defaults[rows[(size_t) i].key].isInt());
        EXPECT_EQ ((int) defaults[rows[(size_t) i].key], 0);
    }

    // By catalogue index: 17 is quantized output A; the keyboard and indices outside have no value.
    page.setValueByIndex (17, 2.5, juce::dontSendNotification);
    // Catalogue indices start at 1, so rows[16] is index 17, the outputs end at 20 and the
    // keyboard is 21. Setting 21 or 0 has to be harmless.
    page.setValueByIndex (21, 9, juce::dontSendNotification);
    page.setValueByIndex (0, 9, juce::dontSendNotification);
    EXPECT_EQ (slider ("keyBoard_panel_vout_qa_QA_out").getValue(), 2.5);
    EXPECT_EQ ((double) page.getWidgetValue (17, false), 2.5);
    EXPECT_TRUE (page.getWidgetValue (21, false).isVoid());
    EXPECT_TRUE (page.getWidgetValue (21, true).isVoid());

    // A tree without "orvane-0022" sets sequencer output A to 0, and that is sent after the load.
    page.updateParameter (0x22, 6, juce::dontSendNotification);
    // Taken after the changes above, so the tree holds 2.5 for 0x21 and loading it leaves that
    // slider alone. Only step 3, going from 0 to 100 (0x64), and 0x22, going from 6 to 0, differ
    // and are sent.
    juce::ValueTree tree ("root");
    page.getValueTree (tree, false);
    tree.removeProperty ("orvane-0022", nullptr);
    tree.setProperty ("orvane-0003", 100.0, nullptr);
    page.setFromValueTree (tree, juce::sendNotification);
    EXPECT_TRUE (sender.sent.empty());
    pagetest::pump();
    EXPECT_EQ (sentMessages (sender), (std::vector<juce::String> { "F0 00 20 32 7F 47 12 64 F7 steps_rowST_3",
                                                                    "F0 00 20 32 7F 47 22 00 F7 vout_uqaUQA_out" }));
}

TEST_F (OrvanePage, PanelLayoutFollowsTheWidth)
{
    auto& panel = page.getPanel();
    // The controls are counted from 0 here, so the keyboard, catalogue index 21, is at 20.
    auto* keyboard = panel.getControls()[20].keyboard;
    ASSERT_NE (keyboard, nullptr);
    EXPECT_EQ (keyboard->getName(), "");
    EXPECT_EQ (child<juce::Label> ("keyBoard_panel_keybed_KBDLabel").getText(), "Keyboard");

    // Bands: title, steps, title, four outputs, keyboard.
    struct Case { int width; int required; int steps; int barWidth; };
    // From 1000 to 999 the steps band grows from 182 to 372, and the required height by the same
    // 190. The bars are always 210 narrower than the panel: 1000 gives 790, 600 gives 390.
    const Case cases[] = { { 1000, 540, 182, 790 }, { 999, 730, 372, 789 }, { 600, 730, 372, 390 } };
    for (const auto& c : cases)
    {
        // A height of 400 is less than any case requires, yet the bands have to keep their full
        // heights instead of being squeezed.
        panel.setSize (c.width, 400);
        EXPECT_EQ (panel.calculateSize(), c.required) << c.width;
        const auto& items = panel.getMainBox().items;
        ASSERT_EQ (items.size(), 8);
        const std::vector<int> bands { 24, c.steps, 24, 26, 26, 26, 26, 122 };
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ ((int) items[i].currentBounds.getHeight(), bands[(size_t) i]) << c.width << " band " << i;
        EXPECT_EQ (keyboard->getWidth(), c.barWidth);
        EXPECT_EQ (slider ("keyBoard_panel_vout_uqb_UQB_out").getWidth(), c.barWidth);
    }

    // 1000 wide: the sixteen steps stand in one line, 50 apart; the outputs' labels are not placed.
    panel.setSize (1000, 540);
    EXPECT_EQ (slider ("seqSteps_steps_row_ST_16").getY(), slider ("seqSteps_steps_row_ST_1").getY());
    EXPECT_EQ (slider ("seqSteps_steps_row_ST_2").getX() - slider ("seqSteps_steps_row_ST_1").getX(), 50);
    EXPECT_EQ (slider ("seqSteps_steps_row_ST_1").getHeight(), 180);
    EXPECT_TRUE (child ("keyBoard_panel_vout_qa_QA_outLabel").getBounds().isEmpty());
    EXPECT_TRUE (child ("keyBoard_panel_keybed_KBDLabel").getBounds().isEmpty());
}

TEST (OrvaneOnItsImplementation, OutputAndNoteReports)
{
    StandaloneOrvane orvane;
    auto& panel = orvane.page->getPanel();
    // Looks a slider up by command and reads it without a null check, so it is only for commands
    // that have a slider.
    auto volts = [&panel] (int command) { return panel.findControl (command)->slider->getValue(); };

    // The example: FF FF | 80 00 | 00 00 | FF.
    orvane.deliver (0x21, EmulatedSevenBit::pack ({ 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0xFF }));
    EXPECT_NEAR (volts (0x21), 10.0, 1e-9);
    EXPECT_NEAR (volts (0x23), 5.0, 1e-9);
    EXPECT_EQ (volts (0x22), 0.0);
    EXPECT_NEAR (volts (0x24), 10.0, 1e-9);
    pagetest::pump();
    // 0x22 was already at 0, so the report did not change it and only three messages go out. Whole
    // volts are sent: 10 as 0A, 5 as 05.
    EXPECT_EQ (sentMessages (orvane.sender), (std::vector<juce::String> { "F0 00 20 32 7F 47 21 0A F7 vout_qaQA_out",
                                                                    "F0 00 20 32 7F 47 23 05 F7 vout_qbQB_out",
                                                                    "F0 00 20 32 7F 47 24 0A F7 vout_uqbUQB_out" }));

    // A report that unpacks short is ignored; a long one is cut to the seven bytes it needs.
    orvane.deliver (0x21, EmulatedSevenBit::pack ({ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }));
    // Six zero bytes would have put the output at 0 had they been used; it still shows the 10 of
    // the previous report.
    EXPECT_NEAR (volts (0x21), 10.0, 1e-9);
    // 0x3333 is a fifth of 0xFFFF, giving 2 of 10 volts, and 0xCCCC four fifths, giving 8. The
    // single byte 0x66 is two fifths of 0xFF, giving 4. The 0xEE filler must not reach any slider.
    std::vector<uint8_t> longReport { 0x33, 0x33, 0x00, 0x00, 0xCC, 0xCC, 0x66 };
    longReport.resize (60, 0xEE);
    orvane.deliver (0x21, EmulatedSevenBit::pack (longReport));
    EXPECT_NEAR (volts (0x21), 2.0, 1e-9);
    EXPECT_NEAR (volts (0x22), 8.0, 1e-9);
    EXPECT_NEAR (volts (0x23), 0.0, 1e-9);
    EXPECT_NEAR (volts (0x24), 4.0, 1e-9);

    // Notes: 20 10 40 presses note 64; 20 00 40 releases it.
    orvane.deliver (0x20, { 0x10, 0x40 });
    EXPECT_TRUE (panel.getKeyboardState().isNoteOn (1, 64));
    orvane.deliver (0x20, { 0x00, 0x40 });
    EXPECT_FALSE (panel.getKeyboardState().isNoteOn (1, 64));
}
