/*
 * Tests the settings panel first by itself and then inside an opened page wired to a recording
 * sender. The panel tests compare the built children, their layout and their painting with fixed
 * expectations, mainly the table of controls. The page tests change a control or feed in a device
 * message, then look at what the sender recorded and what the panel shows. Edits travel from
 * control to settings to sender, and device messages and loaded projects travel from settings to
 * control without coming back out. Nothing is sent until the settings have been loaded, so the
 * fixture normally restores the defaults before it opens the page.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinDeviceSettingsV010100.h"

using namespace Lumenstation;
using namespace KelpinTest;

namespace
{
    /** One control as the page must build it. Items: count, first and last text ("" for none);
        ranges for sliders; the initial item text or slider value. */
    struct Expected
    {
        // Component name of the control. It is both the key for findControl() and the name looked
        // up in the list of children, so it has to match exactly.
        const char* name;
        const char* labelName;
        const char* labelText;
        char kind;              // 'c' combo, 's' slider, 'r' read-out
        int itemCount;
        const char* firstItem;
        const char* lastItem;
        // Read for sliders only. The other kinds carry 0, 0, which is not compared with anything.
        double minimum, maximum;
        // Kept as text for every kind. For a slider it is converted to a number before the
        // comparison, so "64" is checked as 64.0.
        const char* initial;   // item text, slider value or read-out text
        int width;
        // The three flags apply to the control and its label alike, except disabled, which is
        // checked on the control alone. A row with shown == false still exists in the panel's list
        // of children but has no parent, as with Arpeggiator_RandomMode.
        bool hidden, disabled, shown;   // shown: a child of the panel
    };

    // The rows must stay in the order in which the panel creates its controls, because the build
    // test requires rising positions. Texts are compared character for character, so a label or
    // item renamed in the panel needs the same change here.
    const std::vector<Expected>& expectedControls()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid for each caller.
        static const std::vector<Expected> t {
            { "Settings_OutChannel", "Settings_OutChannelLabel", "Out", 'c', 16, "1", "16", 0, 0, "1", 80, false, false, true },
            { "Settings_InChannel", "Settings_InChannelLabel", "In", 'c', 17, "1", "User", 0, 0, "1", 120, false, false, true },
            { "Settings_Thru", "Settings_ThruLabel", "Thru", 'c', 2, "Off", "On", 0, 0, "Off", 120, false, false, true },
            { "SustainPedal_Function", "SustainPedal_FunctionLabel", "Function", 'c', 3, "Hold Keys", "Both", 0, 0, "Both", 120, false, false, true },
            { "SustainPedal_Mode", "SustainPedal_ModeLabel", "Mode", 'c', 2, "Gate", "Toogle", 0, 0, "Gate", 120, false, false, true },
            { "SustainPedal_User", "SustainPedal_UserLabel", "Channel", 'c', 17, "1", "User", 0, 0, "User", 120, false, false, true },
            { "SustainPedal_CCNum", "SustainPedal_CCNumLabel", "CC Num", 's', 0, "", "", 0, 127, "64", 120, false, false, true },
            { "SustainPedal_CCLow", "SustainPedal_CCLowLabel", "CC Low", 's', 0, "", "", 0, 127, "0", 120, false, false, true },
            { "SustainPedal_CCHigh", "SustainPedal_CCHighLabel", "CC High", 's', 0, "", "", 0, 127, "127", 120, false, false, true },
            { "HoldSwitch_Function", "HoldSwitch_FunctionLabel", "Function", 'c', 3, "Hold Keys", "Both", 0, 0, "Both", 120, false, false, true },
            { "HoldSwitch_Mode", "HoldSwitch_ModeLabel", "Mode", 'c', 2, "Gate", "Toogle", 0, 0, "Gate", 120, false, false, true },
            { "AfterTouch_Curve", "AfterTouch_CurveLabel", "Curve", 'c', 4, "Linear", "Soft", 0, 0, "Linear", 120, false, false, true },
            { "SMod_MIDICh", "SMod_MIDIChLabel", "MIDI Channel", 'c', 17, "1", "User", 0, 0, "User", 120, false, false, true },
            { "SMod_CCNum", "SMod_CCNumLabel", "CC Num", 's', 0, "", "", 0, 127, "0", 120, false, false, true },
            { "Pitch_Pitch", "Pitch_PitchLabel", "MIDI Channel", 'c', 17, "1", "User", 0, 0, "User", 120, false, false, true },
            { "Velocity_Curve", "Velocity_CurveLabel", "Curve", 'c', 3, "Linear", "Anti-Logarithmic", 0, 0, "Linear", 120, false, false, true },
            { "Velocity_Value", "Velocity_ValueLabel", "Value", 'c', 2, "as recorded", "fixed", 0, 0, "as recorded", 120, false, false, true },
            { "Velocity_Fixedvalue", "Velocity_FixedvalueLabel", "Fixed value", 's', 0, "", "", 0, 127, "78", 120, false, false, true },
            { "Rate_Rate", "Rate_RateLabel", "Mode", 'c', 2, "Jump", "Pickup", 0, 0, "Jump", 120, false, false, true },
            { "Status_SynchMode", "Status_SynchModeLabel", "Mode", 'r', 0, "", "", 0, 0, "--", 80, false, false, true },
            { "Status_BPM", "Status_BPMLabel", "BPM", 'r', 0, "", "", 0, 0, "--", 80, false, false, true },
            { "Clock_Mode", "Clock_ModeLabel", "Mode", 'c', 5, "1 step (Gate)", "48 ppq", 0, 0, "1 step (Gate)", 120, false, false, true },
            { "Clock_Start", "Clock_StartLabel", "Start", 'c', 2, "On Clock", "On Gate Start", 0, 0, "On Clock", 120, false, false, true },
            { "TapTempo_Count", "TapTempo_CountLabel", "Count", 'c', 3, "2 taps", "4 taps", 0, 0, "3 taps", 120, false, false, true },
            { "Transposition_NextSeq", "Transposition_NextSeqLabel", "Next Seq", 'c', 3, "End", "Instant Continue", 0, 0, "End", 120, false, false, true },
            { "Transposition_ArmtoStart", "Transposition_ArmtoStartLabel", "Arm to Start", 'c', 2, "Off", "On", 0, 0, "Off", 120, false, false, true },
            { "Transposition_CenterPitch", "Transposition_CenterPitchLabel", "Center Pitch", 'c', 128, "C-2", "G8", 0, 0, "C3", 120, false, false, true },
            { "Transposition_InputPort", "Transposition_InputPortLabel", "Input Port", 'c', 3, "USB", "USB&MIDI", 0, 0, "MIDI", 120, false, false, true },
            { "Transposition_InputChannel", "Transposition_InputChannelLabel", "Input Channel", 'c', 18, "1", "None", 0, 0, "4", 120, false, false, true },
            { "Transposition_Latch", "Transposition_LatchLabel", "Latch", 'c', 2, "ON", "OFF", 0, 0, "ON", 120, false, false, true },
            { "Arpeggiator_RandomMode", "Arpeggiator_RandomModeLabel", "Random Mode", 'c', 3, "Total", "Brownian", 0, 0, "Total", 120, false, false, false },
            { "Sequencer_RandomMode", "Sequencer_RandomModeLabel", "Mode", 'c', 2, "Tie to previous", "Tie to next", 0, 0, "Tie to next", 120, false, false, true },
            { "Gate_Output", "Gate_OutputLabel", "Out level", 'c', 3, "S-trig", "V-trig 12V", 0, 0, "V-trig 5V", 120, false, false, true },
            { "Pitch_Output", "Pitch_OutputLabel", "Mode", 'c', 2, "Volts per octave", "Herz per volt", 0, 0, "Volts per octave", 120, false, false, true },
            { "Pitch_OneVMidiNote", "Pitch_OneVMidiNoteLabel", "0V MIDI Note", 'c', 128, "C-2", "G8", 0, 0, "F0", 120, false, false, true },
            { "Pitch_ZeroVMidiNote", "Pitch_ZeroVMidiNoteLabel", "1V MIDI Note", 'c', 128, "C-2", "G8", 0, 0, "F0", 120, false, true, true },
            { "Pitch_NotePriority", "Pitch_NotePriorityLabel", "Pitch Note Priority", 'c', 3, "Low", "Last", 0, 0, "High", 120, false, false, true },
            { "Pitch_Range", "Pitch_RangeLabel", "Pitch Range", 's', 0, "", "", 1, 24, "2", 120, false, false, true },
            { "Mod_MaxVoltage", "Mod_MaxVoltageLabel", "Mod Voltage", 'c', 8, "5 V", "12 V", 0, 0, "5 V", 120, false, false, true },
            { "Mod_Source", "Mod_SourceLabel", "Mod Source", 'c', 3, "Mod strip", "AfterTouch", 0, 0, "Mod strip", 120, false, false, true },
            { "TrasportMode_Mode", "TrasportMode_ModeLabel", "Mode", 'c', 4, "Off", "Both", 0, 0, "Off", 80, false, false, true },
            { "TrasportMode_PlayPause", "TrasportMode_PlayPauseLabel", "Play/Pause", 'c', 2, "Pause", "Reset", 0, 0, "Pause", 120, false, false, true },
            { "TrasportPlay_MIDICh", "TrasportPlay_MIDIChLabel", "Play Midi Channel", 'c', 17, "1", "User", 0, 0, "User", 120, true, false, true },
            { "TrasportPlay_CCnum", "TrasportPlay_CCnumLabel", "Play CC", 's', 0, "", "", 0, 127, "0", 120, true, false, true },
            { "TrasportRec_MIDICh", "TrasportRec_MIDIChLabel", "Rec Midi Channel", 'c', 17, "1", "User", 0, 0, "User", 120, true, false, true },
            { "TrasportRec_CCnum", "TrasportRec_CCnumLabel", "Rec CC", 's', 0, "", "", 0, 127, "0", 120, true, false, true },
            { "TrasportStop_MIDICh", "TrasportStop_MIDIChLabel", "Stop Midi Channel", 'c', 17, "1", "User", 0, 0, "User", 120, true, false, true },
            { "TrasportStop_CCnum", "TrasportStop_CCnumLabel", "Stop CC", 's', 0, "", "", 0, 127, "0", 120, true, false, true },
            { "LED_Slider", "LEDs_Luminosity", "Luminosity", 's', 0, "", "", 20, 127, "80", 120, false, false, true },
        };
        return t;
    }

    /** A Kelpin whose settings page is open; loaded (defaults restored) unless asked otherwise. */
    struct OpenSettingsPage : KelpinOnASender
    {
        // With loaded == true the defaults are restored before the page is fetched, so the page
        // opens on loaded settings. With false the page exists before any load, which is the state
        // in which edits must stay silent.
        explicit OpenSettingsPage (bool loaded = true)
        {
            if (loaded)
                imp().resetToDefaults();
            // The cast gives null if page 0 is of another type. The accessors below dereference
            // the pointer without a check, so they need a page of exactly this type.
            page = dynamic_cast<KelpinDeviceSettingsV010100*> (imp().getPage (0));
        }

        KpDevSetV010100Panel& panel() { return page->getPanel(); }
        // A control entry holds either a combo or a slider and leaves the other pointer null, so
        // this accessor needs the name of a combo box and the next one the name of a slider.
        juce::ComboBox& combo (const char* name) { return *panel().findControl (juce::String (name))->combo; }
        juce::Slider& slider (const char* name)  { return *panel().findControl (juce::String (name))->slider; }
        // Finds any child by component name, including section titles, labels and read-outs, which
        // the two accessors above can't return.
        juce::Component& child (const char* name) { return *panel().findChild (name); }

        KelpinDeviceSettingsV010100* page = nullptr;
    };
}

// Checks the panel in three passes: totals by type, then the order and text of the titles, then
// each table row against its label and control. The later passes index into the list of children,
// so the size is asserted first.
TEST (KpDevSetV010100Panel, BuildsEveryChildAsTheTableSays)
{
    KpDevSetV010100Panel panel;
    const auto& children = panel.getChildrenInOrder();
    // 124 is 26 titles plus 49 table rows with a label and a control each: 26 + 49 + 49.
    ASSERT_EQ (children.size(), 124u);

    int labels = 0, combos = 0, sliders = 0;
    for (auto& c : children)
    {
        // Each comparison adds 0 or 1. The two read-outs are labels as well, so the label total is
        // 26 titles + 49 row labels + 2 read-outs = 77, and 77 + 37 + 10 gives the 124 children
        // again.
        labels += dynamic_cast<juce::Label*> (c.get()) != nullptr;
        combos += dynamic_cast<juce::ComboBox*> (c.get()) != nullptr;
        sliders += dynamic_cast<juce::Slider*> (c.get()) != nullptr;
    }
    EXPECT_EQ (labels, 77);
    EXPECT_EQ (combos, 37);
    EXPECT_EQ (sliders, 10);

    // Section titles, then row titles, each before what belongs to it.
    const std::vector<std::pair<const char*, const char*>> titles {
        { "Controller", "CONTROLLER" }, { "MIDIChannelSettings", "MIDI Channel Settings" }, { "SustainPedal", "Sustain Pedal" },
        { "HoldSwitch", "Hold Switch" }, { "AfterTouch", "AfterTouch" }, { "SMod", "Modulation slider" },
        { "Pitch", "Pitch slider" }, { "Velocity", "Velocity" }, { "Rate", "Tempo" },
        { "Synchronization", "SYNCHRONIZATION" }, { "SynStatus", "Synchronization status" }, { "SyncClock", "Clock" },
        { "SyncRate", "TAP tempo" }, { "Sequencer", "SEQUENCER/ARPEGGIATOR" }, { "SeqPlay", "Play" },
        { "SeqTransp", "Transposition" }, { "SeqArp", "Arpeggiator" }, { "SeqSeq", "Tie" }, { "CvGate", "CV SIGNALS" },
        { "Gate", "Gate, Pitch and Mod" }, { "Transport", "TRANSPORT" }, { "TransportMode", "Transport Mode" },
        { "Play", "Play" }, { "Rec", "Rec" }, { "Stop", "Stop" }, { "LEDS", "LEDS" } };
    // Holds the names at the same indices as children, so a position found here can be used
    // directly to fetch the component.
    juce::StringArray order;
    for (auto& c : children)
        order.add (c->getName());
    // Starting at -1 lets the first title sit at index 0, while a missing name, for which
    // indexOf() also returns -1, still fails the comparison.
    int previous = -1;
    for (auto& [name, text] : titles)
    {
        const int at = order.indexOf (name);
        // Must be an assertion that stops the test, because the position is used as an index just
        // below.
        ASSERT_GT (at, previous) << name;
        previous = at;
        EXPECT_EQ (dynamic_cast<juce::Label*> (children[(size_t) at].get())->getText(), text);
    }
    EXPECT_EQ (dynamic_cast<juce::Label*> (panel.findChild ("Controller"))->getFont().getHeight(), 18.0f);

    // Each control after its label, the controls in table order.
    previous = -1;
    // Starts again from -1, since the controls lie between the titles already walked through. Gaps
    // between rows are allowed because titles may stand there, but a label and its control must be
    // neighbours.
    for (const auto& e : expectedControls())
    {
        SCOPED_TRACE (e.name);
        const int labelAt = order.indexOf (e.labelName), at = order.indexOf (e.name);
        // A missing control gives -1 and fails here unless labelAt were -2, which can't happen. A
        // missing label with its control at index 0 passes this line but fails the next one, so
        // both indices are valid afterwards.
        ASSERT_EQ (at, labelAt + 1);
        ASSERT_GT (labelAt, previous);
        previous = at;

        auto* label = dynamic_cast<juce::Label*> (children[(size_t) labelAt].get());
        auto* control = children[(size_t) at].get();
        EXPECT_EQ (label->getText(), e.labelText);
        // An attached JUCE label follows its component when that moves or changes visibility, so
        // the panel has to lay out and hide only the control.
        EXPECT_EQ (label->getAttachedComponent(), control);
        EXPECT_EQ (control->getWidth(), e.width);
        EXPECT_EQ (control->getHeight(), 24);
        EXPECT_EQ (control->isVisible(), ! e.hidden);
        EXPECT_EQ (label->isVisible(), ! e.hidden);
        EXPECT_EQ (control->isEnabled(), ! e.disabled);
        // Both sides are booleans, so a row with shown == false must really be without this
        // parent. Adding it to the panel by mistake would fail too.
        EXPECT_EQ (control->getParentComponent() == &panel, e.shown);
        EXPECT_EQ (label->getParentComponent() == &panel, e.shown);

        if (e.kind == 'c')
        {
            auto* box = dynamic_cast<juce::ComboBox*> (control);
            ASSERT_NE (box, nullptr);
            // Stops the test on a wrong count, because the last item is read by index below.
            ASSERT_EQ (box->getNumItems(), e.itemCount);
            EXPECT_EQ (box->getItemText (0), e.firstItem);
            EXPECT_EQ (box->getItemText (e.itemCount - 1), e.lastItem);
            // Ids run from 1 to the number of items, so the last id equals the count. Id 0 is what
            // JUCE reports for no selection and can't be given to an item.
            EXPECT_EQ (box->getItemId (e.itemCount - 1), e.itemCount);
            EXPECT_EQ (box->getText(), e.initial);
        }
        else if (e.kind == 's')
        {
            auto* s = dynamic_cast<juce::Slider*> (control);
            ASSERT_NE (s, nullptr);
            EXPECT_EQ (s->getMinimum(), e.minimum);
            EXPECT_EQ (s->getMaximum(), e.maximum);
            EXPECT_EQ (s->getInterval(), 1.0);
            EXPECT_EQ (s->getValue(), juce::String (e.initial).getDoubleValue());
            EXPECT_EQ (s->getSliderStyle(), juce::Slider::Rotary);
            EXPECT_EQ (s->getTextBoxPosition(), juce::Slider::TextBoxRight);
            EXPECT_EQ (s->getTextBoxWidth(), 40);
        }
        else
        {
            EXPECT_EQ (dynamic_cast<juce::Label*> (control)->getText(), e.initial);
        }
    }

    // The note list: 128 names, 460 characters joined, "F0" at id 30 and "C3" at id 61.
    auto& notes = *panel.findControl ("Transposition_CenterPitch")->combo;
    juce::StringArray names;
    for (int i = 0; i < notes.getNumItems(); ++i)
        names.add (notes.getItemText (i));
    // 333 characters of names plus 127 commas. The total catches a changed spelling anywhere in
    // the list, including names that are not looked at one by one.
    EXPECT_EQ (names.joinIntoString (",").length(), 460);
    EXPECT_EQ (names[29], "F0");
    EXPECT_EQ (names[60], "C3");
    EXPECT_EQ (names[61], "C#3");
    EXPECT_EQ (names[70], "Bb3");
}

// A comma inside double quotes does not split an item, and the quotes stay in the text, so the
// first string gives three items: a, b and "c,d". Ids count from 1, which makes b id 2. The
// initial text is compared with case, so "on" does not match "On" and nothing is selected.
TEST (KpDevSetV010100Panel, ComboItemsSelectOnlyAnExactInitialText)
{
    juce::ComboBox box;
    KpDevSetV010100Panel::setComboItems (box, "a,b,\"c,d\"", "b");
    EXPECT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (2), "\"c,d\"");
    EXPECT_EQ (box.getSelectedId(), 2);

    juce::ComboBox other;
    KpDevSetV010100Panel::setComboItems (other, "Off,On", "on");
    EXPECT_EQ (other.getSelectedId(), 0);
}

// Row heights depend on how many controls fit on a line and on the height the controls have at
// that moment. That is why the order of the calls matters here, and why a second panel is used
// where the first layout has to be seen.
TEST (KpDevSetV010100Panel, LaysRowsOutByTheWidthAndMeasuresThem)
{
    KpDevSetV010100Panel panel;
    EXPECT_EQ (panel.calculateSize(), 0);   // nothing laid out yet: the preferred size stays
    EXPECT_EQ (panel.getRequiredWidth(), 200);
    EXPECT_EQ (panel.getRequiredHeight(), 200);

    // entry counts from 1, so entry 12 reads items[11].
    auto rowHeight = [&panel] (int entry) { return panel.getMainBox().items[entry - 1].currentBounds.getHeight(); };

    // The status row holds two 24-pixel read-outs: one line from 620 pixels on, two below.
    for (auto [width, height] : std::vector<std::pair<int, float>> { { 600, 54.0f }, { 620, 24.0f }, { 840, 24.0f }, { 1060, 24.0f } })
    {
        // The items get 20 pixels less than the panel, so the tested width is what the row itself
        // receives. 54 is two lines of 24 with 6 between them: at 600 the controls wrap, at 620
        // they no longer do.
        panel.setSize (width + 20, 2000);
        ASSERT_EQ (panel.getMainBox().items.size(), 25);
        EXPECT_EQ (rowHeight (12), height) << width;
    }

    // The CV row at 840 pixels: 3 + 3 + 2 controls; the slider on the second line is 62 pixels
    // high once it has been laid out.
    KpDevSetV010100Panel fresh;
    // Needs a panel that was never laid out, since the one above has already resized its sliders.
    // The first pass still counts the slider as 24 high: 3 * 24 + 2 * 6 = 84.
    fresh.setSize (860, 2000);
    EXPECT_EQ (fresh.getMainBox().items[19].currentBounds.getHeight(), 84.0f);
    EXPECT_EQ (fresh.findControl ("Pitch_Range")->slider->getHeight(), 62);
    // Called directly because setting the same size again would not trigger a layout. The slider
    // is now 62 high, so the lines add up to 24 + 62 + 24, and with two gaps of 6 the row is 122.
    fresh.resized();
    EXPECT_EQ (fresh.getMainBox().items[19].currentBounds.getHeight(), 122.0f);

    // Width of the last item, 20 plus every item's outer height.
    float height = 20.0f;
    for (auto& item : fresh.getMainBox().items)
        height += item.currentBounds.getHeight() + 8.0f;
    // The required size is updated only by this call, so it must come after the last layout. The
    // width is 860 - 20 = 840.
    fresh.calculateSize();
    EXPECT_EQ (fresh.getRequiredWidth(), 840);
    EXPECT_EQ (fresh.getRequiredHeight(), (int) height);

    // A control that is hidden keeps its place; the arpeggiator row has none.
    EXPECT_FALSE (fresh.findControl ("TrasportStop_CCnum")->slider->isVisible());
    // Both sliders are hidden at this point, so the comparison shows that hidden controls are
    // still given positions and that showing them later does not shift the rows.
    EXPECT_GT (fresh.findControl ("TrasportStop_CCnum")->slider->getY(), fresh.findControl ("TrasportRec_CCnum")->slider->getY());
    EXPECT_TRUE (fresh.findChild ("SeqArp")->getBounds().isEmpty());
}

// The colour depends on whether the item index is even or odd: item 10 must be 0xff505050 and item
// 11 0xff716e6e. Changing the number of items before a row therefore swaps its expected colour.
TEST (KpDevSetV010100Panel, PaintsAlternatingBandsOverTheBackground)
{
    KpDevSetV010100Panel panel;
    panel.setSize (880, 1400);
    // A scale of 1.0 makes image pixels equal panel coordinates, so item bounds can be used
    // directly as pixel positions.
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

    EXPECT_EQ (image.getPixelAt (440, 4).getARGB(), 0xff605e5fu);   // above the first band

    const auto& items = panel.getMainBox().items;
    for (int i : { 0, 1, 2, 10, 11, 14, 18, 20 })
    {
        const auto& b = items[i].currentBounds;
        // The band reaches below the item into its bottom margin, where nothing else is drawn.
        const auto colour = image.getPixelAt ((int) b.getCentreX(), (int) b.getBottom() + 2).getARGB();
        EXPECT_EQ (colour, i % 2 == 0 ? 0xff505050u : 0xff716e6eu) << "item " << i;
    }
}

// Covers the time before the settings are loaded. The edits are real changes with synchronous
// notification, so an empty sender shows that the page held them back and not that the controls
// stayed quiet.
TEST (KelpinDeviceSettingsV010100, BuildingAndUnloadedEditsSendNothing)
{
    OpenSettingsPage k (false);
    ASSERT_NE (k.page, nullptr);
    EXPECT_EQ (k.page->getWidth(), 600);
    EXPECT_EQ (k.page->getHeight(), 400);
    k.combo ("Settings_Thru").setSelectedId (2, juce::sendNotificationSync);
    k.slider ("LED_Slider").setValue (40, juce::sendNotificationSync);
    EXPECT_TRUE (k.sender.sent.empty());

    // Once the settings were loaded, edits go out.
    k.imp().resetToDefaults();
    k.combo ("Settings_Thru").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (k.sender.sent.size(), 1u);
}

// Goes through all 47 editable controls, which are the 49 table rows without the two read-outs.
// Each edit must produce one message with the control's own command and value byte.
TEST (KelpinDeviceSettingsV010100, EveryControlSendsItsSetMessageAndDescription)
{
    // choice is what is set on the control and value is the byte expected in the message. Mostly a
    // combo sends its id minus 1, so id 5 of Settings_OutChannel sends 4. Exceptions need their
    // own mapping: the two pedal and hold Function boxes send the id itself, "User" of
    // Settings_InChannel sends 65, "None" of Transposition_InputChannel sends 126, and "12 V"
    // sends 12.
    struct Case { const char* name; int command; const char* description; int choice; int value; };
    // Combo boxes: choice is the item id chosen; sliders: the value set.
    const std::vector<Case> cases {
        { "Settings_OutChannel", 0x16, "Output Channel", 5, 4 },
        { "Settings_InChannel", 0x07, "MIDI Channel Settings In Channel", 17, 65 },
        { "Settings_Thru", 0x08, "MIDI Channel Settings Thru", 2, 1 },
        { "SustainPedal_Function", 0x10, "Sustain Pedal Function", 1, 1 },
        { "SustainPedal_Mode", 0x09, "Sustain Pedal Mode", 2, 1 },
        { "SustainPedal_User", 0x0a, "Sustain Pedal User", 3, 2 },
        { "HoldSwitch_Function", 0x0f, "Hold Switch Function", 2, 2 },
        { "HoldSwitch_Mode", 0x0e, "Hold Switch Mode", 2, 1 },
        { "AfterTouch_Curve", 0x1a, "After Touch Curve", 4, 3 },
        { "SMod_MIDICh", 0x13, "Mod MIDI Ch", 16, 15 },
        { "Pitch_Pitch", 0x15, "Pitch Pitch", 1, 0 },
        { "Velocity_Curve", 0x19, "Velocity Curve", 3, 2 },
        { "Velocity_Value", 0x29, "Velocity Value", 2, 1 },
        { "Rate_Rate", 0x28, "Rate Rate", 2, 1 },
        { "Clock_Mode", 0x20, "Clock Mode", 5, 4 },
        { "Clock_Start", 0x23, "Clock Start", 2, 1 },
        { "TapTempo_Count", 0x22, "TapTempo Count", 3, 2 },
        { "Transposition_NextSeq", 0x24, "Play Next Seq", 3, 2 },
        { "Transposition_ArmtoStart", 0x25, "Play Arm to Start", 2, 1 },
        { "Transposition_CenterPitch", 0x2b, "Transposition Center Pitch", 128, 127 },
        { "Transposition_InputPort", 0x27, "Transposition Input Port", 3, 2 },
        { "Transposition_InputChannel", 0x21, "Transposition Input Channel", 18, 126 },
        { "Transposition_Latch", 0x26, "Transposition Latch", 2, 1 },
        { "Arpeggiator_RandomMode", 0x2d, "Arpeggiator Random Mode", 3, 2 },
        { "Sequencer_RandomMode", 0x2c, "Sequencer Random Mode", 1, 0 },
        { "Gate_Output", 0x47, "Gate Output", 3, 2 },
        { "Pitch_Output", 0x46, "Gate Output", 2, 1 },
        { "Pitch_OneVMidiNote", 0x4a, "Gate OneVMidiNote", 61, 60 },
        { "Pitch_ZeroVMidiNote", 0x4c, "Gate ZeroVMidiNote", 1, 0 },
        { "Pitch_NotePriority", 0x4d, "Gate NotePriority", 3, 2 },
        { "Mod_MaxVoltage", 0x4f, "Gate Max Voltage", 8, 12 },
        { "Mod_Source", 0x4e, "Gate Source", 3, 2 },
        { "TrasportMode_Mode", 0x60, "Mode Mode", 4, 3 },
        { "TrasportMode_PlayPause", 0x67, "Mode PlayPause", 2, 1 },
        { "TrasportPlay_MIDICh", 0x63, "Play MIDI Ch", 2, 1 },
        { "TrasportRec_MIDICh", 0x62, "Rec MIDI Ch", 16, 15 },
        { "TrasportStop_MIDICh", 0x61, "Stop MIDI Ch", 4, 3 },
        { "SustainPedal_CCNum", 0x0d, "Sustain Pedal CCNum", 11, 11 },
        { "SustainPedal_CCLow", 0x0b, "Sustain Pedal CCLow", 5, 5 },
        { "SustainPedal_CCHigh", 0x0c, "Sustain Pedal CCHigh", 100, 100 },
        { "SMod_CCNum", 0x14, "Mod CCNum", 1, 1 },
        { "Velocity_Fixedvalue", 0x2a, "Velocity Fixed value", 127, 127 },
        { "Pitch_Range", 0x50, "Gate Range", 24, 24 },
        { "TrasportPlay_CCnum", 0x66, "Play CC num", 7, 7 },
        { "TrasportRec_CCnum", 0x65, "Rec CC num", 8, 8 },
        { "TrasportStop_CCnum", 0x64, "Stop CC num", 9, 9 },
        { "LED_Slider", 0x57, "Luminosity", 64, 64 },
    };

    // A JUCE control notifies only when its value changes, so each choice has to differ from what
    // the loaded page shows at that moment. A case that repeats the default would record no
    // message and fail.
    OpenSettingsPage k;
    int combos = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Emptied for each case, so that the count of one and the entry at index 0 belong to this
        // control alone. A control that also made another one send would be noticed.
        k.sender.sent.clear();
        const auto* control = k.panel().findControl (juce::String (c.name));
        ASSERT_NE (control, nullptr);
        if (control->combo != nullptr)
        {
            ++combos;
            control->combo->setSelectedId (c.choice, juce::sendNotificationSync);
        }
        else
        {
            control->slider->setValue (c.choice, juce::sendNotificationSync);
        }
        ASSERT_EQ (k.sender.sent.size(), 1u);
        // 0xf0 and 0xf7 open and close a MIDI System Exclusive message. Only the two bytes before
        // the end differ from control to control.
        EXPECT_EQ (bytesOf (k.sender.sent[0].message),
                   (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x42, c.command, c.value, 0xf7 }));
        EXPECT_EQ (k.sender.sent[0].description, c.description);
    }
    EXPECT_EQ (combos, 37);

    // Busy: the control takes the value, nothing goes out.
    k.sender.sent.clear();
    // Both new values differ from those left by the loop (Thru at 2, LED_Slider at 64), so the
    // controls do notify. The busy state stops the sending but not the storing, and parameters are
    // looked up by the same number as the command byte.
    k.device.setStatus (DeviceStatus::DEVICE_BUSY);
    k.combo ("Settings_Thru").setSelectedId (1, juce::sendNotificationSync);
    k.slider ("LED_Slider").setValue (30, juce::sendNotificationSync);
    EXPECT_TRUE (k.sender.sent.empty());
    EXPECT_EQ (k.imp().getSettings().getParameterValue (0x57), 30);
}

// Checks the rules by which one combo box enables or shows other controls. The device is busy in
// the first half, so the rules can be seen to work without anything being sent.
TEST (KelpinDeviceSettingsV010100, CvNoteAndTransportControlsFollowTheirModes)
{
    OpenSettingsPage k;
    k.device.setStatus (DeviceStatus::DEVICE_BUSY);
    k.combo ("Pitch_Output").setSelectedId (2, juce::sendNotificationSync);   // "Herz per volt"
    EXPECT_FALSE (k.child ("Pitch_OneVMidiNote").isEnabled());
    EXPECT_TRUE (k.child ("Pitch_ZeroVMidiNote").isEnabled());
    k.combo ("Pitch_Output").setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (k.child ("Pitch_OneVMidiNote").isEnabled());
    EXPECT_FALSE (k.child ("Pitch_ZeroVMidiNote").isEnabled());
    EXPECT_TRUE (k.sender.sent.empty());

    const auto transport = k.panel().transportControls();
    // Twelve are the six controls marked hidden in the table and their six labels. The title
    // "Play" is not among them, so it stays visible when they are hidden.
    ASSERT_EQ (transport.size(), 12u);
    auto allShown = [&transport] (bool shown)
    {
        return std::all_of (transport.begin(), transport.end(), [shown] (auto* c) { return c->isVisible() == shown; });
    };
    // The page starts with "Off", where the controls are hidden. The ids are ordered so that each
    // step turns the visibility round, and a rule that did nothing would fail at once.
    for (auto [id, shown] : std::vector<std::pair<int, bool>> { { 2, true }, { 3, false }, { 4, true }, { 1, false } })
    {
        k.combo ("TrasportMode_Mode").setSelectedId (id, juce::sendNotificationSync);
        EXPECT_TRUE (allShown (shown)) << id;
    }
    EXPECT_TRUE (k.child ("Play").isVisible());

    // A value from the device moves the rules too, and is not sent back.
    k.device.setStatus (DeviceStatus::DEVICE_READY);
    // The mode was left at "Off" and the pitch output at its first item, so both messages cause a
    // real change. Value 1 selects id 2 in each box, with the same effect as choosing it by hand.
    k.receive (kelpin ({ 0x60, 0x01 }));
    EXPECT_TRUE (allShown (true));
    k.receive (kelpin ({ 0x46, 0x01 }));
    EXPECT_TRUE (k.child ("Pitch_ZeroVMidiNote").isEnabled());
    EXPECT_TRUE (k.sender.sent.empty());
}

// Checks that values coming from outside reach the controls without being sent again. The device
// is ready throughout, so an empty sender can't be put down to the busy state.
TEST (KelpinDeviceSettingsV010100, DeviceValuesAndReadoutsAreShownNotEchoed)
{
    OpenSettingsPage k;
    k.device.setStatus (DeviceStatus::DEVICE_READY);

    struct Case { int command, value; const char* control; const char* shown; };
    // The order matters: the fourth case expects the "User" that the second one selected, because
    // 16 belongs to no item of that box. The last case shows the offset between value and id, as
    // value 61 selects the item with id 62, "C#3".
    for (const auto& c : std::vector<Case> {
             { 0x16, 0, "Settings_OutChannel", "1" },
             { 0x07, 65, "Settings_InChannel", "User" },
             { 0x21, 126, "Transposition_InputChannel", "None" },
             { 0x07, 16, "Settings_InChannel", "User" },   // no such value: the selection stays
             { 0x2b, 61, "Transposition_CenterPitch", "C#3" } })
    {
        k.receive (kelpin ({ c.command, c.value }));
        EXPECT_EQ (k.combo (c.control).getText(), c.shown) << c.command << " " << c.value;
    }
    k.receive (kelpin ({ 0x57, 0x30 }));
    EXPECT_EQ (k.slider ("LED_Slider").getValue(), 48.0);

    // Both read-outs are fed by command 0x70. The byte after it differs, and the first message
    // changes the synch mode while the second changes the BPM.
    k.receive (kelpin ({ 0x70, 0x00, 0x00, 0x03 }));
    EXPECT_EQ (dynamic_cast<juce::Label&> (k.child ("Status_SynchMode")).getText(), "USB");
    k.receive (kelpin ({ 0x70, 0x08, 0x04, 0x00, 0x00, 0x70, 0x42 }));
    EXPECT_EQ (dynamic_cast<juce::Label&> (k.child ("Status_BPM")).getText(), "120.0");
    EXPECT_TRUE (k.sender.sent.empty());

    // A project loaded into the settings is shown, not sent.
    juce::ValueTree tree ("root");
    // Fills the tree with a complete state first, so that just the two properties below differ
    // from what was saved.
    k.imp().saveState (tree, true);
    tree.setProperty ("Kelpin-0026", "C3", nullptr);
    tree.setProperty ("Kelpin-0024", "4", nullptr);
    k.imp().loadState (tree);
    // The box showed "None" and the slider 48 after the messages above, so both values prove that
    // the load moved the controls.
    EXPECT_EQ (k.combo ("Transposition_InputChannel").getText(), "4");
    EXPECT_EQ (k.slider ("LED_Slider").getValue(), 100.0);
    EXPECT_TRUE (k.sender.sent.empty());
}
