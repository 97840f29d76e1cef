/*
 * Builds the keyboard's settings page and binds its controls to the shared parameter state. The
 * constructor makes one section per tab inside a viewport, then a fill method for each tab creates
 * labels and controls and gathers them into captioned groups. Enable and show rules make some
 * controls depend on the value of another parameter, and the coordinator's relayout hook lays the
 * sections out again. The favourite and factory-reset buttons bypass the parameter binding and
 * send their messages directly.
 */
#include "YstrelDeviceSettings.h"
#include "devices/core/NoteNames.h"
#include "YstrelParameters.h"
#include "YstrelProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

namespace
{
    // Each list is one text with commas between its items, so a comma inside an item name would
    // split it. The order matters: in "OFF,ON" the rules below count OFF as 0 and ON as 1.
    const juce::String offOn ("OFF,ON");
    const juce::String outs ("OFF,DOUT,USB,Both");
    const juce::String channels ("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    const juce::String banks ("Bank A,Bank B");

    // The 128 names follow the General MIDI program order, eight to a family. Counted from zero,
    // "Organ 1" is at 16 and "Violin" at 40, so a name added or dropped in the middle would shift
    // all the later ones.
    const juce::String keyboardSounds (
        "Piano 1,Piano 2,Piano 3,Honky-Tonk,E.Piano 1,E.Piano 2,Harpsichord,Clavinet,Celesta,Glockenspiel,Music Box,"
        "Vibraphone,Marimba,Xylophone,Tubular Bells,Dulcimer,Organ 1,Organ 2,Organ 3,Church Organ,Reed Organ,Accordion,"
        "Harmonica,Bandoneon,Nylon Guitar,Steel Guitar,Jazz Guitar,Clean Guitar,Guitar Mutes,Overdriven Guitar,"
        "Distortion Guitar,Guitar Harmonics,Acoustic Bass,Fingered Bass,Picked Bass,Fretless Bass,Slap Bass 1,"
        "Slap Bass 2,Synth Bass 1,Synth Bass 2,Violin,Viola,Cello,Contrabass,Tremolo Strings,Pizzicato,Harp,Timpani,"
        "Strings,Slow Strings,Synth Strings 1,Synth Strings 2,Choir Aahs,Voice Oohs,Synth Vox,Orchestra Hit,Trumpet,"
        "Trombone,Tuba,Mute Trumpet,French Horn,Brass,Synth Brass 1,Synth Brass 2,Soprano Sax,Alto Sax,Tenor Sax,"
        "Baritone Sax,Oboe,English Horn,Bassoon,Clarinet,Piccolo,Flute,Recorder,Pan Flute,Blown Chiff,Shakuhachi,"
        "Whistle,Ocarina,Square Wave,Saw Wave,Synth Calliope,Chiff Lead,Charang,Solo Vox,5th Saw Wave,Bass & Lead,"
        "Fantasia,Warm Pad,Poly Synth,Space Voice,Bowed Glass,Metal Pad,Halo Pad,Sweep Pad,Ice Rain,Soundtrack,Crystal,"
        "Atmosphere,Brightness,Goblin,Echo Drops,Star Theme,Sitar,Banjo,Shamisen,Koto,Kalimba,Bagpipe,Fiddle,Shanai,"
        "Tinkle Bell,Agogo,Steel Drum,Wood Block,Taiko Drum,Melodic Tom,Synth Drum,Reverse Cymbal,Fret Noise,"
        "Breath Noise,Seashore,Bird,Telephone,Helicopter,Applause,Gunshot");

    /** The 128 note names, "C-2" to "G8". */
    juce::String noteNames() { return midiNoteNames (-2).joinIntoString (","); }

    // Gives repeated components distinct names by adding their index: "PadRow" with 10 becomes
    // "PadRow10".
    juce::String indexed (const char* stem, int i) { return juce::String (stem) + juce::String (i); }
}

YstrelDeviceSettings::YstrelDeviceSettings (AppEnvironment& s, Device& d, ParameterState& st)
    : YstrelSettingsPanel (s, d, st)
{
    coordinator.relayout = [this] { relayoutVisibleSections(); };

    static const char* const tabNames[] { "Global", "Favourite", "Arpeggiator", "Pads", "Knobs" };
    // The sections and viewports stay owned by this page's arrays. The false passed to addTab
    // tells the tab component not to delete the viewport, which would otherwise be freed twice.
    for (int t = 0; t < numSections; ++t)
    {
        auto* section = sections.add (new YstrelSettingsSection (tabNames[t], t));
        section->layoutCallback = [this] (YstrelSettingsSection& sec) { layoutSection (sec); };
        auto* viewport = viewports.add (new YstrelSettingsViewport (*section));
        tabs.addTab (tabNames[t], settingsTabColour, viewport, false);
    }

    tabs.setOutline (0);
    tabs.setColour (juce::TabbedComponent::backgroundColourId, juce::Colour (0xFF222020));
    tabs.setColour (juce::TabbedComponent::outlineColourId, juce::Colour (0xFF222020));
    auto& bar = tabs.getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xFF3D3B3C));
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xFF9A9898));
    bar.setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colour (0xFFFFB608));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xFFFFB608));
    addAndMakeVisible (tabs);
    // Added after the tabs, because the button lies over the tab bar and has to be above it in the
    // child order.
    addButton (*this, factoryResetButton, [this] { confirmFactoryReset(); });

    // Filling starts only once all five sections exist. The indexes follow the order of tabNames,
    // so moving a tab means changing both places.
    fillGlobal (*sections[0]);
    fillFavourite (*sections[1]);
    fillArpeggiator (*sections[2]);
    fillPads (*sections[3]);
    fillKnobs (*sections[4]);
}

YstrelDeviceSettings::~YstrelDeviceSettings()
{
    // The hook captures this page, while the coordinator comes from the base class and outlives
    // the sections declared here. Clearing it keeps a late relayout from reaching sections that
    // are already destroyed.
    coordinator.relayout = nullptr;
}

YstrelSettingsSection* YstrelDeviceSettings::getSection (int index) const
{
    return sections[index];
}

//==============================================================================
juce::Label& YstrelDeviceSettings::makeLabel (const juce::String& name, const juce::String& text)
{
    // The array owns the label, so the returned reference stays good for as long as the array
    // keeps it; callers must not delete it.
    return *labels.add (new juce::Label (name, text));
}

juce::Label* YstrelDeviceSettings::caption (YstrelSettingsSection& section, const juce::String& name, const juce::String& text)
{
    auto& label = makeLabel (name, text);
    addCaption (section, label);
    return &label;
}

juce::ComboBox& YstrelDeviceSettings::combo (YstrelSettingsSection& section, const juce::String& name, int parameter,
                                             juce::Label* label, const juce::String& items)
{
    // The box is owned by the page's array before it is bound to its parameter. The label may be
    // null and the name empty, as in the pad rows, where the caption names the row instead.
    auto* box = combos.add (new juce::ComboBox (name));
    addCombo (section, *box, parameter, label, items);
    return *box;
}

YstrelSettingsPanel::Row YstrelDeviceSettings::comboRow (YstrelSettingsSection& section, const juce::String& labelName,
                                                         const juce::String& text, const juce::String& comboName,
                                                         int parameter, const juce::String& items)
{
    // The label comes first because binding the combo box needs it. The returned row only points
    // at the two components and owns neither.
    auto& label = makeLabel (labelName, text);
    return { &label, &combo (section, comboName, parameter, &label, items) };
}

juce::Slider& YstrelDeviceSettings::slider (YstrelSettingsSection& section, const juce::String& name, int parameter, juce::Label* label)
{
    auto* s = sliders.add (new juce::Slider (name));
    addSlider (section, *s, parameter, label, 1.0);
    return *s;
}

//==============================================================================
void YstrelDeviceSettings::fillGlobal (YstrelSettingsSection& sec)
{
    // Fixes the section so that the groups below read as a table. The captured references are used
    // only during this call. The bare numbers are parameter indexes, just like the named Ystrel
    // constants, and must agree with the parameter table.
    auto row = [this, &sec] (const char* labelName, const char* text, const char* comboName, int parameter, const juce::String& items)
    {
        return comboRow (sec, labelName, text, comboName, parameter, items);
    };

    auto* c = caption (sec, "MidiThru", "MIDI Thru");
    defineGroup (sec, c, { row ("Din2Usb", "DIN To USB", "Din2UsbCombo", 2, offOn),
                           row ("Din2Dout", "DIN To DOUT", "Din2DoutCombo", 3, offOn),
                           row ("Usb2Dout", "USB To DOUT", "Usb2DoutCombo", 4, offOn) });
    c = caption (sec, "MidiOut", "MIDI Out");
    defineGroup (sec, c, { row ("MidiOutClock", "Clock", "MidiOutClockCombo", 5, outs),
                           row ("MidiOutArpNote", "Arp Note", "MidiOutArpNoteCombo", 6, outs) });
    c = caption (sec, "Keyboard", "Keyboard");
    defineGroup (sec, c, { row ("PitchBendRange", "Pitch Bend Range", "PitchBendRangeCombo", 0, "0,1,2,3,4,5,6,7,8,9,10,11,12") });
    c = caption (sec, "CvGate", "CV / Gate");
    defineGroup (sec, c, { row ("Gate", "Gate Type", "GateCombo", 1, "V-Trig 5V,V-Trig 10V,S-Trig") });
    c = caption (sec, "Leds", "LEDs");
    // Slider rows are put together by hand: the label has to exist first, since it is both the
    // row's caption and an argument of the slider.
    auto& luminanceLabel = makeLabel ("Luminance", "Luminance");
    defineGroup (sec, c, { { &luminanceLabel, &slider (sec, "LuminanceSlider", Ystrel::luminance, &luminanceLabel) } });
}

void YstrelDeviceSettings::fillFavourite (YstrelSettingsSection& sec)
{
    auto row = [this, &sec] (const char* labelName, const char* text, const char* comboName, int parameter, const juce::String& items)
    {
        return comboRow (sec, labelName, text, comboName, parameter, items);
    };

    auto* c = caption (sec, "Favourite", "Favourite");
    auto slot = row ("FavouriteSlot", "Slot", "FavouriteSlotCombo", Ystrel::favouriteIndex,
                     "Favourite 1,Favourite 2,Favourite 3,Favourite 4,Favourite 5,Favourite 6,Favourite 7,Favourite 8");
    // These two buttons are tied to no parameter. They act on the slot chosen in the row above,
    // and their rows have a null label because the button text says enough.
    auto* read = buttons.add (new juce::TextButton ("Read"));
    auto* send = buttons.add (new juce::TextButton ("Send"));
    addButton (sec, *read, [this] { favouriteRead(); });
    addButton (sec, *send, [this] { favouriteSend(); });
    defineGroup (sec, c, { slot, { nullptr, read }, { nullptr, send } });

    c = caption (sec, "Channel", "MIDI Channel");
    defineGroup (sec, c, { row ("PadMidiChannel", "Pad", "PadMidiChannelCombo", 9, channels),
                           row ("KeyboardMidiChannel", "Keyboard / Controls", "KeyboardMidiChannelCombo", 10, channels) });
    c = caption (sec, "Transpose", "Transpose");
    // Both lists are centred on zero: it is the thirteenth of the 25 semitone items and the fifth
    // of the nine octave items.
    defineGroup (sec, c, { row ("TransposeSemi", "Semitones", "TransposeCombo", 11,
                                "-12,-11,-10,-9,-8,-7,-6,-5,-4,-3,-2,-1,0,1,2,3,4,5,6,7,8,9,10,11,12"),
                           row ("Octave", "Octave", "OctaveCombo", 12, "-4,-3,-2,-1,0,1,2,3,4") });
    c = caption (sec, "CvOut", "CV Out");
    defineGroup (sec, c, { row ("CVType", "CV Type", "CVTypeCombo", 13, "V/OCT,Hz/V") });
    c = caption (sec, "Sound", "Sound");
    defineGroup (sec, c, { row ("KeyboardSound", "Keyboard", "KeyboardSoundCombo", 14, keyboardSounds),
                           row ("PadSound", "Pad Kit", "PadSoundCombo", 15,
                                "Standard,Room,Power,Electronic,TR-808,Jazz,Brush,Orchestra,SFX,CM-64/32 Set") });
}

void YstrelDeviceSettings::fillArpeggiator (YstrelSettingsSection& sec)
{
    auto row = [this, &sec] (const char* labelName, const char* text, const char* comboName, int parameter, const juce::String& items)
    {
        return comboRow (sec, labelName, text, comboName, parameter, items);
    };

    auto* c = caption (sec, "Arpeggiator", "Arpeggiator");
    defineGroup (sec, c, { row ("ArpSwitch", "Arp", "ArpSwitchCombo", Ystrel::arpSwitch, offOn) });

    auto& tempoLabel = makeLabel ("ArpTempo", "Tempo");
    // The rows are kept in a named vector because they are used twice: first to give every control
    // its enable rule, then to form the group.
    std::vector<Row> settings { row ("ArpTimeDiv", "Time Division", "ArpTimeDivCombo", 17, "1/4,1/4T,1/8,1/8T,1/16,1/16T,1/32,1/32T"),
                                row ("ArpOctave", "Octave Range", "ArpOctaveCombo", 18, "OCT 1,OCT 2,OCT 3,OCT 4"),
                                row ("ArpTempoTaps", "Tempo Taps", "ArpTempoTapsCombo", 19, "2,3,4"),
                                row ("ArpClock", "Clock", "ArpClockCombo", 20, "Internal,MIDI,USB"),
                                row ("ArpMode", "Mode", "ArpModeCombo", 21, "UP,DOWN,EXCL,INCL,ORDR,RAND"),
                                { &tempoLabel, &slider (sec, "ArpTempoSlider", Ystrel::arpTempo, &tempoLabel) },
                                row ("ArpLatch", "Latch", "ArpLatchCombo", 23, offOn),
                                row ("ArpSwing", "Swing", "ArpSwingCombo", 24, "OFF,50%,55%,57%,59%,61%,64%,67%,70%,73%,75%"),
                                row ("ArpTrigger", "Trigger Mode", "ArpTriggerCombo", 25, "Free Start,Step Aligned") };
    c = caption (sec, "ArpSettings", "Settings");
    // The controls are enabled while the arpeggiator switch is at 1, the "ON" item. The switch
    // itself is in a group of its own and gets no rule, otherwise it could not be turned on again.
    for (const auto& r : settings)
        addEnableRule (Ystrel::arpSwitch, 1, *r.control);
    defineGroup (sec, c, settings);
}

void YstrelDeviceSettings::fillPads (YstrelSettingsSection& sec)
{
    auto* c = caption (sec, "PadBank", "Pad Bank");
    auto& bankLabel = makeLabel ("PadBankCaption", "Active Bank");
    defineGroup (sec, c, { { &bankLabel, &combo (sec, "PadBankCombo", Ystrel::padBank, &bankLabel, banks) } });

    // Built once and shared by all sixteen pad combo boxes.
    const auto notes = noteNames();
    for (int b = 0; b < 2; ++b)
    {
        // Every beginBlock needs its endBlock at the end of the loop body, so that a bank's title,
        // header and eight rows stay together.
        beginBlock (sec);
        c = caption (sec, indexed ("PadBankTitle", b), b == 0 ? "BANK A" : "BANK B");
        auto& header = makeLabel (indexed ("PadNoteHeader", b), "Note");
        addHeader (sec, header);
        defineGroup (sec, c, { { nullptr, &header } });

        for (int n = 1; n <= 8; ++n)
        {
            // Numbers the pads 0 to 15 across both banks, while the caption counts 1 to 8 in each.
            // Pad 3 of bank B gives 8 * 1 + 3 - 1 = 10, and its note is parameter firstPad + 30,
            // as the pads are three parameters apart.
            const int p = 8 * b + n - 1;
            c = caption (sec, indexed ("PadRow", p), "Pad " + juce::String (n));
            defineGroup (sec, c, { { nullptr, &combo (sec, {}, Ystrel::firstPad + 3 * p, nullptr, notes) } });
        }
        endBlock (sec);
    }
}

void YstrelDeviceSettings::fillKnobs (YstrelSettingsSection& sec)
{
    for (int a = 0; a < 2; ++a)
    {
        // Each joystick axis takes four consecutive parameters: mode, single CC, left CC and right
        // CC. For Joystick Y, a is 1, so its mode is joystickXMode + 4 and its right CC
        // joystickXMode + 7.
        const int mode = Ystrel::joystickXMode + 4 * a;
        auto* c = caption (sec, indexed ("JoystickTitle", a), a == 0 ? "Joystick X" : "Joystick Y");
        auto& modeLabel = makeLabel (indexed ("JoystickMode", a), "Mode");
        auto& singleLabel = makeLabel (indexed ("JoystickSingleCC", a), "Single CC");
        auto& leftLabel = makeLabel (indexed ("JoystickLeftCC", a), "Left CC");
        auto& rightLabel = makeLabel (indexed ("JoystickRightCC", a), "Right CC");
        auto& modeCombo = combo (sec, {}, mode, &modeLabel, "Pitch Bend,Single CC,Dual CC");
        auto& single = slider (sec, {}, mode + 1, &singleLabel);
        auto& left = slider (sec, {}, mode + 2, &leftLabel);
        auto& right = slider (sec, {}, mode + 3, &rightLabel);

        // The rule values are positions in the mode list: 1 is "Single CC" and 2 is "Dual CC".
        // "Pitch Bend" is 0 and matches neither rule, so no CC slider belongs to it. Labels get
        // the same rule as their sliders, so that no caption is left without its control.
        for (auto* component : std::initializer_list<juce::Component*> { &single, &singleLabel })
            addShowRule (mode, 1, *component);
        for (auto* component : std::initializer_list<juce::Component*> { &left, &leftLabel, &right, &rightLabel })
            addShowRule (mode, 2, *component);

        defineGroup (sec, c, { { &modeLabel, &modeCombo }, { &singleLabel, &single }, { &leftLabel, &left }, { &rightLabel, &right } });
    }

    auto* c = caption (sec, "KnobGlobal", "Knobs");
    auto& soundsLabel = makeLabel ("InternalSounds", "Internal Sounds");
    auto& bankLabel = makeLabel ("KnobBankCaption", "Active Bank");
    auto& sounds = combo (sec, "InternalSoundsCombo", Ystrel::internalSounds, &soundsLabel, offOn);
    auto& bank = combo (sec, "KnobBankCombo", Ystrel::knobBank, &bankLabel, banks);
    // The knob bank can be chosen only while internal sounds are off (0). The effect sliders below
    // have the opposite condition and show at 1.
    addEnableRule (Ystrel::internalSounds, 0, bank);
    defineGroup (sec, c, { { &soundsLabel, &sounds }, { &bankLabel, &bank } });

    struct Effect { const char* name; int parameter; };
    // Listed in the order shown on the page, which differs from the parameter order: "Filter" is
    // 35 and comes first, "EQ High" is 30 and comes last.
    static const Effect effects[] { { "Filter", 35 }, { "Resonance", 36 }, { "Reverb", 32 }, { "Chorus", 31 },
                                    { "Attack", 33 }, { "Release", 34 }, { "EQ Low", 29 }, { "EQ High", 30 } };
    c = caption (sec, "Effects", "Audio Effects");
    std::vector<Row> effectRows;
    for (const auto& e : effects)
    {
        auto& label = makeLabel ("Effect" + juce::String (e.name), e.name);
        auto& s = slider (sec, {}, e.parameter, &label);
        addShowRule (Ystrel::internalSounds, 1, s);
        addShowRule (Ystrel::internalSounds, 1, label);
        effectRows.push_back ({ &label, &s });
    }
    defineGroup (sec, c, effectRows);

    for (int b = 0; b < 2; ++b)
    {
        beginBlock (sec);
        c = caption (sec, indexed ("KnobBankTitle", b), b == 0 ? "BANK A" : "BANK B");
        std::vector<Row> headers;
        for (const char* h : { "CC", "Min", "Max" })
        {
            // The joined text is a temporary that lasts until the end of this statement, and
            // indexed copies it at once, so the raw pointer stays valid long enough. "Min" in bank
            // B gives "KnobHeaderMin1".
            auto& header = makeLabel (indexed ((juce::String ("KnobHeader") + h).toRawUTF8(), b), h);
            addHeader (sec, header);
            headers.push_back ({ nullptr, &header });
        }
        defineGroup (sec, c, headers);

        for (int n = 1; n <= 8; ++n)
        {
            // Counts the knobs 0 to 15 across both banks. Each has three consecutive parameters,
            // in the order of the headers CC, Min and Max: knob 2 of bank B gives k = 9 and uses
            // firstKnob + 27, 28 and 29.
            const int k = 8 * b + n - 1;
            c = caption (sec, indexed ("KnobRow", k), "Knob " + juce::String (n));
            defineGroup (sec, c, { { nullptr, &slider (sec, {}, Ystrel::firstKnob + 3 * k, nullptr) },
                                   { nullptr, &slider (sec, {}, Ystrel::firstKnob + 1 + 3 * k, nullptr) },
                                   { nullptr, &slider (sec, {}, Ystrel::firstKnob + 2 + 3 * k, nullptr) } });
        }
        endBlock (sec);
    }
}

//==============================================================================
void YstrelDeviceSettings::relayoutVisibleSections()
{
    // Calls resized directly because a section whose size is unchanged would get no such call from
    // JUCE, although its rows may have been shown or hidden. isVisible reads the section's own
    // flag, not whether its tab is in front.
    for (auto* section : sections)
        if (section->isVisible())
        {
            section->resized();
            section->repaint();
        }
}

void YstrelDeviceSettings::confirmFactoryReset()
{
    // The answer comes only while this page is there and its device is the current one.
    PageDialogs (*this, &sender, "YstrelDeviceSettings::confirmFactoryReset")
        .confirm (DialogLayer::Icon::warning, "Factory Reset",
                  "This will erase all settings on the device, restoring it to factory defaults.\nThis action cannot be undone.\n\nProceed?",
                  "Factory Reset", "Cancel", [this] (bool confirmed)
                  {
                      // The message goes out from the dialog's answer, never from the button click
                      // itself.
                      if (confirmed)
                          sender.sendToMidiOutputs (YstrelProtocol::ystrelFactoryReset(), "Factory Reset");
                  });
}

// Takes the slot from the state at the moment of the click. When a message with the favourite-read
// command comes in, YstrelDeviceImpl starts a full sync, and that brings the recalled values into
// the state.
void YstrelDeviceSettings::favouriteRead()
{
    sender.sendToMidiOutputs (YstrelProtocol::ystrelFavouriteRead (state.getValue (Ystrel::favouriteIndex)), "Favourite Read");
}

void YstrelDeviceSettings::favouriteSend()
{
    sender.sendToMidiOutputs (YstrelProtocol::ystrelFavouriteSend (state.getValue (Ystrel::favouriteIndex)), "Favourite Send");
}

void YstrelDeviceSettings::resized()
{
    tabs.setBounds (getLocalBounds());
    // The button is 108 wide and starts 126 from the right edge, which leaves a gap of 18. It
    // keeps 4 pixels above and below: a tab bar 30 deep gives a height of 22. jmax stops the
    // height from going negative on a bar less than 8 deep.
    factoryResetButton.setBounds (getWidth() - 126, 4, 108, juce::jmax (0, tabs.getTabBarDepth() - 8));
    // The tabs cover the whole page, so the button is raised above them; false leaves the keyboard
    // focus where it is.
    factoryResetButton.toFront (false);
}

} // namespace Lumenstation
