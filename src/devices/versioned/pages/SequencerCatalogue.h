/*
 * Builds the settings table for both sequencer families from one description. Maker is given a key
 * prefix and a flag, and its make() assembles the sections in display order, using small helpers
 * that turn short argument lists into control specs. The specs hold plain pointers to texts and
 * looks, so composed strings go through keepCatalogueText and the looks are namespace constants. A
 * row's command number and its key number are separate numberings, and both must stay as they are
 * for a setting to keep its identity.
 */
#pragma once

#include "devices/versioned/pages/SequencerSettingsModel.h"
#include "devices/versioned/pages/SettingsCatalogue.h"

/** The settings panel table of the two sequencer families (Halvo, Merrow), written once: the
    Merrow has every row of the Halvo under the same number and adds its own. Imp is the family's
    implementation class, whose named builders the rows point at. */
namespace Lumenstation::SequencerCatalogue
{

/** The 128 note names from "C-2" (note 0) to "G8" (note 127), comma separated; "C3" is note 60. */
inline juce::String noteNames()
{
    // Sharps and flats are mixed on purpose of the table's texts: start values elsewhere, such as
    // "C3" and "F0", are written in this spelling and have to match an item exactly.
    static const char* const pitches[] { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" };
    juce::StringArray names;
    // Integer division gives the octave: note 29 is 29 % 12 = 5, "F", and 29 / 12 - 2 = 0, hence
    // "F0".
    for (int note = 0; note < 128; ++note)
        names.add (juce::String (pitches[note % 12]) + juce::String (note / 12 - 2));
    return names.joinIntoString (",");
}

/** The numbers 0 to 127, comma separated. */
inline juce::String noteValues()
{
    // Runs parallel to noteNames(): both have 128 entries in the same order, so the item at
    // position n stands for note n.
    juce::StringArray values;
    for (int note = 0; note < 128; ++note)
        values.add (juce::String (note));
    return values.joinIntoString (",");
}

namespace Looks
{
    // Sets what all the looks below have in common, whatever their type; the remaining fields keep
    // their ControlLook defaults.
    inline ControlLook make (ControlLook::Type type, float height, bool hidden = false)
    {
        ControlLook look;
        look.type = type;
        look.itemWidth = 102.0f;
        look.itemHeight = height;
        look.labelRoom = 118.0f;
        look.hidden = hidden;
        return look;
    }

    // The text box takes 40 of the 102 pixels of width, which leaves 62 for the dial, the same as
    // its height.
    inline ControlLook knob (double minimum, double maximum)
    {
        auto look = make (ControlLook::Type::slider, 62.0f);
        look.minimum = minimum;
        look.maximum = maximum;
        look.textBox = juce::Slider::TextBoxRight;
        look.textBoxWidth = 40;
        look.textBoxHeight = 24;
        return look;
    }

    // Combo boxes and displays 102 x 20, rotary sliders 102 x 62 with the text box on their
    // right, buttons 102 x 28; each with 118 pixels of label room on its left.
    inline const ControlLook combo = make (ControlLook::Type::combo, 20.0f);
    // The same box as combo with the hidden flag set, for settings that have a place in the table
    // but are not shown.
    inline const ControlLook hiddenCombo = make (ControlLook::Type::combo, 20.0f, true);
    inline const ControlLook display = make (ControlLook::Type::display, 20.0f);
    inline const ControlLook button = make (ControlLook::Type::button, 28.0f);
    inline const ControlLook spacer = make (ControlLook::Type::spacer, 20.0f);
    inline const ControlLook byteKnob = knob (0.0, 127.0);
    // Starts at 20, so the knob cannot turn the luminosity lower; the starting value 80 and the
    // default 100 both lie inside the range.
    inline const ControlLook luminosityKnob = knob (20.0, 127.0);
    inline const ControlLook rangeKnob = knob (1.0, 24.0);
    inline const ControlLook volumeKnob = knob (0.0, 100.0);
}

// Goes with the "combo_numlist" kind, where the item itself is the number, so there is no list of
// values beside it.
inline const char* const channels = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
// Pairs with channelsUserValues by position: both have 17 entries, and the last one, "User",
// stands for 65. A change to one list needs the same change in the other.
inline const char* const channelsUser = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,User";
inline const char* const channelsUserValues = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,65";
inline const char* const offOn = "Off,On";
// Pairs with offOn, so "Off" is 0 and "On" is 1.
inline const char* const zeroOne = "0,1";

/** Builds the rows of one family; `merrow` adds the Merrow's rows. */
template <typename Imp>
struct Maker
{
    const char* family;   // "HALVO" or "MERROW": the key prefix
    bool merrow;

    // Pads the number to at least four digits: 1 gives "HALVO-0001" or "MERROW-0001". A five-digit
    // number is kept whole.
    const char* key (int number) const
    {
        return keepCatalogueText (juce::String (family) + "-" + juce::String (number).paddedLeft ('0', 4));
    }

    // Specs store const char*, while a composed juce::String dies at the end of its expression;
    // text built at run time has to pass through here before it goes into a spec. String literals
    // need no such step.
    static const char* text (const juce::String& t) { return keepCatalogueText (t); }

    // The common end point of list(), knob() and hidden(), also called directly where the kind
    // differs from theirs. The look is taken by reference but its address is stored, so pass one
    // of the Looks constants and not a temporary.
    static ControlSpec control (const char* name, const char* labelName, const char* label, int number, const char* key,
                                const char* kind, const ControlLook& look, SettingsMessageBuilder builder,
                                const char* description, double initial = 0.0, const char* items = "",
                                const char* values = "", const char* start = "")
    {
        // The braces fill the members by position, so their order must match ControlSpec's
        // declaration. The first member, which holds the parameter id in the reset buttons, stays
        // empty here.
        ControlSpec spec { "", label, number, key, kind, &look, builder, initial, items, values, start };
        spec.name = name;
        spec.labelName = labelName;
        spec.description = description;
        return spec;
    }

    /** A combo box whose items stand for the values of `values` ("0..": 0, 1, 2 ...). */
    ControlSpec list (const char* name, const char* label, int number, int keyNumber, const char* items,
                      const char* values, const char* start, SettingsMessageBuilder builder, const char* description,
                      const char* labelName = nullptr) const
    {
        // Writes the shorthand out as one number per item: "Auto,Host,Device" becomes "0,1,2".
        // Adding an item at the end therefore needs no change to the values, but inserting one in
        // the middle renumbers those after it.
        if (juce::String (values) == "0..")
        {
            juce::StringArray v;
            for (int i = 0; i < juce::StringArray::fromTokens (items, ",", "\"").size(); ++i)
                v.add (juce::String (i));
            // The joined string is a temporary, and values is used after this block, so the text
            // has to be kept.
            values = text (v.joinIntoString (","));
        }
        // Without a label name, the control's name plus "Label" is used: "Settings_InChannel"
        // gives "Settings_InChannelLabel". A key number of 0 means the row has no key and leaves
        // the pointer null.
        return control (name, labelName != nullptr ? labelName : text (juce::String (name) + "Label"), label, number,
                        keyNumber > 0 ? key (keyNumber) : nullptr, "combo_stringlist", Looks::combo, builder,
                        description, 0.0, items, values, start);
    }

    // Follows the same label and key rules as list(), but starts from a number, initial, where
    // list() starts from the text of an item.
    ControlSpec knob (const char* name, const char* label, int number, int keyNumber, const ControlLook& look,
                      double initial, SettingsMessageBuilder builder, const char* description,
                      const char* labelName = nullptr) const
    {
        return control (name, labelName != nullptr ? labelName : text (juce::String (name) + "Label"), label, number,
                        keyNumber > 0 ? key (keyNumber) : nullptr, "slider", look, builder, description, initial);
    }

    /** A setting the page keeps but never shows: no items, no listener, always 0. */
    ControlSpec hidden (const char* name, const char* labelName, const char* label, int number, int keyNumber,
                        const char* defaultText) const
    {
        // The null builder means the table offers no message for this setting, and the default
        // text stands without an item behind it. Unlike list() and knob(), this makes a key in any
        // case, so 0 must not be passed as the key number.
        return control (name, labelName, label, number, key (keyNumber), "combo_stringlist", Looks::hiddenCombo,
                        nullptr, "", 0.0, "", "", defaultText);
    }

    // Builds the five controls of programmable knob n, counted from 1. The commands count from 0,
    // so k is added to a base code: knob 3 has its CC at 0x5902, its channel at 0x5a02 and its
    // range at 0x5b02 and 0x5c02. None of the five has a key or a builder in this table.
    RowSpec knobRow (int n) const
    {
        const auto k = n - 1;
        const juce::String base ("Program_Knob" + juce::String (n));
        const juce::String said ("Programmable Knob" + juce::String (n));
        auto high = knob (text (base + "RangeHigh"), "Range High", 0x5c00 + k, 0, Looks::byteKnob, 0.0, nullptr,
                          text (said + " RangeHigh"), text (base + "RangeHighSliderLabel"));
        // knob() has no argument for the default, so this control is made ahead of the row and
        // adjusted: it starts at 0, while its default is 127, the top of the range.
        high.defaultNumber = 127.0;

        // The mode values are written out because "Shifted" stands for 4; the "0.." shorthand
        // would give it 1.
        return { text (base + "PanelLabel"), text ("Knob " + juce::String (n)), {
                     list (text (base + "Mode"), "Mode", SequencerSettingsModel::knobModeCode + k, 0, "Normal,Shifted", "0,4",
                           "Normal", nullptr, "", text (base + "ModeComboLabel")),
                     knob (text (base + "CC"), "CC", 0x5900 + k, 0, Looks::byteKnob, 0.0, nullptr, text (said + " CC"),
                           text (base + "CCSliderLabel")),
                     list (text (base + "Channel"), "Channel", 0x5a00 + k, 0, channelsUser, channelsUserValues, "User",
                           nullptr, text (said + " Channel"), text (base + "ChannelComboLabel")),
                     knob (text (base + "RangeLow"), "Range Low", 0x5b00 + k, 0, Looks::byteKnob, 0.0, nullptr,
                           text (said + " RangeLow"), text (base + "RangeLowSliderLabel")),
                     high } };
    }

    // The builder names depend on Imp and are looked up when make() is instantiated, so a family
    // class that lacks one of the shared builders does not compile.
    template <auto Builder>
    static SettingsMessageBuilder b() { return callBuilder<Builder>; }

    // Sections appear in the order they are added: the shared ones, the programmable knobs, the
    // Merrow's additions, then the reset buttons. The family flag adds rows and changes one title;
    // the shared rows keep their command and key numbers in both families.
    PanelCatalogue make() const
    {
        // Kept once and shared by the three note lists below: the center pitch and the 0 V and 1 V
        // notes.
        const auto notes = text (noteNames());
        const auto noteVals = text (noteValues());

        std::vector<RowSpec> controller;
        // Goes in before the shared rows so that the USB mode heads the section; for the Halvo the
        // vector is still empty when they are added.
        if (merrow)
            controller.push_back ({ "UsbMode", "USB Mode", {
                list ("Settings_UsbDetection", "USB Mode", 0x51, 51, "Auto,Host,Device", "0..", "Auto", usbBuilder(),
                      "USB Detection Settings") } });

        // Calls control() directly because list() would make it a "combo_stringlist". With no
        // values given, it relies on numlistOffset being 0 below: item 5 then stands for channel
        // 5.
        auto outChannel = control ("Settings_OutChannel", "Settings_OutChannelLabel", "Out", 0x16, key (1), "combo_numlist",
                                   Looks::combo, b<&Imp::buildOutputChannel>(), "Output Channel", 0.0, channels, "", "1");

        // In list() and knob() the first number is the command and the second the key: the sustain
        // pedal's function is command 0x10 but key 5. The two function lists count from 1, so
        // their values are written out and "Both" is 3.
        const std::vector<RowSpec> controllerRows {
            { "MIDIChannelSettings", "MIDI Channel Settings", {
                outChannel,
                list ("Settings_InChannel", "In", 0x07, 2, channelsUser, channelsUserValues, "1",
                      b<&Imp::buildMIDIChannelSettingsInChannel>(), "MIDI Channel Settings In Channel"),
                list ("Settings_Thru", "Thru", 0x08, 3, offOn, zeroOne, "Off", b<&Imp::buildMIDIChannelSettingsThru>(),
                      "MIDI Channel Settings Thru") } },
            { "SustainPedal", "Sustain Pedal", {
                list ("SustainPedal_Function", "Function", 0x10, 5, "Hold Keys,Sustain Message,Both", "1,2,3", "Both",
                      b<&Imp::buildSustainPedalFunction>(), "Sustain Pedal Function"),
                list ("SustainPedal_Mode", "Mode", 0x09, 4, "Gate,Toogle", "0..", "Gate", b<&Imp::buildSustainPedalMode>(),
                      "Sustain Pedal Mode"),
                list ("SustainPedal_User", "Channel", 0x0a, 8, channelsUser, channelsUserValues, "User",
                      b<&Imp::buildSustainPedalUser>(), "Sustain Pedal User") } },
            { "HoldSwitch", "Hold Switch", {
                list ("HoldSwitch_Function", "Function", 0x0f, 7, "Hold Keys,Sustain Message,Both", "1,2,3", "Both",
                      b<&Imp::buildHoldSwitchFunction>(), "Hold Switch Function"),
                list ("HoldSwitch_Mode", "Mode", 0x0e, 6, "Gate,Toogle", "0..", "Gate", b<&Imp::buildHoldSwitchMode>(),
                      "Hold Switch Mode") } },
            { "AfterTouch", "AfterTouch", {
                list ("AfterTouch_Curve", "Curve", 0x1a, 12, "Linear,Logarithmic,Anti-Logarithmic,Soft", "0..", "Linear",
                      b<&Imp::buildAfterTouchCurve>(), "After Touch Curve") } },
            { "SMod", "Modulation slider", {
                list ("SMod_MIDICh", "MIDI Channel", 0x13, 9, channelsUser, channelsUserValues, "User",
                      b<&Imp::buildModMIDICh>(), "Mod MIDI Ch"),
                knob ("SMod_CCNum", "CC Num", 0x14, 43, Looks::byteKnob, 0.0, b<&Imp::buildModCCNum>(), "Mod CCNum") } },
            { "Pitch", "Pitch slider", {
                list ("Pitch_Pitch", "MIDI Channel", 0x15, 10, channelsUser, channelsUserValues, "User",
                      b<&Imp::buildPitchPitch>(), "Pitch Pitch") } },
            { "Velocity", "Velocity", {
                list ("Velocity_Curve", "Curve", 0x19, 11, "Linear,Logarithmic,Anti-Logarithmic", "0..", "Linear",
                      b<&Imp::buildVelocityCurve>(), "Velocity Curve"),
                list ("Velocity_Value", "Value", 0x29, 21, "as recorded,fixed", "0..", "as recorded",
                      b<&Imp::buildVelocityValue>(), "Velocity Value"),
                knob ("Velocity_Fixedvalue", "Fixed value", 0x2a, 22, Looks::byteKnob, 78.0,
                      b<&Imp::buildVelocityFixedValue>(), "Velocity Fixed value") } },
            { "LEDS", "LEDS", { luminosity() } },
        };
        controller.insert (controller.end(), controllerRows.begin(), controllerRows.end());

        PanelCatalogue catalogue;
        catalogue.layout = PanelCatalogue::Layout::compact;
        catalogue.rules.numlistOffset = 0;          // the output channel's item id is its value
        catalogue.rules.slidersWaitWhileBusy = true;
        // Check the values before reordering any items. The latch lists "ON" first, so ON is 0 and
        // OFF is 1, the reverse of the Off/On lists. The transposition input has "All" as 65 and
        // "None" as 126, and the mod voltage sends the volts themselves, 5 to 12. The BPM display
        // has neither key nor builder and shows "--" at first. The programmable knobs section is
        // left empty here and filled below.
        catalogue.sections = {
            { "Controller", "CONTROLLER", controller },
            { "Synchronization", "SYNCHRONIZATION", {
                { "SynStatus", "Synchronization status", {
                    list ("SynStatus_SynchMode", "Mode", 0x78, 17, "INT,MIDI,USB,TRIG", "0..", "INT",
                          b<&Imp::buildStatusSyncMode>(), "Status Sync Mode", "Status_SynchModeLabel"),
                    control ("Status_BPM", "Status_BPMLabel", "BPM", SequencerSettingsModel::tempoCode, nullptr, "label",
                             Looks::display, nullptr, "", 0.0, "", "", "--"),
                    list ("Status_ArmToStart", "Arm to Start", 0x25, 15, offOn, zeroOne, "Off",
                          b<&Imp::buildStatusArmToStart>(), "status Arm to Start", "Status_ArmToStart") } },
                { "SyncClock", merrow ? "Trig Clock" : "Clock", {
                    list ("Clock_Mode", "Mode", 0x20, 13, "1 step (Gate),1 step (Clock),1 pulse (Korg),24ppq,48 ppq", "0..",
                          "1 step (Gate)", b<&Imp::buildClockMode>(), "Clock Mode"),
                    list ("Clock_Start", "Start", 0x23, 18, "On Clock,On Gate Start", "0..", "On Clock",
                          b<&Imp::buildClockStart>(), "Clock Start") } },
                { "SyncRate", "TAP tempo", {
                    list ("TapTempo_Count", "Count", 0x22, 14, "2 taps,3 taps,4 taps", "0..", "3 taps",
                          b<&Imp::buildTapTempoCount>(), "TapTempo Count") } } } },
            { "Sequencer", "SEQUENCER SETTINGS", {
                { "SeqPlay", "Play", {
                    list ("Transposition_NextSeq", "Next Seq", 0x24, 19, "End,Instant Reset,Instant Continue", "0..", "End",
                          b<&Imp::buildPlayNextSeq>(), "Play Next Seq") } },
                { "SeqTransp", "Transposition", {
                    list ("Transposition_CenterPitch", "Center Pitch", 0x2b, 26, notes, noteVals, "C3",
                          b<&Imp::buildTranspositionCenterPitch>(), "Transposition Center Pitch"),
                    list ("Transposition_InputPort", "Input Port", 0x27, 23, "USB,MIDI,USB&MIDI", "0..", "MIDI",
                          b<&Imp::buildTranspositionInputPort>(), "Transposition Input Port"),
                    list ("Transposition_InputChannel", "Input Channel", 0x21, 24,
                          "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,All,None", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,65,126", "4",
                          b<&Imp::buildTranspositionInputChannel>(), "Transposition Input Channel"),
                    list ("Transposition_Latch", "Latch", 0x26, 25, "ON,OFF", "0..", "ON",
                          b<&Imp::buildTranspositionLatch>(), "Transposition Latch") } },
                { "SeqSeq", "Tie", {
                    hidden ("Sequencer_RandomMode", "Sequencer_RandomModeLabel", "Mode", 0x2c, 16, "Tie to next") } } } },
            { "CvGate", "CV SIGNALS", {
                { "Gate", "Gate, Pitch and Mod", {
                    list ("Gate_Output", "Out level", 0x47, 33, "S-trig,V-trig 5V,V-trig 10V", "0..", "V-trig 5V",
                          b<&Imp::buildGateOutput>(), "Gate Output"),
                    list ("Pitch_Output", "Mode", 0x46, 27, "Volts per octave,Herz per volt", "0..", "Volts per octave",
                          b<&Imp::buildPitchOutput>(), "Gate Output"),
                    list ("Pitch_ZeroVMidiNote", "0V MIDI Note", 0x4a, 29, notes, noteVals, "F0",
                          b<&Imp::buildGateZeroVMidiNote>(), "Gate ZeroVMidiNote"),
                    list ("Pitch_OneVMidiNote", "1V MIDI Note", 0x4c, 28, notes, noteVals, "F0",
                          b<&Imp::buildGateOneVMidiNote>(), "Gate OneVMidiNote"),
                    list ("Pitch_NotePriority", "Pitch Note Priority", 0x4d, 30, "Low,High,Last", "0..", "High",
                          b<&Imp::buildGateNotePriority>(), "Gate NotePriority"),
                    knob ("Pitch_Range", "Pitch Range", 0x50, 44, Looks::rangeKnob, 2.0, b<&Imp::buildGateRange>(), "Gate Range"),
                    list ("Mod_MaxVoltage", "Mod Voltage", 0x4f, 31, "5 V,6 V,7 V,8 V,9 V,10 V,11 V,12 V", "5,6,7,8,9,10,11,12",
                          "5 V", b<&Imp::buildGateMaxVoltage>(), "Gate Max Voltage"),
                    list ("Mod_Source", "Mod Source", 0x4e, 32, "Mod strip,Velocity,AfterTouch", "0..", "Mod strip",
                          b<&Imp::buildGateSource>(), "Gate Source") } } } },
            { "Transport", "TRANSPORT", {
                { "TransportMode", "Transport Mode", {
                    list ("TrasportMode_Mode", "Mode", 0x60, 36, "Off,MIDI CC,MMC,Both", "0..", "Off",
                          b<&Imp::buildModeMode>(), "Mode Mode"),
                    hidden ("TrasportMode_PlayPause", "TrasportMode_PlayPauseLabel", "Play/Pause", 0x67, 35, "Pause") } },
                transportRow ("Play", 0x63, 38, 0x66, 47, b<&Imp::buildPlayMIDICh>(), b<&Imp::buildPlayCCNum>()),
                transportRow ("Rec", 0x62, 39, 0x65, 46, b<&Imp::buildRecMIDICh>(), b<&Imp::buildRecCCNum>()),
                transportRow ("Stop", 0x61, 37, 0x64, 45, b<&Imp::buildStopMIDICh>(), b<&Imp::buildStopCCNum>()) } },
            { "Programmable knobs", "PROGRAMMABLE KNOBS", {} },
        };

        // Refers into the last section, so the knob rows must all be added before the sections
        // list grows again: growing it can move the sections and leave this reference dangling.
        auto& knobs = catalogue.sections.back().rows;
        if (merrow)
        {
            // The command appears twice, as the row's number and as the argument that selects the
            // builder; the two must agree.
            knobs.push_back ({ "Program_CCBankLabel", "CC Bank", {
                list ("Program_CCBank", nullptr, 0x7a, 53, "BANK A,BANK B", "0..", "BANK A", merrowBuilder (0x7a),
                      "Programmable CC BANK") } });
            knobs.push_back ({ "Program_knobRespLabel", "Knob Response Mode", {
                hidden ("program_KnobRespMode", "program_KnobRespModeComboLabel", "Mode", 0x7e, 54, "Absolute") } });
        }
        // Counts from 1 because knobRow() subtracts one; starting at 0 would give the CC command
        // 0x5900 - 1 = 0x58ff.
        for (int n = 1; n <= 4; ++n)
            knobs.push_back (knobRow (n));

        // Runs after the last use of knobs and before the reset section is added, which keeps the
        // reset buttons at the end of the panel.
        if (merrow)
            addMerrowSections (catalogue);

        // the Reset section: two buttons; the tooltip is the parameter id
        ControlSpec restore { "Reset_restoreSettingsButton", nullptr, -1, nullptr, "button", &Looks::button };
        // The first member already holds the parameter id, so the button's name is set separately.
        // The number -1 stands where other rows have a command, and no key or builder is given.
        restore.name = "Restore Settings";
        ControlSpec erase { "Reset_eraseAllDataButton", nullptr, -1, nullptr, "button", &Looks::button };
        erase.name = "Erase All Data";
        catalogue.sections.push_back ({ "ResetSettingsPanelLabel", "RESET SETTINGS", { { "ResetPanelLabel", "", { restore, erase } } } });
        return catalogue;
    }

    // A method of its own because the default differs from the starting value, which knob() has no
    // argument for.
    ControlSpec luminosity() const
    {
        // Passes its label name explicitly, as the derived one would be "LED_SliderLabel".
        auto spec = knob ("LED_Slider", "Luminosity", 0x57, 49, Looks::luminosityKnob, 80.0, b<&Imp::buildLuminosity>(),
                          "Luminosity", "LEDs_Luminosity");
        spec.defaultNumber = 100.0;   // the page starts at 80; its defaults say 100
        return spec;
    }

    // Builds the channel and CC pair for one transport button, with names composed from what:
    // "Play" gives "TrasportPlay_MIDICh" and "TrasportPlay_CCnum". In the three calls the CC
    // command is the channel command plus 3, as with 0x63 and 0x66 for Play. The pointer what goes
    // into the row as it is, so pass a string literal.
    RowSpec transportRow (const char* what, int channelCommand, int channelKey, int ccCommand, int ccKey,
                          SettingsMessageBuilder channelBuilder, SettingsMessageBuilder ccBuilder) const
    {
        const juce::String w (what);
        return { what, what, {
                     list (text ("Trasport" + w + "_MIDICh"), text (w + " Midi Channel"), channelCommand, channelKey,
                           channelsUser, channelsUserValues, "User", channelBuilder, text (w + " MIDI Ch")),
                     knob (text ("Trasport" + w + "_CCnum"), text (w + " CC"), ccCommand, ccKey, Looks::byteKnob, 0.0,
                           ccBuilder, text (w + " CC num")) } };
    }

    // The Merrow's own builders; the Halvo has none of these rows.
    static SettingsMessageBuilder usbBuilder();
    // The family flag is tested at run time, so make() refers to this function, usbBuilder() and
    // addMerrowSections() for either family; the program links only if all three are defined for
    // each Imp that make() is used with.
    static SettingsMessageBuilder merrowBuilder (int command);
    // Receives the catalogue with the shared sections and the knob rows already in it, so sections
    // appended here come before the reset section.
    void addMerrowSections (PanelCatalogue& catalogue) const;
};

} // namespace Lumenstation::SequencerCatalogue
