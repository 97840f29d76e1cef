/*
 * Builds the settings panels by describing each one as a table of captions, parameter numbers and
 * choices. Every constructor works out the number of its mode parameter, hands it to a PanelRows,
 * adds the mode row with first() and then one row() per mode. PanelRows creates the matching
 * controls on the panel and ties their visibility to the mode parameter. A few panels keep the
 * components row() returns, to add enable rules that depend on a second parameter.
 */
#include "CastelControlPanels.h"
#include "devices/core/NoteNames.h"
#include "CastelColourBox.h"

namespace Lumenstation::Castel
{

namespace
{
    const juce::String channels ("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,USER");
    const juce::String options ("Gate,Toggle"), mmc ("Start,Stop,Record"), offOn ("OFF,ON");
    const juce::String modes ("OFF,Midi Note,Switched Control,Patch Change,MMC");
    // This and the next marker are recognised by their text in PanelRows::row, so no real item
    // list may be spelled exactly like them.
    const char* const notes = "NOTES";   // stands for the 128 note names
    const char* const colour = "COLOUR"; // a colour box

    // Joined with commas because addComboBox takes its choices as one comma-separated string.
    juce::String noteNames() { return midiNoteNames (-1).joinIntoString (","); }

    /** One control of a mode row: a combo box (items), a colour box or, with no items, a slider. */
    struct Entry
    {
        const char* caption;
        int parameter;
        // Left out, it stays empty and the entry becomes a slider; step matters only in that case.
        juce::String items {};
        double step = 1.0;
    };
}

/** Adds the rows of one control's panel. */
class PanelRows
{
public:
    // Keeps a reference to the panel, so it must not outlive it; the constructors below use it as
    // a local helper.
    PanelRows (CastelSettingsPanel& p, int modeParameter) : panel (p), mode (modeParameter) {}

    /** The first row: mode and, with a name, the name button. */
    void first (const juce::String& modeItems, const juce::String& nameCaption = {}, int firstName = -1)
    {
        // This row gets no rule, so the mode choice stays reachable whatever mode is set.
        auto& row = panel.addRow ({});
        panel.addComboBox (row, mode, "Mode", modeItems);
        // The default of -1 means no name button, as for the DAW buttons and the single controls.
        if (firstName >= 0)
            panel.addNameButton (row, firstName, nameCaption);
    }

    /** A row shown while the mode holds value, or always when value is negative. */
    std::vector<juce::Component*> row (const juce::String& title, int value, std::initializer_list<Entry> entries)
    {
        auto& r = panel.addRow (title);
        std::vector<juce::Component*> made;
        for (const auto& e : entries)
        {
            // Both markers are tested before the general case, because they aren't empty and would
            // otherwise become combo boxes with a single item.
            if (e.items == colour)
                made.push_back (panel.addColourBox (r, e.parameter, e.caption));
            else if (e.items == notes)
                made.push_back (panel.addComboBox (r, e.parameter, e.caption, noteNames()));
            else if (e.items.isNotEmpty())
                made.push_back (panel.addComboBox (r, e.parameter, e.caption, e.items));
            else
                made.push_back (panel.addSlider (r, e.parameter, e.caption, e.step));
        }

        // The first and last value of the rule's range are the same, which ties the row to exactly
        // one mode.
        if (value >= 0)
        {
            // The label needs a rule of its own, or the titles of hidden rows would remain on the
            // panel.
            panel.addRule (mode, value, value, ParameterUiCoordinator::show, r.label.get());
            for (auto* c : made)
                panel.addRule (mode, value, value, ParameterUiCoordinator::show, c);
        }
        // In the order of the entries, so a caller can pick a control by its position in the
        // table.
        return made;
    }

private:
    CastelSettingsPanel& panel;
    const int mode;
};

//==============================================================================
KnobSettingsPanel::KnobSettingsPanel (int i, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "Knob " + juce::String (i + 1) + " Settings")
{
    // Each knob has its own block of knobSize parameters with the mode first: knob 0 starts at
    // knobBase, knob 2 at knobBase + 2 * knobSize. The rows add fixed offsets to that start.
    const int f = knobBase + knobSize * i;
    nameDialogTitle = "Edit Knob Name";
    PanelRows rows (*this, f);
    // Modes count from 0, so ABSOLUTE is 1 and RELATIVE 3 is 4, matching the values given to the
    // rows. OFF is 0, has no row and leaves only this one visible.
    rows.first ("OFF,ABSOLUTE,RELATIVE 1,RELATIVE 2,RELATIVE 3", "Knob Name", f + 1);
    rows.row ("Absolute", 1, { { "Channel", f + 9, channels }, { "Acceleraton", f + 10, "None,Medium,Fast" },
                               { "CC", f + 11 }, { "Min", f + 12 }, { "Max", f + 13 } });
    // The three relative modes look alike but have separate channel and CC parameters, so setting
    // one leaves the others as they were.
    rows.row ("Relative 1", 2, { { "Channel", f + 14, channels }, { "CC", f + 15 } });
    rows.row ("Relative 2", 3, { { "Channel", f + 16, channels }, { "CC", f + 17 } });
    rows.row ("Relative 3", 4, { { "Channel", f + 18, channels }, { "CC", f + 19 } });
}

FaderSettingsPanel::FaderSettingsPanel (int i, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "Fader " + juce::String (i + 1) + " Settings")
{
    // A fader draws on two blocks. Mode, name and the Fader row are in the block at f, the Drawbar
    // row in the one at b, which has no mode of its own and so is used from offset 0.
    const int f = faderBase + faderSize * i, b = drawbarBase + drawbarSize * i;
    nameDialogTitle = "Edit Fader Name";
    PanelRows rows (*this, f);
    rows.first ("OFF,Fader,Drawbar", "Fader Name", f + 1);
    rows.row ("Fader", 1, { { "Channel", f + 9, channels }, { "CC", f + 10 }, { "Min", f + 11 }, { "Max", f + 12 } });
    // Reads its values from b, but is still shown by the mode at f.
    rows.row ("Drawbar", 2, { { "Channel", b, channels }, { "CC", b + 1 }, { "Min", b + 2 }, { "Max", b + 3 } });
}

PartSettingsPanel::PartSettingsPanel (int i, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "Part " + juce::String (i + 1) + " Settings")
{
    const int f = partBase + partSize * i;
    nameDialogTitle = "Edit Part Name";
    PanelRows rows (*this, f);
    rows.first (modes, "Part Name", f + 1);
    // The notes marker becomes a combo box of note names here, while the velocities have no items
    // and become sliders.
    rows.row ("Midi Note", 1, { { "Channel", f + 9, channels }, { "Option", f + 10, options }, { "Note", f + 11, notes },
                                { "Off Velocity", f + 12 }, { "On Velocity", f + 13 } });
    rows.row ("Switched Control", 2, { { "Channel", f + 14, channels }, { "Option", f + 15, options }, { "CC", f + 16 },
                                       { "Off Value", f + 17 }, { "On Value", f + 18 } });
    rows.row ("Patch Change", 3, { { "Channel", f + 19, channels }, { "Program Number", f + 20 }, { "Bank LSB", f + 21 },
                                   { "Bank MSB", f + 22 } });
    rows.row ("MMC", 4, { { "MMC", f + 23, mmc } });
}

PadSettingsPanel::PadSettingsPanel (int i, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "Pad " + juce::String (i + 1) + " Settings")
{
    const int f = padBase + padSize * i;
    nameDialogTitle = "Edit Pad Name";
    PanelRows rows (*this, f);
    rows.first (modes, "Pad Name", f + 1);
    // Pads have a colour where parts have the two velocities, so later offsets differ: CC is f +
    // 15 here and f + 16 for a part. Offsets can't be copied from one panel to the other.
    rows.row ("Midi Note", 1, { { "Channel", f + 9, channels }, { "Option", f + 10, options }, { "Note", f + 11, notes },
                                { "Color", f + 12, colour } });
    rows.row ("Switched Control", 2, { { "Channel", f + 13, channels }, { "Option", f + 14, options }, { "CC", f + 15 },
                                       { "Off Value", f + 16 }, { "On Value", f + 17 }, { "Color", f + 18, colour } });
    rows.row ("Patch Change", 3, { { "Channel", f + 19, channels }, { "Program Number", f + 20 }, { "Bank LSB", f + 21 },
                                   { "Bank MSB", f + 22 }, { "Color", f + 23, colour } });
    // Each pad mode has its own colour parameter: f + 12, f + 18, f + 23 and f + 25.
    rows.row ("MMC", 4, { { "MMC", f + 24, mmc }, { "Color", f + 25, colour } });
}

juce::String dawButtonName (int index)
{
    // The order is the button index, and DawButtonSettingsPanel relies on "Hold" being element 14.
    static const char* const names[] { "Stop", "Record", "Loop", "Rewind", "Fast Forware", "Metro", "Shift", "Play",
                                       "Punch Out", "Punch In", "Save", "Quant", "View", "Undo", "Hold", "Chord",
                                       "Right", "Bank", "Prog", "Left" };
    // An index outside 0 to 19 gives an empty string.
    return juce::isPositiveAndBelow (index, 20) ? juce::String (names[index]) : juce::String();
}

DawButtonSettingsPanel::DawButtonSettingsPanel (int i, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, dawButtonName (i) + " Button Settings")
{
    const int f = dawBase + dawSize * i;
    PanelRows rows (*this, f);
    // The Hold button has one fixed function instead of a choice of modes, so it gets its own row
    // and skips the rest.
    if (i == 14)
    {
        rows.first ("Hold");
        // The value -1 adds no rules, so the row is visible whatever the mode parameter holds. It
        // uses f + 11 to f + 13, which the rows of the other buttons leave out.
        rows.row ("Hold", -1, { { "Channel", f + 11, channels }, { "Function", f + 12, "Hold Keys,Sustain Msg,Both" },
                                { "Option", f + 13, options } });
        return;
    }

    // These buttons have no name to edit, so their rows start at f + 1 instead of f + 9.
    rows.first (modes);
    rows.row ("Midi Note", 1, { { "Channel", f + 1, channels }, { "Option", f + 2, options }, { "Note", f + 3, notes },
                                { "Off Velocity", f + 4 }, { "On Velocity", f + 5 } });
    rows.row ("Switched Control", 2, { { "Channel", f + 6, channels }, { "Option", f + 7, options }, { "CC", f + 8 },
                                       { "Off Value", f + 9 }, { "On Value", f + 10 } });
    rows.row ("Patch Change", 4, { { "Channel", f + 14, channels }, { "Program Number", f + 15 }, { "Bank LSB", f + 16 },
                                   { "Bank MSB", f + 17 } });
    rows.row ("MMC", 5, { { "MMC", f + 18, mmc } });
}

RibbonSettingsPanel::RibbonSettingsPanel (int, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "Ribbon Settings")
{
    // There is one ribbon, so the index is ignored and the parameter numbers are fixed: the mode
    // is 845 and the rows use 846 to 859.
    PanelRows rows (*this, 845);
    rows.first ("OFF,Pitch Bend,Theremin,MOD Source");
    // Empty items make Sensitivity a slider; they are written out only to reach the step of 10
    // after them.
    rows.row ("Pitch Bend", 1, { { "Channel", 846, channels }, { "Sensitivity", 847, {}, 10.0 } });
    // The result is kept because two of these controls also depend on Scale, parameter 849.
    const auto theremin = rows.row ("Theremin", 2, {
        { "Channel", 848, channels },
        { "Scale", 849, "Chromatic,Major,BeBopMaj,BeBop,Mixolydian,HarmonicMaj,Lydian,LydianAug,Acoustic,PentatonicMaj,"
                        "LocrianMaj,Prometheus,WholeTone,HalfDim,Aeolian,Dolian,Continuous" },
        { "Key Span", 850, "2,4,6" }, { "Key Lock", 851, "C,C#,D,D#,E,F,F#,G,G#,A,A#,B" },
        { "Octave Shift", 852, "-3,-2,-1,0,1,2,3" }, { "Glide", 853 }, { "Hold", 854, offOn }, { "Pitch Bend Range", 855 } });
    // Positions 5 and 7 are Glide and Pitch Bend Range, counted from 0 in the table above; an
    // entry inserted before them would shift both. Scale values 1 to 16 enable Glide and 17
    // enables Pitch Bend Range, so the two are not enabled together.
    addRule (849, 1, 16, ParameterUiCoordinator::enable, theremin[5]);
    addRule (849, 17, 17, ParameterUiCoordinator::enable, theremin[7]);
    rows.row ("MOD Source", 3, { { "Channel", 856, channels }, { "Hold", 857, offOn }, { "CC Number", 858 },
                                 { "Sensitivity", 859, {}, 10.0 } });
}

KeyBoardSettingsPanel::KeyBoardSettingsPanel (int, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "KeyBoard Settings")
{
    PanelRows rows (*this, 1240);
    rows.first ("OFF,Control");
    // The lists run from negative to positive, so no transposition is item 11 of the semitones and
    // item 3 of the octaves, counted from 0.
    rows.row ("Control", 1, { { "Channel", 1241, channels },
                              { "Trans Semitone", 1242, "-11,-10,-9,-8,-7,-6,-5,-4,-3,-2,-1,0,1,2,3,4,5,6,7,8,9,10,11" },
                              { "Trans Octave", 1243, "-3,-2,-1,0,1,2,3" }, { "Aftertouch Type", 1244, "Poly,Channel" },
                              { "Aftertouch MaxVal", 1245, "Default,Calibrated" } });
}

ModCVSettingsPanel::ModCVSettingsPanel (int, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "MOD CV Settings")
{
    // The single controls from the keyboard on use consecutive numbers: 1240 to 1245, then 1246 to
    // 1248 here, 1249 and 1250 for the gate, 1251 to 1255 for KB CV and 1256 to 1259 for the
    // pedal.
    PanelRows rows (*this, 1246);
    rows.first ("OFF,Control");
    rows.row ("Control", 1, { { "Source", 1247, "Mod Wheel,Keyboard Velocity,Keyboard Aftertouch,Ribbon" },
                              { "Voltage", 1248, "5V,6V,7V,8V,9V,10V,11V,12V" } });
}

GateSettingsPanel::GateSettingsPanel (int, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "Gate Settings")
{
    PanelRows rows (*this, 1249);
    rows.first ("OFF,Control");
    // One choice is all this mode offers, and it is hidden while the mode is OFF.
    rows.row ("Control", 1, { { "Level", 1250, "S-Trig,V-Trig 5V,V-Trig 12V" } });
}

KBCVSettingsPanel::KBCVSettingsPanel (int, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "KB CV Settings")
{
    PanelRows rows (*this, 1251);
    rows.first ("OFF,Control");
    const auto made = rows.row ("Control", 1, { { "Pitch CV", 1252, "V/Oct,Hz/V" }, { "0V Note", 1253, notes },
                                                { "1V Note", 1254, notes }, { "BendRange", 1255 } });
    // Position 1 is the 0V Note and position 2 the 1V Note. Pitch CV at 0 enables the first and at
    // 1 the second, on top of the rules that show the whole row only in mode 1.
    addRule (1252, 0, 0, ParameterUiCoordinator::enable, made[1]);
    addRule (1252, 1, 1, ParameterUiCoordinator::enable, made[2]);
}

PedalSettingsPanel::PedalSettingsPanel (int, AppEnvironment& s, Device& d, ParameterState& st)
    : CastelSettingsPanel (s, d, st, "Pedal Settings")
{
    PanelRows rows (*this, 1256);
    rows.first ("OFF,Control");
    // Offers the same three settings as the Hold button, but tied to mode 1 instead of shown all
    // the time.
    rows.row ("Control", 1, { { "Channel", 1257, channels }, { "Function", 1258, "Hold Keys,Sustain Message,Both" },
                              { "Option", 1259, options } });
}

} // namespace Lumenstation::Castel
