/*
 * Tests the settings page framework on a made-up catalogue of two knobs and three lists, with a
 * recording sender in place of the MIDI outputs. A control change travels from the widget through
 * the page's value conversion and the control's message builder to the sender, where the bytes are
 * compared; values from the device or a value tree travel the other way and must not come back out
 * as messages. The page rules sit in a static that is read while a page is being built, so a test
 * sets them first and constructs the page afterwards.
 */
#include "PageTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/pages/SettingsPage.h"
#include "devices/versioned/pages/SettingsCallbacks.h"
#include "devices/versioned/pages/SettingsValueConversion.h"
#include <list>

using namespace Lumenstation;
using pagetest::hex;

namespace
{

// createSysExMessage adds the F0 and F7 itself, so command 0x22 with value 4 becomes F0 7D 22 04
// F7. With omitValue the length passed is 2 and the value byte is left off.
juce::MidiMessage sampleSet (int command, int value, bool omitValue)
{
    const juce::uint8 body[] = { 0x7D, (juce::uint8) command, (juce::uint8) value };
    return juce::MidiMessage::createSysExMessage (body, omitValue ? 2 : 3);
}
// The command is a template argument, so a catalogue entry can name a ready function that takes
// just the value and the omit flag.
template <int command> juce::MidiMessage sampleBuilder (int value, bool omit) { return sampleSet (command, value, omit); }

ControlLook comboLook()
{
    ControlLook look;
    look.type = ControlLook::Type::combo;
    look.itemWidth = 100.0f;
    look.itemHeight = 24.0f;
    look.labelRoom = 60.0f;
    return look;
}
// The catalogue entries store the addresses of these two looks, so both have to live at namespace
// scope and outlast the panels.
const ControlLook knob {};
const ControlLook list = comboLook();

// One section with a row of two knobs and a row of three lists.
PanelCatalogue sampleCatalogue (PageRules rules)
{
    // The three lists cover different conversions: Mode maps its texts to 1, 2, 3 and gives its
    // default as a device value, Switch maps to 0 and 1 and gives its default as a text without
    // the item's leading blank, and Channel has no value list and relies on the numeric offset.
    return PanelCatalogue {
        { { "main", "Main settings", {
              { "knobs", "Knobs", {
                  { "K_1", "1", 0x10, "sample-0010", "slider", &knob, sampleBuilder<0x10> },
                  { "K_2", "2", 0x11, "sample-0011", "slider", &knob, sampleBuilder<0x11>, 64.0 } } },
              { "lists", "Lists", {
                  { "Mode", "Mode", 0x20, "sample-0020", "combo_stringlist", &list, sampleBuilder<0x20>, 0.0,
                    "Ch A, Ch B, Both", "1,2,3", "1" },
                  { "Switch", "Switch", 0x21, "sample-0021", "combo_stringlist", &list, sampleBuilder<0x21>, 0.0,
                    "OFF, ON", "0,1", "ON" },
                  { "Channel", "Channel", 0x22, "sample-0022", "combo_numlist", &list, sampleBuilder<0x22>, 0.0,
                    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", "", "1" } } } } } },
        rules
    };
}

struct SamplePanel : SettingsPanel
{
    explicit SamplePanel (SettingsPage* page) : SettingsPanel (catalogue(), page) {}
    // Read when a panel is constructed. Changing it later affects pages built from then on and
    // leaves existing ones as they are.
    static PageRules rules;
    static const PanelCatalogue& catalogue()
    {
        // A list, because push_back leaves references to earlier elements valid; a vector would
        // move its elements as it grows and break the panels still using them.
        static std::list<PanelCatalogue> made; // each panel keeps the catalogue it was built from
        made.push_back (sampleCatalogue (rules));
        return made.back();
    }
};
PageRules SamplePanel::rules;

struct SamplePage : GeneratedSettingsPage<SamplePanel, SettingsCallbacks>
{
    using GeneratedSettingsPage::GeneratedSettingsPage;
    // The number must be the command of a slider entry, 0x10 or 0x11, since the result is
    // dereferenced unchecked.
    juce::Slider& slider (int number) { return *getPanel().findControl (number)->slider; }
    juce::ComboBox& combo (int number) { return *getPanel().findControl (number)->combo; }
};

struct SettingsFramework : ::testing::Test
{
    // The rules are static and outlive a test, so they go back to their defaults here; otherwise
    // an altered rule such as trimmedComboMatch would leak into the next test.
    SettingsFramework() { SamplePanel::rules = {}; }
    pagetest::RecordingSender sender;
    Device device;
};

} // namespace

TEST (SettingsValueConversion, ConvertsByKindBothWays)
{
    // firstGeneration stays at the default rules, under which a numbered list shows the device
    // value plus one and a slider value is cut to 8 bits.
    PageRules firstGeneration, sequencerPages, wide;
    sequencerPages.numlistOffset = 0;
    wide.valueBits = 16;

    struct ToWidget { juce::var value; const char* kind; const char* texts; const char* values; PageRules rules; juce::var expected; };
    // A string list looks up the position of the value in the value list and takes the text at
    // that position: 2 is second in "1,2", which gives "Control Change" without its blank. A value
    // that is not listed gives an empty text.
    const ToWidget toWidget[] = {
        { 0, "combo_numlist", "", "", firstGeneration, 1 },
        { 5, "combo_numlist", "", "", sequencerPages, 5 },
        { 1, "combo_stringlist", "Off,On", "0,1", firstGeneration, "On" },
        { 7, "combo_stringlist", "Off,On", "0,1", firstGeneration, "" },
        { 2, "combo_stringlist", "Velocity, Control Change", "1,2", firstGeneration, "Control Change" },
        { 99, "slider", "", "", firstGeneration, 99 },
        { 42, "label", "", "", firstGeneration, 42 },
        { 42, "knob", "", "", firstGeneration, 42 },
    };
    for (const auto& c : toWidget)
        EXPECT_EQ (SettingsValueConversion::deviceToWidget (c.value, c.kind, c.texts, c.values, c.rules), c.expected)
            << c.kind << " " << c.value.toString();

    struct ToDevice { juce::var value; const char* kind; const char* texts; const char* values; PageRules rules; int expected; };
    // The way back compares texts exactly, blank included: " Control Change" finds 2, while the
    // trimmed form finds nothing and falls back to 0. Sliders truncate, so 63.9 becomes 63, and
    // 300 is masked to 44 unless the rules allow 16 bits.
    const ToDevice toDevice[] = {
        { "5", "combo_numlist", "", "", firstGeneration, 4 },
        { "5", "combo_numlist", "", "", sequencerPages, 5 },
        { "On", "combo_stringlist", "Off,On", "0,1", firstGeneration, 1 },
        { "Maybe", "combo_stringlist", "Off,On", "0,1", firstGeneration, 0 },
        { " Control Change", "combo_stringlist", "Velocity, Control Change", "1,2", firstGeneration, 2 },
        { "Control Change", "combo_stringlist", "Velocity, Control Change", "1,2", firstGeneration, 0 },
        { 63.9, "slider", "", "", firstGeneration, 63 },
        { 300, "slider", "", "", firstGeneration, 300 & 0xff },
        { 300, "slider", "", "", wide, 300 },
        { 42, "label", "", "", firstGeneration, 0 },
    };
    for (const auto& c : toDevice)
        EXPECT_EQ (SettingsValueConversion::widgetToDevice (c.value, c.kind, c.texts, c.values, c.rules), c.expected)
            << c.kind << " " << c.value.toString();
}

TEST (SettingsValueConversion, ComboFillerKeepsBlanksAndMatchesTrimmedText)
{
    juce::ComboBox combo;
    SettingsPanel::setComboItems (combo, "OFF, ON", "ON");
    EXPECT_EQ (combo.getSelectedId(), 2);
    EXPECT_EQ (combo.getText(), " ON");

    // The filler compares item texts only. "1" is no item text here, so nothing is selected, which
    // JUCE reports as id 0.
    juce::ComboBox unmatched;
    SettingsPanel::setComboItems (unmatched, "Low, High", "1");
    EXPECT_EQ (unmatched.getNumItems(), 2);
    EXPECT_EQ (unmatched.getSelectedId(), 0);
}

TEST_F (SettingsFramework, PageHoldsItsPanelInAViewportAndNamesTheControls)
{
    SamplePage page (&sender, &device);
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
    ASSERT_EQ (page.getNumChildComponents(), 1);
    auto* viewport = dynamic_cast<juce::Viewport*> (page.getChildComponent (0));
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getViewedComponent(), &page.getPanel());
    EXPECT_EQ (viewport->getBounds(), page.getLocalBounds());

    auto& panel = page.getPanel();
    // Control names join section, row and control with underscores, and a control's label adds
    // "Label" to that name.
    for (auto [name, text] : { std::pair { "main", "Main settings" }, { "lists", "Lists" },
                               { "main_lists_Switch", "" }, { "main_knobs_K_2Label", "2" } })
    {
        auto* child = panel.findChild (name);
        ASSERT_NE (child, nullptr) << name;
        // Texts are compared only where the child is a label. The Switch entry finds a combo, so
        // for it the check ends at its being there.
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_EQ (label->getText(), text);
        }
    }
    EXPECT_EQ (panel.findControl (0x21)->description, "listsSwitch");
}

TEST_F (SettingsFramework, ListDefaultsResolveThroughTheValueList)
{
    SamplePage page (&sender, &device);

    // "1" names no item of "Ch A, Ch B, Both": it is the device value of "Ch A".
    EXPECT_EQ (page.combo (0x20).getText(), "Ch A");
    // The parameter value is the device's, not the item id: "Ch A" maps to 1 through the value
    // list, and channel "1" becomes 0 by the offset.
    EXPECT_EQ (page.getParameterValue (0x20), 1);
    EXPECT_EQ (page.combo (0x21).getText(), " ON");
    EXPECT_EQ (page.getParameterValue (0x22), 0);

    page.setDefaults();
    // Both lists are moved off their defaults so that the second setDefaults has something to
    // restore; clearing the sender drops whatever these two changes sent.
    page.combo (0x20).setSelectedId (3, juce::sendNotificationSync);
    page.combo (0x21).setSelectedId (1, juce::sendNotificationSync);
    sender.sent.clear();

    page.setDefaults();
    EXPECT_EQ (page.combo (0x20).getText(), "Ch A");
    EXPECT_EQ (page.combo (0x21).getText(), " ON");
    EXPECT_TRUE (sender.sent.empty());
}

TEST_F (SettingsFramework, NothingIsSentUntilThePageIsFilledAndCombosWaitWhileBusy)
{
    SamplePage page (&sender, &device);
    device.setStatus (DeviceStatus::DEVICE_READY);

    // A page nobody filled yet sends nothing, and neither do the defaults themselves.
    page.slider (0x10).setValue (5, juce::sendNotificationSync);
    page.combo (0x22).setSelectedId (4, juce::sendNotificationSync);
    page.setDefaults();
    EXPECT_TRUE (sender.sent.empty());

    // Item 5 shows "5", which the offset of one turns into the 04 in the message.
    page.combo (0x22).setSelectedId (5, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 7D 22 04 F7");
    EXPECT_EQ (sender.sent[0].description, "listsChannel");

    device.setStatus (DeviceStatus::DEVICE_BUSY);
    // The change is dropped while the device is busy, so the count stays at one.
    page.combo (0x20).setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (sender.sent.size(), 1u);

    // While a sync runs a slider change still goes out, except on pages whose sliders wait too.
    page.slider (0x10).setValue (63, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (hex (sender.sent[1].bytes), "F0 7D 10 3F F7");

    SamplePanel::rules.slidersWaitWhileBusy = true;
    SamplePage waiting (&sender, &device);
    // The page is filled first, so the silence that follows comes from the busy rule and not from
    // a page nobody filled.
    waiting.setDefaults();
    waiting.slider (0x10).setValue (9, juce::sendNotificationSync);
    EXPECT_EQ (sender.sent.size(), 2u);
}

TEST_F (SettingsFramework, ComboValuesMatchTrimmedOrExactTextByRule)
{
    SamplePage trimmed (&sender, &device);
    // Starting from "OFF" makes a successful match visible, as " ON" is the default item.
    trimmed.combo (0x21).setSelectedId (1, juce::dontSendNotification);
    trimmed.setComboFromValue (trimmed.combo (0x21), "combo_stringlist", "ON", juce::dontSendNotification);
    EXPECT_EQ (trimmed.combo (0x21).getText(), " ON");

    SamplePanel::rules.trimmedComboMatch = false;
    SamplePage exact (&sender, &device);
    exact.combo (0x21).setSelectedId (1, juce::dontSendNotification);
    exact.setComboFromValue (exact.combo (0x21), "combo_stringlist", "ON", juce::dontSendNotification);
    EXPECT_EQ (exact.combo (0x21).getText(), "OFF");
    // For a numbered list the value is used as the item id, so 2 selects the second item although
    // the exact text rule is on.
    exact.setComboFromValue (exact.combo (0x21), "combo_numlist", 2, juce::dontSendNotification);
    EXPECT_EQ (exact.combo (0x21).getText(), " ON");
}

TEST_F (SettingsFramework, ValueTreesCarryCurrentValuesOrDefaults)
{
    SamplePage page (&sender, &device);
    page.slider (0x10).setValue (63, juce::sendNotificationSync);
    page.combo (0x20).setSelectedId (2, juce::sendNotificationSync);

    juce::ValueTree current ("root"), defaults ("root");
    page.getValueTree (current, false);
    page.getValueTree (defaults, true);

    // One property per control, all set directly on the given tree with no child nodes.
    EXPECT_EQ (current.getNumProperties(), 5);
    EXPECT_EQ (current.getNumChildren(), 0);
    // Current and default values differ in type: a slider's current value is a double and its
    // default an int. A list gives its item text with the blank, but its default is the
    // catalogue's raw "1", not the resolved "Ch A".
    EXPECT_TRUE (current["sample-0010"].isDouble());
    EXPECT_EQ ((double) current["sample-0010"], 63.0);
    EXPECT_EQ (current["sample-0020"].toString(), " Ch B");
    EXPECT_TRUE (defaults["sample-0010"].isInt());
    EXPECT_EQ ((int) defaults["sample-0011"], 64);
    EXPECT_EQ (defaults["sample-0020"].toString(), "1");
    // Neither 6 nor 0 is a command in the catalogue, so the result is void rather than a zero that
    // could pass for a value.
    EXPECT_TRUE (page.getWidgetValue (6, false).isVoid());
    EXPECT_TRUE (page.getWidgetValue (0, true).isVoid());

    // Loading: a missing slider reads 0, a missing text list keeps its item, a missing numbered
    // list is asked for id 0 and shows nothing.
    juce::ValueTree sparse ("root");
    sparse.setProperty ("sample-0021", "ON", nullptr);
    page.setFromValueTree (sparse, juce::dontSendNotification);
    EXPECT_EQ (page.slider (0x10).getValue(), 0.0);
    EXPECT_EQ (page.combo (0x20).getText(), " Ch B");
    EXPECT_EQ (page.combo (0x21).getText(), " ON");
    EXPECT_EQ (page.combo (0x22).getSelectedId(), 0);
    // Loading a tree counts as filling the page, just as setDefaults does.
    EXPECT_TRUE (page.isReady());
}

TEST_F (SettingsFramework, DeviceValuesAreShownWithoutBeingSentBack)
{
    SamplePage page (&sender, &device);
    // An unfilled page sends nothing anyway, so without this the empty sender at the end would
    // prove little.
    page.setDefaults();

    page.updateParameter (0x20, 2, juce::sendNotification);
    page.updateParameter (0x22, 0, juce::sendNotification);
    page.updateParameter (0x11, 100, juce::sendNotification);
    page.updateParameter (0x20, 9, juce::sendNotification);  // not in the value list: unchanged
    page.updateParameter (0x55, 1, juce::sendNotification);  // no such control
    // Change notifications may arrive asynchronously; without the pump a message sent late would
    // escape the last check.
    pagetest::pump();

    EXPECT_EQ (page.combo (0x20).getText(), " Ch B");
    EXPECT_EQ (page.combo (0x22).getText(), "1");
    EXPECT_EQ (page.slider (0x11).getValue(), 100.0);
    EXPECT_TRUE (sender.sent.empty());
}

TEST (SettingsPanelLayout, RowEstimateWrapsAtTheLimit)
{
    // Further lines add 86 plus a gap of 8. At 400 four controls fit (360), so eight take two
    // lines, 86 + 8 + 86 = 180, and nine take three, 274. A row that exactly reaches the limit
    // still fits, as 8 at 720 shows.
    struct Case { int controls; double limit; int expected; };
    // Controls 60 wide with 30 of label room (90 each), 86 high with their margins.
    for (auto c : { Case { 8, 720.0, 86 }, Case { 8, 400.0, 180 }, Case { 9, 400.0, 274 }, Case { 8, 360.0, 180 },
                    Case { 3, 220.0, 180 }, Case { 2, 220.0, 86 }, Case { 0, 400.0, 0 } })
    {
        juce::FlexBox box;
        // The margin runs top, right, bottom, left: 30 on the left is the label room, and 1 above
        // and below makes 84 into 86.
        for (int i = 0; i < c.controls; ++i)
            box.items.add (juce::FlexItem().withWidth (60.0f).withHeight (84.0f).withMargin ({ 1.0f, 0.0f, 1.0f, 30.0f }));
        EXPECT_EQ (SettingsPanel::estimateRowHeight (box, c.limit), c.expected) << c.controls << " at " << c.limit;
    }
}

TEST_F (SettingsFramework, PanelPaintsOneBandPerItem)
{
    SamplePage page (&sender, &device);
    auto& panel = page.getPanel();
    panel.setSize (800, 300);

    // Title, knob row, list row: dark, light, dark, on the panel's background.
    const auto image = pagetest::paintOf (panel);
    const auto& items = panel.getMainBox().items;
    ASSERT_EQ (items.size(), 3);
    const juce::uint32 expected[] = { 0xff505050, 0xff716e6e, 0xff505050 };
    for (int i = 0; i < 3; ++i)
    {
        // Sampling the centres works because paintOf leaves the children out, so no control covers
        // the band's colour.
        const auto centre = items[i].currentBounds.getCentre().toInt();
        EXPECT_EQ (image.getPixelAt (centre.x, centre.y).getARGB(), expected[i]) << i;
    }
    // A point near the bottom edge, below the last band, where the background shows.
    EXPECT_EQ (image.getPixelAt (400, 295).getARGB(), 0xff605e5fu);
}
