/*
 * Describes the settings panel as data, in four sections of groups and controls. list() and knob()
 * turn a command into a control spec with its key and builder, and makeCatalogue() writes out
 * three sections by hand and fills the fourth from knobGroup(), once for each of the twelve knobs.
 * getZorvinCatalogue() keeps the finished catalogue, which the constructor passes to
 * SettingsPanel. The specs hold pointers to the looks, so the looks are namespace constants that
 * outlive any one panel.
 */
#include "devices/versioned/zorvin/ZorvinDevSetV010000Panel.h"
#include "devices/versioned/zorvin/ZorvinPanelSupport.h"

namespace Lumenstation::ZorvinDevSetV010000Types
{

namespace
{
    using ZorvinPanelSupport::keep;
    using ZorvinPanelSupport::keyOf;
    // Refers to the callable, not to its result: the builders are fetched only where builders() is
    // called, while the catalogue is being made.
    const auto& builders = ZorvinPanelSupport::settingsBuilders;

    ControlLook comboLook (float width, float labelRoom)
    {
        ControlLook look;
        look.type = ControlLook::Type::combo;
        look.itemWidth = width;
        look.itemHeight = 24.0f;
        look.labelRoom = labelRoom;
        return look;
    }

    // The type is not set, so these looks rely on the one ControlLook starts with.
    ControlLook sliderLook (double minimum, double maximum)
    {
        ControlLook look;
        look.minimum = minimum;
        look.maximum = maximum;
        look.textBoxWidth = 40;
        look.itemWidth = 80.0f;
        look.itemHeight = 100.0f;
        look.labelRoom = 80.0f;
        return look;
    }

    // Combo boxes are 80 or 100 wide and 24 high with 80 (or 120) pixels of label room on their
    // left; every slider is a rotary knob of 80 x 100 with an editable 40 x 24 text box below.
    const ControlLook combo80 = comboLook (80.0f, 80.0f);
    const ControlLook combo100 = comboLook (100.0f, 80.0f);
    const ControlLook combo100Wide = comboLook (100.0f, 120.0f);
    const ControlLook byteKnob = sliderLook (0.0, 127.0);
    // The upper end, 300, does not fit into eight bits, which is why makeCatalogue() raises
    // valueBits to 16.
    const ControlLook tempoKnob = sliderLook (20.0, 300.0);

    // Shown from 1 but sent from 0: channel 10 stands at the same position as value 9. Both lists
    // need the same number of entries in the same order.
    const char* const channels = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
    const char* const channelValues = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
    const char* const joystickModes = "PITCHBEND, CC1, CC2";

    // The items and values are comma-separated lists matched by position, and defaultText names an
    // item by its text, not by its value. The 0.0 fills the numeric start value, which matters to
    // knob() only.
    ControlSpec list (const char* param, const char* label, int command, const ControlLook& look,
                      const char* items, const char* values, const char* defaultText)
    {
        return { param, label, command, keyOf (command), "combo_stringlist", &look, builders().at (command),
                 0.0, items, values, defaultText };
    }

    // The item list, value list and default text are left out and keep their defaults; a knob
    // starts from the number in initial.
    ControlSpec knob (const char* param, const char* label, int command, const ControlLook& look, double initial)
    {
        return { param, label, command, keyOf (command), "slider", &look, builders().at (command), initial };
    }

    // The commands are grouped by kind, not by knob: twelve CC numbers from 0x30, twelve minimums
    // from 0x3c, twelve maximums from 0x48. Knob 3 therefore has 0x32, 0x3e and 0x4a, and knob 12
    // ends the blocks with 0x3b, 0x47 and 0x53. k has to stay within 1 to 12, or a command would
    // fall into a neighbouring block.
    RowSpec knobGroup (int k)
    {
        const auto name = "knob" + juce::String (k);
        // Builds names such as "knob3_cc_low". The joined string is a temporary, so it goes
        // through keep() before the spec takes it as text.
        auto param = [&name] (const char* what) { return keep (name + "_" + what); };

        return { keep (name), keep ("Knob" + juce::String (k)), {
                     knob (param ("cc_num"), "CC num", 0x30 + k - 1, byteKnob, 0.0),
                     knob (param ("cc_low"), "Min", 0x3c + k - 1, byteKnob, 0.0),
                     knob (param ("cc_high"), "Max", 0x48 + k - 1, byteKnob, 127.0) } };
    }

    PanelCatalogue makeCatalogue()
    {
        // Several values are offsets or positions, not the number shown. Transpose adds 12, so -12
        // is 0, no transposition is 12 and +12 is 24; Octave adds 3, so -3 is 0 and 0 is 3. Tempo
        // Taps and the pitch bend range use the shown number itself, and the joystick modes count
        // from 1, so CC1 is 2.
        PanelCatalogue catalogue {
            {
                { "generalSettings", "General Settings", {
                    { "noteplay", "Note play", {
                        list ("Transpose", "Transpose", 0x19, combo80,
                              "-12,-11,-10,-9,-8,-7,-6,-5,-4,-3,-2,-1,0,1,2,3,4,5,6,7,8,9,10,11,12",
                              "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24", "0"),
                        list ("Octave", "Octave", 0x1a, combo80, "-3,-2,-1,0,1,2,3", "0,1,2,3,4,5,6", "0") } },
                    { "midiconf", "MIDI channel", {
                        list ("Keybed_midi_ch", "Keybed/Controls", 0x1b, combo80, channels, channelValues, "1"),
                        list ("Pad_midi_ch", "PADs", 0x1c, combo80, channels, channelValues, "1") } },
                    { "cvconf", "CV output", {
                        list ("cv_mode", "CV mode", 0x1d, combo80, "V/Oct, Hz/V", "0,1", "V/Oct") } } } },
                { "arpSettings", "Arpeggiator Settings", {
                    { "arp_tempo", "Sync and Tempo", {
                        list ("on_off", "Status", 0x10, combo80, "OFF, ON", "0,1", "OFF"),
                        list ("Sync_Mode", "Sync Mode", 0x14, combo100, "Internal, MIDI, USB", "0,1,2", "Internal"),
                        knob ("BPM", "BPM", 0x16, tempoKnob, 120.0),
                        list ("time_div", "Time Division", 0x11, combo80,
                              "1/4, 1/4T, 1/8, 1/8T, 1/16, 1/16T, 1/32, 1/32T", "0,1,2,3,4,5,6,7", "1/4") } },
                    { "arp_play", "Mode", {
                        list ("mode", "Mode", 0x15, combo80, "UP, DOWN, EXCL, INCL, ORDER, RAND", "0,1,2,3,4,5", "UP"),
                        list ("octave", "Octave", 0x12, combo80, "Oct 1, Oct 2, Oct 3, Oct 4", "0,1,2,3", "1"),
                        list ("Tempo_Taps", "Tempo Taps", 0x13, combo100, "3,4", "3,4", "3"),
                        list ("latch", "Latch", 0x17, combo100Wide, "OFF, ON", "0,1", "OFF"),
                        list ("swing", "Swing", 0x18, combo100Wide,
                              "OFF, 53%, 55%, 57%, 59%, 61%, 64%, 67%, 70%, 73%, 75%", "0,1,2,3,4,5,6,7,8,9,10", "OFF") } } } },
                { "joystick", "Joystick Settings", {
                    { "pb_range", "PitchBend Range", {
                        list ("PB_Range", "Semitones", 0x24, combo100Wide, "1, 2, 3, 4, 5, 6", "1,2,3,4,5,6", "2") } },
                    { "joystick_x", "X axis", {
                        list ("js_x_mode", "X Mode", 0x1e, combo100Wide, joystickModes, "1,2,3", "PITCHBEND"),
                        knob ("js_x_cc1_num", "X CC1 num", 0x20, byteKnob, 0.0),
                        knob ("js_x_cc2_num", "X CC2 num", 0x21, byteKnob, 0.0) } },
                    { "joystick_y", "Y axis", {
                        list ("js_y_mode", "Y Mode", 0x1f, combo100Wide, joystickModes, "1,2,3", "PITCHBEND"),
                        knob ("js_y_cc1_num", "Y CC1 num", 0x22, byteKnob, 0.0),
                        knob ("js_y_cc2_num", "Y CC2 num", 0x23, byteKnob, 0.0) } } } },
                { "knobs", "Knobs Settings", {} },
            },
            PageRules {}
        };

        // back() has to be the "knobs" section, which starts out empty; a section added after it
        // would receive the twelve knob groups instead.
        for (int k = 1; k <= 12; ++k)
            catalogue.sections.back().rows.push_back (knobGroup (k));

        // The tempo is 16 bits wide; every other value is below 128.
        catalogue.rules.valueBits = 16;
        return catalogue;
    }
}

// The catalogue is made on the first call and then shared, so a panel created later does not build
// it again.
const PanelCatalogue& ZorvinDevSetV010000Panel::getZorvinCatalogue()
{
    static const PanelCatalogue catalogue = makeCatalogue();
    return catalogue;
}

ZorvinDevSetV010000Panel::ZorvinDevSetV010000Panel (SettingsPage* page)
    : SettingsPanel (getZorvinCatalogue(), page)
{
}

} // namespace Lumenstation::ZorvinDevSetV010000Types
