/*
 * Describes the Dovrin settings panel as a table and draws the playing-step marker on it. Small
 * helpers fill in the control specs, pairing a command number and a key with the builder of its
 * message, and the specs point at looks that live as long as the program. The table is built on
 * first request and handed to the base panel. The only state added here is the current step, which
 * setCurrentStep changes and paint reads.
 */
#include "devices/versioned/dovrin/DovrinDevSetV010000Panel.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"

namespace Lumenstation::DovrinDevSetV010000Types
{

namespace
{
    using Imp = DovrinDeviceImpV010000;

    // Turns a builder of the device class into the form a spec stores. The builder is a template
    // argument, so a misspelt or missing one stops compilation instead of leaving a control
    // without a message.
    template <auto Builder>
    constexpr SettingsMessageBuilder dovrin = callBuilder<Builder>;

    // Step knobs: rotary, 0 to 127 in steps of 0.1, no text box, 60 x 60 beside a 30-pixel label.
    const ControlLook stepKnob = []
    {
        // Only the differences from ControlLook's defaults are set, so the range and the label
        // room come from those defaults; changing them there changes these knobs too.
        ControlLook look;
        look.interval = 0.1;
        look.textBox = juce::Slider::NoTextBox;
        look.textBoxWidth = 40;
        look.itemHeight = 60.0f;
        return look;
    }();

    // A bar as wide as its row, 24 high, whose label is not placed.
    ControlLook makeBar (double minimum, double maximum, double interval)
    {
        ControlLook look;
        look.style = juce::Slider::LinearBar;
        look.minimum = minimum;
        look.maximum = maximum;
        look.interval = interval;
        look.textBoxWidth = 40;
        // These settings belong together: a bar that takes the whole row leaves no place beside
        // it, so no label is attached and no room is kept for one.
        look.spansRow = true;
        look.itemHeight = 24.0f;
        look.labelRoom = 0.0f;
        look.labelAttached = false;
        return look;
    }

    // The output voltages: display only, 0 to 8 V.
    const ControlLook outputBar = []
    {
        // A slider snaps its value to the interval, so 0.001 keeps a voltage to the millivolt:
        // 3.275 stays 3.275.
        auto look = makeBar (0.0, 8.0, 0.001);
        look.textBox = juce::Slider::NoTextBox;
        look.suffix = " V";
        // Disabling stops the user from dragging the bar, while code can still set its value to
        // show a report.
        look.enabled = false;
        return look;
    }();

    // The row C CC number, 1 to 127, with an editable text box above.
    const ControlLook ccNumberBar = []
    {
        // Starting at 1 keeps controller number 0 out of reach, and the interval of 1 allows whole
        // numbers only.
        auto look = makeBar (1.0, 127.0, 1.0);
        look.textBox = juce::Slider::TextBoxAbove;
        return look;
    }();

    const ControlLook keyboard = []
    {
        // A keyboard has no range, hence the zeros; it borrows the bar's full-width layout without
        // a label, then replaces the type and the height.
        auto look = makeBar (0.0, 0.0, 0.0);
        look.type = ControlLook::Type::keyboard;
        look.itemHeight = 120.0f;
        return look;
    }();

    // Lists: 100 x 24 beside a 120-pixel label.
    const ControlLook list = []
    {
        ControlLook look;
        look.type = ControlLook::Type::combo;
        look.itemWidth = 100.0f;
        look.itemHeight = 24.0f;
        look.labelRoom = 120.0f;
        return look;
    }();

    // The spec keeps the address of the look, so stepKnob has to outlive it; as a constant of the
    // namespace it does. No initial value is given, which leaves ControlSpec's own default in
    // force.
    ControlSpec step (const char* param, const char* label, int command, const char* key, SettingsMessageBuilder builder)
    {
        return { param, label, command, key, "slider", &stepKnob, builder };
    }

    // Stores the address of the look it is given, so pass one of the constants above. The direct
    // result of makeBar would be gone after the call and leave the spec with a dangling pointer.
    ControlSpec bar (const char* param, const char* label, int command, const char* key,
                     const ControlLook& look, SettingsMessageBuilder builder, double initial)
    {
        return { param, label, command, key, "slider", &look, builder, initial };
    }

    /** A list whose device values count 1, 2, 3 ... in item order; its default is the device value 1. */
    ControlSpec choice (const char* param, const char* label, int command, const char* key,
                        SettingsMessageBuilder builder, const char* items, const char* values)
    {
        // The 0.0 only fills the place of the numeric initial value, because a list takes its
        // default from the last string. Items and values pair by position, so both need the same
        // count: with "Low, High" and "1,2", High stands for device value 2.
        return { param, label, command, key, "combo_stringlist", &list, builder, 0.0, items, values, "1" };
    }

    PanelCatalogue makeCatalogue()
    {
        // The step commands start at 0x10, 0x20 and 0x30 for channels A, B and C, so step 3 of B
        // is 0x20 + 2 = 0x22. Step keys are numbered separately (that knob has dovrin-0013), while
        // from 0x41 on the digits of a key repeat those of its command. The position of a row
        // matters beyond its looks, since the sync follows it, and a changed key would no longer
        // match stored files.
        return PanelCatalogue {
            {
                { "seqSteps", "Sequencer steps", {
                    { "CHA_row", "Channel A", {
                        step ("CHA_1", "1", 0x10, "dovrin-0001", dovrin<&Imp::buildCHARowCHA1>),
                        step ("CHA_2", "2", 0x11, "dovrin-0002", dovrin<&Imp::buildCHARowCHA2>),
                        step ("CHA_3", "3", 0x12, "dovrin-0003", dovrin<&Imp::buildCHARowCHA3>),
                        step ("CHA_4", "4", 0x13, "dovrin-0004", dovrin<&Imp::buildCHARowCHA4>),
                        step ("CHA_5", "5", 0x14, "dovrin-0005", dovrin<&Imp::buildCHARowCHA5>),
                        step ("CHA_6", "6", 0x15, "dovrin-0006", dovrin<&Imp::buildCHARowCHA6>),
                        step ("CHA_7", "7", 0x16, "dovrin-0007", dovrin<&Imp::buildCHARowCHA7>),
                        step ("CHA_8", "8", 0x17, "dovrin-0008", dovrin<&Imp::buildCHARowCHA8>) } },
                    { "CHB_row", "Channel B", {
                        step ("CHB_1", "1", 0x20, "dovrin-0011", dovrin<&Imp::buildCHBRowCHB1>),
                        step ("CHB_2", "2", 0x21, "dovrin-0012", dovrin<&Imp::buildCHBRowCHB2>),
                        step ("CHB_3", "3", 0x22, "dovrin-0013", dovrin<&Imp::buildCHBRowCHB3>),
                        step ("CHB_4", "4", 0x23, "dovrin-0014", dovrin<&Imp::buildCHBRowCHB4>),
                        step ("CHB_5", "5", 0x24, "dovrin-0015", dovrin<&Imp::buildCHBRowCHB5>),
                        step ("CHB_6", "6", 0x25, "dovrin-0016", dovrin<&Imp::buildCHBRowCHB6>),
                        step ("CHB_7", "7", 0x26, "dovrin-0017", dovrin<&Imp::buildCHBRowCHB7>),
                        step ("CHB_8", "8", 0x27, "dovrin-0018", dovrin<&Imp::buildCHBRowCHB8>) } },
                    { "CHC_row", "Channel C", {
                        step ("CHC_1", "1", 0x30, "dovrin-0021", dovrin<&Imp::buildCHCRowCHC1>),
                        step ("CHC_2", "2", 0x31, "dovrin-0022", dovrin<&Imp::buildCHCRowCHC2>),
                        step ("CHC_3", "3", 0x32, "dovrin-0023", dovrin<&Imp::buildCHCRowCHC3>),
                        step ("CHC_4", "4", 0x33, "dovrin-0024", dovrin<&Imp::buildCHCRowCHC4>),
                        step ("CHC_5", "5", 0x34, "dovrin-0025", dovrin<&Imp::buildCHCRowCHC5>),
                        step ("CHC_6", "6", 0x35, "dovrin-0026", dovrin<&Imp::buildCHCRowCHC6>),
                        step ("CHC_7", "7", 0x36, "dovrin-0027", dovrin<&Imp::buildCHCRowCHC7>),
                        step ("CHC_8", "8", 0x37, "dovrin-0028", dovrin<&Imp::buildCHCRowCHC8>) } } } },
                { "keyBoard_panel", "Output monitor", {
                    // the keyboard shows the notes the device reports (0x44); it has no value of its own, and
                    // its place here is the place of 0x44 in the sync
                    { "keybed", "MIDI Out notes", { { "kv", "Keyboard", 0x44, nullptr, "keyboard", &keyboard } } },
                    { "CHA_out", "Voltage output A", { bar ("A_out", "A_out", 0x41, "dovrin-0041", outputBar, dovrin<&Imp::buildCHAOutAOut>, 0.0) } },
                    { "CHB_out", "Voltage output B", { bar ("B_out", "B_out", 0x42, "dovrin-0042", outputBar, dovrin<&Imp::buildCHBOutBOut>, 0.0) } },
                    { "CHC_out", "Voltage output C", { bar ("C_out", "C_out", 0x43, "dovrin-0043", outputBar, dovrin<&Imp::buildCHCOutCOut>, 0.0) } } } },
                { "rowCSettings", "Row C configuration", {
                    { "rowc_settings_mode", "Mode", {
                        choice ("RowCMode", "Mode", 0x45, "dovrin-0045", dovrin<&Imp::buildRowcSettingsModeRowCMode>,
                                "Velocity, Control Change", "1,2") } },
                    { "rowc_settings_cc_num", "CC Num", {
                        bar ("CCNum", "CCNum", 0x46, "dovrin-0046", ccNumberBar, dovrin<&Imp::buildRowcSettingsCcNumCCNum>, 64.0) } } } },
                // Four of the keys carry the Orvane prefix: stored Dovrin files hold them so.
                { "midiSettings", "MIDI Settings", {
                    { "midiSettings", "", {
                        choice ("ch_A_midi_channel", "Row A midi ch", 0x47, "orvane-0047", dovrin<&Imp::buildMidiSettingschAMidiChannel>,
                                "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"),
                        choice ("ch_C_midi_channel", "Row C midi ch", 0x48, "orvane-0048", dovrin<&Imp::buildMidiSettingschCMidiChannel>,
                                "Ch A, Ch B, Both", "1,2,3"),
                        choice ("ch_A_midi_channel_source", "Midi ch Source", 0x49, "orvane-0049",
                                dovrin<&Imp::buildMidiSettingschAMidiChannelSource>, "DIP Switch, User", "1,2") } } } },
                { "otherSettings", "Other Settings", {
                    { "otherSettings", "", {
                        choice ("TrigLevelMode", "Trig Level Mode", 0x50, "dovrin-0050", dovrin<&Imp::buildOtherSettingsTrigLevelMode>,
                                "Low, High", "1,2"),
                        choice ("Scale", "Scale", 0x51, "orvane-0051", dovrin<&Imp::buildOtherSettingsScale>,
                                "1/4, 1/8, 1/16", "1,2,3") } } } },
            },
            PageRules {}
        };
    }
}

const PanelCatalogue& DovrinDevSetV010000Panel::getDovrinCatalogue()
{
    // Built on the first call, once even if threads race for it, and shared by the panels from
    // then on. The reference stays valid until the program ends.
    static const PanelCatalogue catalogue = makeCatalogue();
    return catalogue;
}

DovrinDevSetV010000Panel::DovrinDevSetV010000Panel (SettingsPage* page)
    : SettingsPanel (getDovrinCatalogue(), page)
{
}

void DovrinDevSetV010000Panel::setCurrentStep (int step)
{
    // Steps count from 0, so the eight knobs take 0 to 7, and a negative step removes the marker.
    // The repaint is only requested here; the drawing happens later, from the stored step.
    currentStep = step;
    repaint();
}

void DovrinDevSetV010000Panel::paint (juce::Graphics& g)
{
    // The base paints first, because its drawing would otherwise cover the marker.
    SettingsPanel::paint (g);

    // The playing step: a white marker above its knobs, 90 pixels per step.
    if (currentStep >= 0)
    {
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        // The marker's left edge is 200 + 90 * step: 200 for the first step and 830 for the
        // eighth. The 90 matches a 60-pixel knob plus its 30-pixel label, so a change to the step
        // look has to be repeated here.
        g.fillRoundedRectangle (200.0f + 90.0f * (float) currentStep, 30.0f, 70.0f, 10.0f, 3.0f);
    }
}

} // namespace Lumenstation::DovrinDevSetV010000Types
