/*
 * Drives a settings page both as a user, by moving its controls, and as the device, by handing it
 * values, then compares the recorded SysEx messages with expected bytes. settingsRows is the
 * shared table: one test walks it for names, labels and messages, another for defaults, and its
 * order has to match the panel's. Most tests reach the page through a fixture; the last builds a
 * whole device and feeds it raw replies. JUCE widgets stay silent when set to the value they
 * already hold, so a control must first stand elsewhere before a message can be expected.
 */
#include "../pages/PageTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/zorvin/ZorvinDeviceSettingsV010000.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"

using namespace Lumenstation;
using pagetest::hex;

namespace
{

/** One control of the settings panel: how the user sets it and what goes out.
    For a combo box `pick` is the item index chosen, for a slider the value. */
struct Row
{
    // The name finds the widget among the page's children, and the same name with "Label" appended
    // finds its label, so both have to match the component names exactly.
    juce::String name, label;
    // This number is the byte after the fixed message header. It is also the key for
    // updateParameter, getParameterValue and findControl, and in hex it ends the property name of
    // a stored value.
    int command;
    juce::String description;
    // Decides which widget type is looked up, and with it whether shownDefault (true) or
    // defaultNumber (false) is compared.
    bool combo;
    // Must differ from the control's default: the page is restored to defaults just before the
    // pick, and picking the same value again would send nothing.
    double pick;
    // Two-digit uppercase hex, bytes parted by one space, because it is compared as text. For a
    // combo box it also supplies the value the device would report.
    juce::String sentValue;     // the value bytes of the set message
    // Compared exactly, so a leading space belongs to the text, as in " Oct 2".
    juce::String shownDefault;  // what a restored default shows (a combo's text, "" for none)
    double defaultNumber;       // a slider's default
};

// Puts 21 written-out rows before 36 generated ones, three for each of the 12 knobs, which makes
// 57. The order is checked against the panel, so a new control needs its row at the same place.
std::vector<Row> settingsRows()
{
    // An item index is not always the device value. Transpose index 17 goes out as 0x11, which is
    // 17, but PB_Range index 5 goes out as 06 and Tempo Taps index 1 as 04.
    std::vector<Row> rows {
        { "generalSettings_noteplay_Transpose", "Transpose", 0x19, "noteplayTranspose", true, 17, "11", "0", 0 },
        { "generalSettings_noteplay_Octave", "Octave", 0x1A, "noteplayOctave", true, 0, "00", "0", 0 },
        { "generalSettings_midiconf_Keybed_midi_ch", "Keybed/Controls", 0x1B, "midiconfKeybed_midi_ch", true, 4, "04", "1", 0 },
        { "generalSettings_midiconf_Pad_midi_ch", "PADs", 0x1C, "midiconfPad_midi_ch", true, 15, "0F", "1", 0 },
        { "generalSettings_cvconf_cv_mode", "CV mode", 0x1D, "cvconfcv_mode", true, 1, "01", "V/Oct", 0 },
        { "arpSettings_arp_tempo_on_off", "Status", 0x10, "arp_tempoon_off", true, 1, "01", "OFF", 0 },
        { "arpSettings_arp_tempo_Sync_Mode", "Sync Mode", 0x14, "arp_tempoSync_Mode", true, 2, "02", "Internal", 0 },
        { "arpSettings_arp_tempo_BPM", "BPM", 0x16, "arp_tempoBPM", false, 200, "02 00 48", "", 120 },
        { "arpSettings_arp_tempo_time_div", "Time Division", 0x11, "arp_tempotime_div", true, 7, "07", "1/4", 0 },
        { "arpSettings_arp_play_mode", "Mode", 0x15, "arp_playmode", true, 5, "05", "UP", 0 },
        { "arpSettings_arp_play_octave", "Octave", 0x12, "arp_playoctave", true, 3, "03", " Oct 2", 0 },
        { "arpSettings_arp_play_Tempo_Taps", "Tempo Taps", 0x13, "arp_playTempo_Taps", true, 1, "04", "3", 0 },
        { "arpSettings_arp_play_latch", "Latch", 0x17, "arp_playlatch", true, 1, "01", "OFF", 0 },
        { "arpSettings_arp_play_swing", "Swing", 0x18, "arp_playswing", true, 10, "0A", "OFF", 0 },
        { "joystick_pb_range_PB_Range", "Semitones", 0x24, "pb_rangePB_Range", true, 5, "06", " 2", 0 },
        { "joystick_joystick_x_js_x_mode", "X Mode", 0x1E, "joystick_xjs_x_mode", true, 2, "03", "PITCHBEND", 0 },
        { "joystick_joystick_x_js_x_cc1_num", "X CC1 num", 0x20, "joystick_xjs_x_cc1_num", false, 1, "01", "", 0 },
        { "joystick_joystick_x_js_x_cc2_num", "X CC2 num", 0x21, "joystick_xjs_x_cc2_num", false, 127, "7F", "", 0 },
        { "joystick_joystick_y_js_y_mode", "Y Mode", 0x1F, "joystick_yjs_y_mode", true, 1, "02", "PITCHBEND", 0 },
        { "joystick_joystick_y_js_y_cc1_num", "Y CC1 num", 0x22, "joystick_yjs_y_cc1_num", false, 64, "40", "", 0 },
        { "joystick_joystick_y_js_y_cc2_num", "Y CC2 num", 0x23, "joystick_yjs_y_cc2_num", false, 5, "05", "", 0 },
    };

    // Knob k: CC number, Min and Max at 0x30, 0x3C and 0x48 plus k - 1.
    for (int k = 1; k <= 12; ++k)
    {
        const juce::String n (k);
        // Each first is the command of knob 1, and the three blocks of 12 follow each other
        // without a gap: 0x30 to 0x3B, 0x3C to 0x47, 0x48 to 0x53.
        const struct { const char* param; const char* label; int first; double defaultValue; } knob[] = {
            { "_cc_num", "CC num", 0x30, 0 }, { "_cc_low", "Min", 0x3C, 0 }, { "_cc_high", "Max", 0x48, 127 } };
        for (const auto& part : knob)
        {
            // Gives the three parts of a knob different values, so that mixed-up commands show.
            // The remainders are 6, 4 and 2: knob 1 gets 16, 14 and 12, knob 12 gets 126, 124 and
            // 122. All stay within one data byte and none equals its default of 0 or 127.
            const int value = 10 * k + part.first % 7;
            // The knob number appears twice in both the name and the description: knob 12's Max is
            // "knobs_knob12_knob12_cc_high", described as "knob12knob12_cc_high".
            rows.push_back ({ "knobs_knob" + n + "_knob" + n + part.param, part.label, part.first + k - 1,
                              "knob" + n + "knob" + n + part.param, false, (double) value,
                              juce::String::toHexString (value).paddedLeft ('0', 2).toUpperCase(), "", part.defaultValue });
        }
    }
    return rows;
}

// Only the command is turned into hex here; the value must already be hex text. Command 0x10 with
// "01" gives "F0 00 20 32 7F 46 10 01 F7".
juce::String setMessage (int command, const juce::String& value)
{
    return "F0 00 20 32 7F 46 " + juce::String::toHexString (command).paddedLeft ('0', 2).toUpperCase() + " " + value + " F7";
}

using ZorvinSettings = pagetest::PageFixture<ZorvinDeviceSettingsV010000>;

} // namespace

// Each row goes through two directions in turn: the value arrives from the device and must stay
// unsent, then the user picks the same value and exactly one message must follow.
TEST_F (ZorvinSettings, EveryControlSendsItsSetMessageWithItsDescription)
{
    // The page sends nothing until defaults have been restored once, so without this call the
    // picks below would record no message.
    page.setDefaults();
    ASSERT_TRUE (sender.sent.empty());

    const auto rows = settingsRows();
    // Has to stop the test on a mismatch, because the loop indexes the panel's controls by row
    // number.
    ASSERT_EQ (rows.size(), page.getPanel().getControls().size());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        EXPECT_EQ (page.getPanel().getControls()[i].name, row.name) << "catalogue order";
        auto& label = child<juce::Label> (row.name + "Label");
        EXPECT_EQ (label.getText(), row.label) << row.name;

        // The device's value is shown without being sent back; then the user picks it.
        sender.sent.clear();
        // A combo's single value byte is read back from its hex text. That would fail for the
        // tempo slider, whose "02 00 48" would read as 0x020048 instead of 200, so sliders take
        // pick.
        const int deviceValue = row.combo ? row.sentValue.getHexValue32() : (int) row.pick;
        page.updateParameter (row.command, deviceValue, juce::sendNotificationSync);
        EXPECT_EQ (page.getParameterValue (row.command), deviceValue) << row.name;
        if (row.combo)
        {
            EXPECT_EQ (child<juce::ComboBox> (row.name).getSelectedItemIndex(), (int) row.pick) << row.name;
        }
        EXPECT_TRUE (sender.sent.empty()) << row.name;
        // The widget already shows the picked value after updateParameter. Moving it back to its
        // default makes the following pick a real change, which is what triggers the message.
        page.setDefaults();

        if (row.combo)
        {
            auto& box = child<juce::ComboBox> (row.name);
            EXPECT_EQ (label.getAttachedComponent(), &box);
            box.setSelectedItemIndex ((int) row.pick, juce::sendNotificationSync);
        }
        else
        {
            auto& knob = child<juce::Slider> (row.name);
            EXPECT_EQ (knob.getSliderStyle(), juce::Slider::Rotary);
            EXPECT_EQ (knob.getTextBoxWidth(), 40);
            EXPECT_EQ (label.getAttachedComponent(), &knob);
            knob.setValue (row.pick, juce::sendNotificationSync);
        }

        // Stops the test unless there is exactly one message; this also guards the access to
        // sent[0] below.
        ASSERT_EQ (sender.sent.size(), 1u) << row.name;
        EXPECT_EQ (hex (sender.sent[0].bytes), setMessage (row.command, row.sentValue)) << row.name;
        EXPECT_EQ (sender.sent[0].description, row.description);
    }

    // The tempo's three forms, the knob 12 example and a value past the slider's range.
    struct Case { int command; double value; const char* bytes; const char* description; };
    // A tempo of 120 or 127 fits one data byte. 128 goes out as 02 00 and the rest above 128, here
    // 00, and 200 likewise as 02 00 48, since 200 - 128 = 72. 300 goes out as 00 and then its high
    // and low byte, 01 2C. The order matters: 500 is cut to 300, and only because 128 stands
    // before it does the slider move and send.
    const Case cases[] = {
        { 0x16, 300, "F0 00 20 32 7F 46 16 00 01 2C F7", "arp_tempoBPM" },
        { 0x16, 120, "F0 00 20 32 7F 46 16 78 F7", "arp_tempoBPM" },
        { 0x16, 127, "F0 00 20 32 7F 46 16 7F F7", "arp_tempoBPM" },
        { 0x16, 128, "F0 00 20 32 7F 46 16 02 00 00 F7", "arp_tempoBPM" },
        { 0x16, 500, "F0 00 20 32 7F 46 16 00 01 2C F7", "arp_tempoBPM" },
        { 0x53, 100, "F0 00 20 32 7F 46 53 64 F7", "knob12knob12_cc_high" },
        { 0x4E, 3, "F0 00 20 32 7F 46 4E 03 F7", "knob7knob7_cc_high" },
    };
    for (const auto& c : cases)
    {
        sender.sent.clear();
        slider (c.command).setValue (c.value, juce::sendNotificationSync);
        ASSERT_EQ (sender.sent.size(), 1u) << c.value;
        EXPECT_EQ (hex (sender.sent[0].bytes), c.bytes);
        EXPECT_EQ (sender.sent[0].description, c.description);
    }

    // 250 lies in the packed range, yet the page must report the plain number and not the packed
    // bytes. No control has command 0x25, and its value reads as 0.
    slider (0x16).setValue (250, juce::sendNotificationSync);
    EXPECT_EQ (page.getParameterValue (0x16), 250);
    EXPECT_EQ (page.getParameterValue (0x25), 0);

    // Transpose "-12" is device value 0.
    sender.sent.clear();
    // at (0) throws when nothing was sent, so a lost message fails the test instead of reading
    // past the end.
    combo (0x19).setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (hex (sender.sent.at (0).bytes), "F0 00 20 32 7F 46 19 00 F7");
}

TEST_F (ZorvinSettings, BusyDeviceAndUnfilledPageHoldBackWhatTheyMust)
{
    // Before the first defaults restore nothing is sent.
    combo (0x17).setSelectedItemIndex (1, juce::sendNotificationSync);
    slider (0x20).setValue (9, juce::sendNotificationSync);
    EXPECT_TRUE (sender.sent.empty());

    // While a sync runs a combo change is dropped and a slider change goes out.
    page.setDefaults();
    device.setStatus (DeviceStatus::DEVICE_BUSY);
    // The restore above has put this list back to its default, so index 1 is a real change and the
    // silence comes from the busy status.
    combo (0x17).setSelectedItemIndex (1, juce::sendNotificationSync);
    slider (0x20).setValue (12, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 7F 46 20 0C F7");
}

// Hands values straight to updateParameter, including ones that no list item stands for, a tempo
// below the slider's range and a command without a control.
TEST_F (ZorvinSettings, DeviceValuesAreShownWithoutBeingSentBack)
{
    page.setDefaults();

    // command, value, the text the combo box then shows (for a slider, its value)
    struct Case { int command; int value; const char* shown; };
    // The cases build on each other: a value without an item leaves the text of the case before
    // it, so 25 still shows "12" and Tempo Taps 0 still shows "4". Tempo 5 is raised to the
    // slider's lowest value, 20. Command 0x54 is one past the last knob's Max, so no control is
    // found.
    const Case cases[] = {
        { 0x19, 0, "-12" }, { 0x19, 24, "12" }, { 0x19, 25, "12" },   // 25 is no device value: unchanged
        { 0x19, 12, "0" }, { 0x1A, 6, "3" }, { 0x1E, 1, "PITCHBEND" }, { 0x12, 0, "Oct 1" },
        { 0x24, 2, " 2" }, { 0x24, 0, " 2" }, { 0x13, 4, "4" }, { 0x13, 0, "4" }, { 0x18, 10, " 75%" },
        { 0x16, 300, "300" }, { 0x16, 240, "240" }, { 0x16, 5, "20" }, { 0x48, 99, "99" }, { 0x54, 1, nullptr },
    };
    for (const auto& c : cases)
    {
        page.updateParameter (c.command, c.value, juce::sendNotification);
        const auto* control = page.getPanel().findControl (c.command);
        if (c.shown == nullptr)
        {
            EXPECT_EQ (control, nullptr);
            continue;
        }
        // Just one of the two widget pointers is used per control; the slider is read only when
        // there is no combo box.
        const auto shown = control->combo != nullptr ? control->combo->getText()
                                                     : juce::String ((int) control->slider->getValue());
        EXPECT_EQ (shown, c.shown) << c.command << " = " << c.value;
    }
    // With sendNotification the JUCE widgets post their change callbacks instead of calling them
    // at once. The message loop has to run first, or the empty list would prove nothing.
    pagetest::pump();
    EXPECT_TRUE (sender.sent.empty());
}

TEST_F (ZorvinSettings, DefaultsRestoreEveryControlAndSendNothing)
{
    const auto rows = settingsRows();

    // The state of a fresh panel is its defaults; the two list defaults that name no item text
    // resolve through the device values ("1" is "Oct 2") and the trimmed texts ("2" is " 2").
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const auto& row : rows)
        {
            if (row.combo)
            {
                EXPECT_EQ (child<juce::ComboBox> (row.name).getText(), row.shownDefault) << row.name;
            }
            else
            {
                EXPECT_EQ (child<juce::Slider> (row.name).getValue(), row.defaultNumber) << row.name;
            }
        }

        // Away from every default, then restored.
        for (const auto& row : rows)
        {
            // Moves the control silently, so that the check for an empty sender covers only what
            // the restore itself does.
            if (row.combo)
                child<juce::ComboBox> (row.name).setSelectedItemIndex ((int) row.pick, juce::dontSendNotification);
            else
                child<juce::Slider> (row.name).setValue (row.pick, juce::dontSendNotification);
        }
        page.setDefaults();
    }
    EXPECT_TRUE (sender.sent.empty());
    EXPECT_TRUE (page.isReady());

    juce::ValueTree defaults ("root");
    // True asks for the defaults, false for the current values. Properties follow the panel's
    // order and are named by command in four hex digits, from 0x19 for the first to 0x53 for the
    // last.
    page.getValueTree (defaults, true);
    ASSERT_EQ (defaults.getNumProperties(), 57);
    EXPECT_EQ (defaults.getPropertyName (0).toString(), "Zorvin-0019");
    EXPECT_EQ (defaults.getPropertyName (56).toString(), "Zorvin-0053");
    // The tree keeps the default as it was written, "1", and not the text " Oct 2" that the list
    // shows for it.
    EXPECT_EQ (defaults["Zorvin-0012"].toString(), "1");
    EXPECT_EQ (defaults["Zorvin-0024"].toString(), "2");
    EXPECT_TRUE (defaults["Zorvin-0016"].isInt());
    EXPECT_EQ ((int) defaults["Zorvin-0016"], 120);
    EXPECT_EQ ((int) defaults["Zorvin-0048"], 127);
    // These indices count from 1: 8 is the BPM slider, the eighth row, and 5 is CV mode. With 57
    // controls, 58 is one past the end and gives a void value.
    EXPECT_EQ (page.getWidgetValue (8, true), juce::var (120));
    EXPECT_EQ (page.getWidgetValue (5, true).toString(), "V/Oct");
    EXPECT_TRUE (page.getWidgetValue (58, true).isVoid());
}

// Saves four changed controls, restores the defaults, loads the tree back and watches what is
// sent; then loads an empty tree and sets single values by index.
TEST_F (ZorvinSettings, StoredValuesRoundTripAndAnEmptyTreeKeepsTheLists)
{
    page.setDefaults();
    combo (0x17).setSelectedItemIndex (1, juce::sendNotificationSync);     // " ON"
    combo (0x24).setSelectedItemIndex (4, juce::sendNotificationSync);     // " 5"
    slider (0x16).setValue (287, juce::sendNotificationSync);
    slider (0x47).setValue (33, juce::sendNotificationSync);
    // Drops the messages of the four edits above, so that only those caused by the load are
    // counted.
    sender.sent.clear();

    juce::ValueTree stored ("root");
    page.getValueTree (stored, false);
    EXPECT_EQ (stored["Zorvin-0017"].toString(), " ON");
    EXPECT_EQ ((double) stored["Zorvin-0016"], 287.0);

    // Without this restore the controls would already hold the stored values, and the load would
    // change and send nothing.
    page.setDefaults();
    page.setFromValueTree (stored, juce::sendNotification);
    juce::ValueTree again ("root");
    page.getValueTree (again, false);
    EXPECT_TRUE (again.isEquivalentTo (stored));

    // The changed values, and only those, reach the device once the load has returned.
    EXPECT_TRUE (sender.sent.empty());
    pagetest::pump();
    juce::StringArray sent;
    for (auto& s : sender.sent)
        sent.add (pagetest::hex (s.bytes));
    // Sorting frees the check from the order in which the posted callbacks run. Tempo 287 is 256 +
    // 31, hence 00 01 1F; 33 is 0x21; item 4 of the 0x24 list, " 5", goes out as 05.
    sent.sort (false);
    EXPECT_EQ (sent.joinIntoString (" | "), "F0 00 20 32 7F 46 16 00 01 1F F7 | F0 00 20 32 7F 46 17 01 F7 | "
                                            "F0 00 20 32 7F 46 24 05 F7 | F0 00 20 32 7F 46 47 21 F7");

    // Stored "ON" selects " ON"; a missing key leaves a list alone and sets a slider to 0 within its range.
    sender.sent.clear();
    page.setFromValueTree (juce::ValueTree ("root"), juce::dontSendNotification);
    EXPECT_EQ (combo (0x17).getText(), " ON");
    EXPECT_EQ (combo (0x24).getText(), " 5");
    // A missing value counts as 0, which the tempo slider raises to its minimum of 20, while the
    // 0x48 slider, with a default of 127, really drops to 0.
    EXPECT_EQ (slider (0x16).getValue(), 20.0);
    EXPECT_EQ (slider (0x48).getValue(), 0.0);

    // The index counts from 1 here too: 13 is Latch (0x17) and 8 is BPM (0x16). 58 is past the
    // last control and must leave the others alone.
    page.setValueByIndex (13, "OFF", juce::dontSendNotification);
    page.setValueByIndex (8, 150, juce::dontSendNotification);
    page.setValueByIndex (58, 1, juce::dontSendNotification);
    EXPECT_EQ (combo (0x17).getText(), "OFF");
    EXPECT_EQ (slider (0x16).getValue(), 150.0);
}

TEST_F (ZorvinSettings, GroupHeightsFollowTheEstimateWidth)
{
    // A panel that was never given a size has no layout to measure: the calculated size is 0 and
    // the required size falls back to 200 by 200.
    ZorvinDevSetV010000Types::ZorvinDevSetV010000Panel unlaid (nullptr);
    EXPECT_EQ (unlaid.calculateSize(), 0);
    EXPECT_EQ (unlaid.getRequiredHeight(), 200);
    EXPECT_EQ (unlaid.getRequiredWidth(), 200);

    // Main items: title, noteplay, midiconf, cvconf, title, arp_tempo, arp_play, title, pb_range,
    // joystick_x, joystick_y, title, knob1 ... knob12.
    struct Case { int width; std::vector<int> groups; int knob; };
    // The groups are listed without the titles, and knob is the height shared by all twelve knob
    // groups. W is the width less 20, not below 0. B is no fixed step from the width: 600 and 880
    // lose 200, 400 and 499 lose 180, and width 10 still gets 220.
    const Case cases[] = {
        { 600, { 26, 26, 26, 136, 94, 26, 212, 212 }, 212 },   // B = 400
        { 400, { 60, 60, 26, 204, 162, 26, 246, 246 }, 322 },  // B = 220
        { 499, { 60, 60, 26, 204, 162, 26, 246, 246 }, 322 },  // B = 319
        { 880, { 26, 26, 26, 102, 60, 26, 102, 102 }, 102 },   // B = 680
        { 10, { 60, 60, 26, 204, 162, 26, 246, 246 }, 322 },   // narrower than 21: W = 0, B = 220
    };
    auto& panel = page.getPanel();
    for (const auto& c : cases)
    {
        // The second pass sets the same size again and must find the same numbers, so neither
        // laying out nor calculateSize may add to an earlier result.
        for (int pass = 0; pass < 2; ++pass)
        {
            // The height of 400 is far less than the content needs; the items must keep their full
            // heights and not be squeezed into it.
            panel.setSize (c.width, 400);
            const auto& items = panel.getMainBox().items;
            ASSERT_EQ (items.size(), 24);

            std::vector<int> heights;
            for (auto& item : items)
                heights.push_back ((int) item.currentBounds.getHeight());

            // Titles are 24 high and stand at positions 0, 4, 7 and 11; the eight group heights
            // fill the places between them.
            const std::vector<int> expected { 24, c.groups[0], c.groups[1], c.groups[2], 24, c.groups[3], c.groups[4],
                                              24, c.groups[5], c.groups[6], c.groups[7], 24 };
            EXPECT_EQ (std::vector<int> (heights.begin(), heights.begin() + 12), expected) << c.width;
            for (int k = 12; k < 24; ++k)
                EXPECT_EQ (heights[(size_t) k], c.knob) << c.width;

            // Each item adds 8 to its height, and 20 comes on top. At width 600 the heights add up
            // to 3398, the 24 gaps to 192, so the result is 3610.
            int sum = 20;
            for (auto h : heights)
                sum += h + 8;
            EXPECT_EQ (panel.calculateSize(), sum);
            EXPECT_EQ (panel.getRequiredWidth(), juce::jmax (0, c.width - 20));
        }
    }

    // At B = 400 the arpeggiator mode group stands in three lines: Mode and Octave, then Tempo Taps
    // and Latch, then Swing.
    panel.setSize (600, 4000);
    // Works for list controls only, since it goes through the combo pointer without a check.
    auto y = [this] (int command) { return page.getPanel().findControl (command)->combo->getY(); };
    EXPECT_EQ (y (0x15), y (0x12));
    EXPECT_EQ (y (0x13), y (0x17));
    EXPECT_EQ (y (0x13) - y (0x15), 26);
    EXPECT_EQ (y (0x18) - y (0x13), 26);
}

// Sends replies through the whole device instead of calling the page, so the decoding of one-byte
// and three-byte values is covered as well.
TEST (ZorvinSettingsOnItsDevice, RepliesOfBothValueWidthsReachThePage)
{
    // Declared before the device, which holds a pointer to it, so that it is destroyed after the
    // device.
    pagetest::RecordingSender sender;
    ZorvinDevice zorvin (std::make_unique<ZorvinDeviceImpV010000> (&sender));
    auto* page = dynamic_cast<ZorvinDeviceSettingsV010000*> (zorvin.getPage (0));
    ASSERT_NE (page, nullptr);
    zorvin.setStatus (DeviceStatus::DEVICE_READY);
    zorvin.resetToDefaults();

    auto reply = [&zorvin] (std::vector<juce::uint8> data)
    {
        // createSysExMessage adds the F0 and F7 itself, so the data must leave them out. The next
        // call runs a pending update on the spot, and the checks can follow without pumping.
        zorvin.addMidiMessage (juce::MidiMessage::createSysExMessage (data.data(), (int) data.size()));
        zorvin.handleUpdateNowIfNeeded();
    };

    // The packed form is decoded as 128 + 0x48 = 128 + 72 = 200.
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x16, 0x02, 0x00, 0x48 });   // tempo 200, packed
    EXPECT_EQ (page->getPanel().findControl (0x16)->slider->getValue(), 200.0);
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x16, 0x00, 0x01, 0x2C });   // 300
    EXPECT_EQ ((int) zorvin.getParameterValue (0, 0x16), 300);
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x17, 0x02, 0x00, 0x48 });   // packed form for another command: ignored
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x16, 0x02 });               // short: nothing read past the end
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x19, 0x05 });               // Transpose -7
    // The short reply holds a single value byte, 2, which the slider raises to its minimum of 20;
    // this replaces the 300 from before.
    EXPECT_EQ (page->getPanel().findControl (0x16)->slider->getValue(), 20.0);
    EXPECT_EQ (page->getPanel().findControl (0x17)->combo->getText(), "OFF");
    // Device value 0 stands for -12, so 5 shows as -7.
    EXPECT_EQ (page->getPanel().findControl (0x19)->combo->getText(), "-7");
    pagetest::pump();
    EXPECT_TRUE (sender.sent.empty());
}
