/*
 * Builds a settings page at fixed coordinates from one table and turns each change of a combo box
 * or slider into a MIDI parameter message. The constructor walks specs() and appends a caption and
 * then its control to children, an order that resized() relies on to find the captions again.
 * Component names tie the rest together: the callbacks find the table row of the changed control
 * by name, and so do the CV note and transport rules for their targets. A change goes through
 * those appearance rules first, then maySend(), then the row's rule that yields the value to send.
 */
#include "KelpinDeviceSettingsV010000.h"
#include "KelpinBuilders.h"
#include "KelpinSettings.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

namespace
{
    /** How a control's device value follows from its item or value. */
    enum class Rule { idMinus1, id, idPlus4, numberMinus1, userOr, allOr, numberMinus2, value, none };

    // One control with its caption. The name becomes the component name and is the key for
    // specOf() and findChild(), so it must be unique, and a rename must also be made in
    // transportOrder, the focus list and the name tests of comboBoxChanged(). A caption needs a
    // name of its own only when transportOrder lists it.
    struct Spec
    {
        const char* name;
        char kind;          // 'c' combo box, 's' slider, 'd' display label
        const char* items;  // combo items; "@16", "@16User", "@16All" and "@notes" name the shared lists
        // Read for sliders only; combo boxes and displays leave both at 0.
        int minimum, maximum;
        int x, y, w, h;
        const char* labelText;
        const char* labelName;
        // Applied in resized(), not in the constructor; the caption size is fixed at 100 x 24.
        int labelX, labelY;
        // Parameter number of the message. Displays carry -1, which is never sent because they get
        // no listener.
        int command;
        Rule rule;
        bool transport = false;
    };

    // The order of items decides the values sent by the rules that count ids:
    // sustainPedalModeCombo lists Gate first, so Gate is 0, while holdSwitchModeCombo lists it
    // second, so Gate is 1. Inserting or reordering items therefore changes what the device
    // receives. The table is built once and kept, so pointers to its rows stay valid.
    const std::vector<Spec>& specs()
    {
        using R = Rule;
        static const std::vector<Spec> t {
            { "userChannelComboBox", 'c', "@16", 0, 0, 300, 44, 100, 24, "OUT (User)", "new label", 200, 44, 0x16, R::numberMinus1 },
            { "midiInputChannelCombo", 'c', "@16User", 0, 0, 500, 44, 100, 24, "IN", "new label", 400, 44, 0x07, R::userOr },
            { "midiThruCombo", 'c', "Off,On", 0, 0, 700, 44, 100, 24, "THRU", "new label", 600, 44, 0x08, R::idMinus1 },
            { "sustainPedalModeCombo", 'c', "Gate,Toogle", 0, 0, 500, 95, 100, 24, "Mode", "new label", 400, 95, 0x09, R::idMinus1 },
            { "sustainPedalFunctionCombo", 'c', "Hold keys,Sustain Message,Both", 0, 0, 300, 95, 100, 24, "Function", "new label", 200, 95, 0x10, R::id },
            { "holdSwitchModeCombo", 'c', "Toggle,Gate", 0, 0, 500, 142, 100, 24, "Mode", "new label", 400, 142, 0x0e, R::idMinus1 },
            { "holdSwitchFunctionCombo", 'c', "Hold Keys,Sustain Message,Both", 0, 0, 300, 142, 100, 24, "Function", "new label", 200, 142, 0x0f, R::id },
            { "sustainMessageMidiChCombo", 'c', "@16User", 0, 0, 700, 95, 100, 24, "MIDI Ch", "new label", 600, 95, 0x0a, R::userOr },
            { "sustainMessageRangeLowSlider", 's', "", 0, 127, 946, 73, 100, 64, "CC Low", "new label", 946, 73, 0x0b, R::value },
            { "sustainMessageRangeHighSlider", 's', "", 0, 127, 1046, 73, 100, 64, "CC High\n", "new label", 1046, 73, 0x0c, R::value },
            { "sustainMessageCCSlider", 's', "", 0, 127, 828, 73, 100, 64, "CC Num", "new label", 828, 73, 0x0d, R::value },
            { "modWheelMidiChCombo", 'c', "@16User", 0, 0, 300, 224, 100, 24, "MIDI Ch", "new label", 200, 224, 0x13, R::userOr },
            { "modWheelCCSlider", 's', "", 0, 127, 500, 201, 100, 64, "CC Num", "new label", 500, 201, 0x14, R::value },
            { "pitchBendMidiChCombo", 'c', "@16User", 0, 0, 300, 269, 100, 24, "MIDI Ch", "new label", 200, 269, 0x15, R::userOr },
            { "velCurveCombo", 'c', "Linear,Logarithmic,Anti-Logarithmic", 0, 0, 300, 318, 100, 24, "Curve", "new label", 200, 318, 0x19, R::idMinus1 },
            { "aftertouchCurveCombo", 'c', "Linear,Logarithmic,Anti-Logarithmic,Soft", 0, 0, 300, 173, 100, 24, "Curve", "new label", 200, 173, 0x1a, R::idMinus1 },
            { "synClockInCombo", 'c', "1 step (Gate),1 step (Clock),1 pulse (Korg),24 ppq,48 ppq", 0, 0, 300, 469, 100, 24, "Mode", "new label", 200, 469, 0x20, R::idMinus1 },
            { "synClockStartCombo", 'c', "On Clock,On Gate Start", 0, 0, 500, 469, 100, 24, "Start", "new label", 400, 469, 0x23, R::idMinus1 },
            { "nextSeqCombo", 'c', "End,Instant Reset,Instant Continue", 0, 0, 300, 574, 100, 24, "Next Seq", "new label", 200, 574, 0x24, R::idMinus1 },
            { "transpInputPortCombo", 'c', "USB,MIDI,USB&MIDI", 0, 0, 500, 607, 100, 24, "Input port", "new label", 400, 607, 0x27, R::idMinus1 },
            { "transpInputChannelCombo", 'c', "@16All", 0, 0, 700, 606, 110, 24, "Input Channel", "new label", 600, 606, 0x21, R::allOr },
            { "transpositionLatchCombo", 'c', "ON,OFF", 0, 0, 900, 606, 100, 24, "Latch", "new label", 800, 606, 0x26, R::idMinus1 },
            { "transpCenterPitchCombo", 'c', "@notes", 0, 0, 300, 605, 100, 24, "Center Pitch", "new label", 200, 605, 0x2b, R::idMinus1 },
            { "pitchCvOutputCombo", 'c', "Volts per octave,Hertz per volt", 0, 0, 300, 791, 100, 24, "Output", "new label", 200, 791, 0x46, R::idMinus1 },
            { "zvMidiNoteCombo", 'c', "@notes", 0, 0, 700, 791, 100, 24, "0V Midi Note", "new label", 600, 791, 0x4a, R::idMinus1 },
            { "notePriorityCombo", 'c', "Low,Hi,Last", 0, 0, 900, 791, 110, 24, "Note Priority\n", "new label", 800, 791, 0x4d, R::idMinus1 },
            { "modCvSourceCombo", 'c', "Mod Wheel,Velocity,Aftertouch", 0, 0, 500, 837, 100, 24, "Source", "new label", 400, 837, 0x4e, R::idMinus1 },
            { "mocCvMaxVoltageCombo", 'c', "5V,6V,7V,8V,9V,10V,11V,12V", 0, 0, 300, 837, 100, 24, "Max voltage", "new label", 200, 837, 0x4f, R::idPlus4 },
            { "pitchBendRangeSlider", 's', "", 1, 24, 1048, 769, 100, 64, "PB Range (semitones)", "new label", 1048, 769, 0x50, R::value },
            { "gateCvOutCombo", 'c', "S-trig,V-trig 5V,V-trig 12V", 0, 0, 300, 742, 100, 24, "Output", "new label", 200, 742, 0x47, R::idMinus1 },
            { "playPauseCombo", 'c', "Pause,Reset", 0, 0, 500, 909, 100, 24, "Play/Pause", "new label", 400, 909, 0x67, R::idMinus1 },
            { "transportModeCombo", 'c', "Off,MIDI CC,MMC,Both", 0, 0, 300, 909, 100, 24, "Message", "new label", 200, 909, 0x60, R::idMinus1 },
            { "stopChannelCombo", 'c', "@16User", 0, 0, 300, 1022, 100, 24, "MIDI Ch", "stopChannelLabel", 200, 1022, 0x61, R::userOr, true },
            { "recChannelCombo", 'c', "@16User", 0, 0, 300, 1086, 100, 24, "Rec Channel", "recChannelLabel", 200, 1086, 0x62, R::userOr, true },
            { "playChannelCombo", 'c', "@16User", 0, 0, 300, 957, 100, 24, "MIDI Ch", "layChannelLabel", 200, 957, 0x63, R::userOr, true },
            { "stopCCSlider", 's', "", 0, 127, 500, 1005, 100, 64, "CC Num", "stopCCLabel", 500, 1005, 0x64, R::value, true },
            { "recCCSlider", 's', "", 0, 127, 500, 1066, 100, 64, "CC Num", "recCCLabel", 500, 1066, 0x65, R::value, true },
            { "playCCSlider", 's', "", 1, 127, 500, 937, 100, 64, "CC Num", "playCCLabel", 500, 937, 0x66, R::value, true },
            { "tapTemoAverageComboBox", 'c', "2 taps,3 taps,4 taps", 0, 0, 300, 501, 100, 24, "Count", "new label", 200, 501, 0x22, R::numberMinus2 },
            { "ovMidiNoteCombo", 'c', "@notes", 0, 0, 500, 791, 100, 24, "1V Midi Note", "new label", 400, 791, 0x4c, R::idMinus1 },
            { "velocityCombo", 'c', "as recorded,fixed", 0, 0, 500, 318, 100, 24, "Value", "new label", 400, 318, 0x29, R::idMinus1 },
            { "fixedVelocitySlider", 's', "", 1, 127, 700, 297, 100, 64, "Fixed value", "fixedVelocityLabel", 700, 297, 0x2a, R::value },
            { "tempoKnobModeCombo", 'c', "jump,pickup", 0, 0, 300, 365, 100, 24, "Knob mode", "new label", 200, 365, 0x28, R::idMinus1 },
            { "armToStartCombo", 'c', "OFF,ON", 0, 0, 500, 573, 100, 24, "Arm to Start", "new label", 400, 573, 0x25, R::idMinus1 },
            { "tieModeCombo", 'c', "Tie to previous,Tie to next", 0, 0, 300, 669, 100, 24, "Tie Mode", "new label", 200, 669, 0x2c, R::idMinus1 },
            { "arpRandomCombo", 'c', "Total,Pattern,Brownian", 0, 0, 300, 637, 100, 24, "Random mode", "new label", 200, 637, 0x2d, R::idMinus1 },
            { "sl_sync_status_value", 'd', "", 0, 0, 300, 437, 100, 24, "Synch Mode", "new label", 200, 437, -1, R::none },
            { "sl_sync_bpm_value", 'd', "", 0, 0, 500, 437, 100, 24, "BPM", "new label", 400, 437, -1, R::none },
        };
        return t;
    }

    // A heading of the page. For a section title resized() takes only y from here and uses x 10
    // and the full page width, so its w stays 0.
    struct Title { const char* text; bool section; int x, y, w, h; };

    const std::vector<Title>& titles()
    {
        static const std::vector<Title> t {
            { "CONTROLLER", true, 10, 11, 0, 24 },
            { "MIDI Channel Settings", false, 0, 40, 200, 32 }, { "SUSTAIN PEDAL", false, 0, 72, 200, 64 },
            { "HOLD SWITCH", false, 0, 137, 200, 32 }, { "AFTERTOUCH", false, 0, 169, 200, 32 },
            { "MOD", false, 0, 201, 200, 64 }, { "PITCH", false, 0, 265, 200, 32 },
            { "VELOCITY", false, 0, 297, 200, 64 }, { "RATE", false, 0, 361, 200, 32 },
            { "SYNCHRONIZATION", true, 10, 405, 0, 24 }, { "STATUS", false, 0, 433, 200, 32 },
            { "CLOCK", false, 3, 465, 200, 32 }, { "TAP TEMPO", false, 0, 497, 200, 32 },
            { "SEQUENCER/ARPEGGIATOR", true, 10, 541, 0, 24 }, { "PLAY", false, 0, 569, 200, 32 },
            { "TRANSPOSITION", false, 0, 601, 200, 32 }, { "ARPEGGIATOR", false, 0, 633, 200, 32 },
            { "SEQUENCER", false, 0, 665, 200, 32 }, { "CV/GATE", true, 10, 709, 0, 24 },
            { "GATE", false, 0, 737, 200, 32 }, { "PITCH", false, 0, 769, 200, 64 },
            { "MOD", false, 0, 833, 200, 32 }, { "TRANSPORT", true, 10, 877, 0, 24 },
            { "MODE", false, 0, 905, 200, 32 }, { "PLAY", false, 0, 937, 200, 64 },
            { "STOP", false, 0, 1001, 200, 64 }, { "REC", false, 0, 1065, 200, 64 },
        };
        return t;
    }

    juce::StringArray itemsOf (const juce::String& items)
    {
        juce::StringArray result;
        // The test also catches the longer forms: "@16User" gives 1 to 16 and then User, 17 items
        // in all, with User at id 17.
        if (items.startsWith ("@16"))
        {
            for (int i = 1; i <= 16; ++i)
                result.add (juce::String (i));
            if (items.endsWith ("User"))
                result.add ("User");
            else if (items.endsWith ("All"))
                result.add ("All");
        }
        else if (items == "@notes")
        {
            // The same note names as the settings catalogue's center pitch.
            for (const auto& r : KelpinSettings::rows())
                if (r.control == "Transposition_CenterPitch")
                    result.addTokens (r.itemTexts, ",", "");
        }
        else
        {
            // No quote characters are given, so every comma separates two items and an item text
            // can't contain one.
            result.addTokens (items, ",", "");
        }
        return result;
    }

    // Finds the table row by component name. Null means the component isn't a control of the
    // table, and both callers then send nothing.
    const Spec* specOf (const juce::Component* c)
    {
        for (const auto& s : specs())
            if (c->getName() == s.name)
                return &s;
        return nullptr;
    }

    /** The device value of a combo box's selected item under a rule; -1 when nothing is selected. */
    int comboValue (Rule rule, int id, const juce::String& text)
    {
        // JUCE reports id 0 when no item is selected. Without this exit idMinus1 would happen to
        // give -1 as well, but idPlus4 would give a sendable 4.
        if (id <= 0)
            return -1;
        const int number = text.getIntValue();   // leading digits; 0 for "User" and "All"
        switch (rule)
        {
            case Rule::idMinus1:     return id - 1;
            case Rule::id:           return id;
            // The value is the voltage itself: "5V" has id 1 and gives 5, "12V" has id 8 and gives
            // 12.
            case Rule::idPlus4:      return id + 4;
            case Rule::numberMinus1: return number - 1;
            // Channels count from 0, so "1" gives 0 and "16" gives 15; User lies outside that
            // range at 65.
            case Rule::userOr:       return text == "User" ? 65 : number - 1;
            case Rule::allOr:        return text == "All" ? 126 : number - 1;
            // "2 taps" reads as 2 and gives 0, "4 taps" gives 2.
            case Rule::numberMinus2: return number - 2;
            // The rules value and none don't work from an item; the -1 fails the range test in
            // comboBoxChanged().
            default:                 return -1;
        }
    }

    // Component names of the controls and captions that follow the transport mode. Each must match
    // a name in specs() letter for letter, "layChannelLabel" included, because the callers use the
    // found components without a null test.
    const char* const transportOrder[] { "playCCLabel", "recCCLabel", "stopCCLabel", "stopChannelLabel", "recChannelLabel",
                                         "layChannelLabel", "stopChannelCombo", "playChannelCombo", "recChannelCombo",
                                         "stopCCSlider", "playCCSlider", "recCCSlider" };
}

KelpinDeviceSettingsV010000::KelpinDeviceSettingsV010000 (AppEnvironment* s, Device* d) : sender (s), device (d)
{
    // Creates a caption or heading. The children vector owns it and the page only shows it; the
    // returned pointer stays valid while the vector grows, since only the owning pointers move.
    auto addLabel = [this] (const juce::String& name, const juce::String& text, juce::Justification justification,
                            juce::Font font)
    {
        auto* label = new juce::Label (name, juce::translate (text));
        children.emplace_back (label);
        label->setFont (font);
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        addAndMakeVisible (label);
        return label;
    };
    const auto small = juce::Font ("Myriad Pro", 12.0f, juce::Font::plain).withTypefaceStyle ("Regular");

    for (const auto& spec : specs())
    {
        const auto justification = juce::String (spec.labelText) == "PB Range (semitones)" ? juce::Justification::centredLeft
                                                                                            : juce::Justification::centredRight;
        auto* label = addLabel (spec.labelName, spec.labelText, justification, small);

        juce::Component* control = nullptr;
        if (spec.kind == 'c')
        {
            auto* box = new juce::ComboBox (spec.name);
            box->setEditableText (false);
            box->setJustificationType (juce::Justification::centredLeft);
            box->setTextWhenNothingSelected ({});
            box->setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
            // Ids start at 1 because JUCE reserves 0 for no selection, and they run without gaps,
            // so an item's index is its id minus 1. The rules and comboBoxChanged() depend on
            // both.
            int id = 1;
            for (const auto& item : itemsOf (spec.items))
                box->addItem (juce::translate (item), id++);
            box->addListener (this);
            control = box;
        }
        else if (spec.kind == 's')
        {
            auto* slider = new juce::Slider (spec.name);
            slider->setSliderStyle (juce::Slider::Rotary);
            slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 24);
            slider->setRange (spec.minimum, spec.maximum, 1.0);
            // Registered after the range is set, so setting up the slider can't reach
            // sliderValueChanged() and send a message.
            slider->addListener (this);
            control = slider;
        }
        else
        {
            auto* display = new juce::Label (spec.name, "--");
            display->setFont (juce::Font (16.0f, juce::Font::plain));
            control = display;
        }
        // Must follow the caption directly: resized() takes the entry before a control as its
        // caption.
        children.emplace_back (control);
        addAndMakeVisible (control);
        control->setBounds (spec.x, spec.y, spec.w, spec.h);
        label->setSize (100, 24);
    }

    auto* syncOut = addLabel ("new label", "Sync Clock Out", juce::Justification::centredLeft,
                              juce::Font ("Myriad Pro", 16.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    syncOut->setBounds (0, -20, 150, 24);   // the page has no control for the clock output

    for (const auto& title : titles())
    {
        auto* label = title.section
            ? addLabel ("new label", title.text, juce::Justification::centredLeft,
                        juce::Font ("Myriad Pro", 22.0f, juce::Font::plain).withTypefaceStyle ("Regular"))
            : addLabel ("new label", title.text, juce::Justification::centredRight,
                        juce::Font (juce::String (title.text) == "MIDI Channel Settings" ? 18.0f : 15.0f, juce::Font::plain));
        if (title.section)
            label->setColour (juce::Label::textColourId, juce::Colour (0xffd0d0d0));
        else
            label->setBounds (title.x, title.y, title.w, title.h);
    }

    // The order starts at 1 because JUCE treats 0 as no explicit order. These eight get the
    // numbers 1 to 8 and come first when focus moves by keyboard.
    int order = 1;
    for (auto* name : { "midiInputChannelCombo", "midiThruCombo", "sustainPedalModeCombo", "sustainPedalFunctionCombo",
                        "holdSwitchModeCombo", "holdSwitchFunctionCombo", "sustainMessageMidiChCombo", "sustainMessageRangeLowSlider" })
        findChild (name)->setExplicitFocusOrder (order++);

    // The transport mode box starts with nothing selected, so its dependent controls start hidden
    // and appear when "MIDI CC" or "Both" is chosen.
    for (auto* c : transportChildren())
        c->setVisible (false);

    // Comes last because it triggers resized(), which needs the complete children list to place
    // captions and section titles.
    setSize (1200, 1200);
}

KelpinDeviceSettingsV010000::~KelpinDeviceSettingsV010000()
{
    // Deletes in creation order. The vector keeps its length meanwhile, so deleted entries are
    // null, which findChild() tests for.
    for (auto& c : children)
        c.reset();
}

juce::Component* KelpinDeviceSettingsV010000::findChild (const juce::String& name) const
{
    // With duplicate names the earliest created component wins. Most captions are called "new
    // label", so that name yields just the first of them.
    for (const auto& c : children)
        if (c != nullptr && c->getName() == name)
            return c.get();
    return nullptr;
}

std::vector<juce::Component*> KelpinDeviceSettingsV010000::transportChildren() const
{
    std::vector<juce::Component*> result;
    // Keeps the order of transportOrder. A name without a component would put a null into the
    // result.
    for (auto* name : transportOrder)
        result.push_back (findChild (name));
    return result;
}

void KelpinDeviceSettingsV010000::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff605e5f));
    const int w = getWidth();
    g.setColour (juce::Colour (0xff505050));
    // Darker bands behind alternating rows, as pairs of top and height. They repeat the
    // coordinates of titles() by hand: { 361, 72 } starts at RATE, takes in the SYNCHRONIZATION
    // heading and ends at 433, where STATUS begins. Moving a heading means changing the bands too.
    for (auto [y, h] : { std::pair { 0, 40 }, { 73, 64 }, { 169, 32 }, { 265, 32 }, { 361, 72 }, { 465, 32 }, { 529, 40 },
                         { 601, 32 }, { 665, 72 }, { 769, 64 }, { 865, 40 }, { 937, 64 }, { 1065, 64 } })
        g.fillRect (0, y, w, h);
}

void KelpinDeviceSettingsV010000::resized()
{
    // Runs forward once through children for all rows together. This works because the children
    // were created in table order; a control out of that order would be passed over and the
    // captions after it left where they are.
    size_t i = 0;
    for (const auto& spec : specs())
    {
        // Each control's label was created just before the control.
        while (i < children.size() && children[i]->getName() != spec.name)
            ++i;
        if (i > 0 && i < children.size())
            children[i - 1]->setBounds (spec.labelX, spec.labelY, 100, 24);
    }

    // Section titles are found by their shown text and get the current page width, so they grow
    // along with the page.
    for (const auto& title : titles())
        if (title.section)
            for (auto& c : children)
                if (auto* label = dynamic_cast<juce::Label*> (c.get()); label != nullptr && label->getText() == title.text)
                    label->setBounds (10, title.y, getWidth(), 24);

    // The page never becomes narrower here, it only widens to the reported width; without a
    // sender, -1 keeps the present one. A real change of size calls resized() again from inside
    // setBounds(). With a reported 1500 the first pass goes from 1200 to 1500, and the nested pass
    // finds 1500 already set and ends. It has to stay the last step, so that the titles placed by
    // the nested pass are the ones that remain.
    const int width = sender != nullptr ? sender->reservedOperation10() : -1;
    setBounds (0, 0, width < getWidth() ? getWidth() : width, getHeight());
}

bool KelpinDeviceSettingsV010000::maySend()
{
    // Tested before the device status, so the mark is used up even while the device is busy and
    // can't swallow a later change by the user.
    if (suppressNextSend)
    {
        suppressNextSend = false;
        return false;
    }
    if (device != nullptr && device->getStatus() == DeviceStatus::DEVICE_BUSY)
        return false;
    // Reached only for a change that is neither suppressed nor made while the device is busy, so
    // other changes don't mark the settings as changed.
    if (sender != nullptr)
        sender->setSettingsChanged (true);
    return sender != nullptr;
}

void KelpinDeviceSettingsV010000::comboBoxChanged (juce::ComboBox* box)
{
    const int id = box->getSelectedId();
    // The index follows from the gapless ids. With nothing selected the index is -1 and the text
    // comes back empty.
    const auto text = box->getItemText (id - 1);
    juce::Logger::writeToLog ("KelpinDeviceSettingsV010000 comboBoxChanged idx = " + box->getName());

    if (box->getName() == "pitchCvOutputCombo")
    {
        // Id 1 is "Volts per octave", which works with the 0V note; the other item works with the
        // 1V note. One of the two boxes is thus enabled at a time once the output box has changed.
        findChild ("ovMidiNoteCombo")->setEnabled (id != 1);
        findChild ("zvMidiNoteCombo")->setEnabled (id == 1);
    }
    if (box->getName() == "transportModeCombo")
        for (auto* c : transportChildren())
            c->setVisible (text == "MIDI CC" || text == "Both");

    // The appearance rules above run before this exit on purpose of order: a suppressed change
    // from the device must still enable, disable, show or hide the dependent controls.
    if (! maySend())
        return;

    const auto* spec = specOf (box);
    const int value = spec != nullptr ? comboValue (spec->rule, id, text) : -1;
    // Accepts 0 to 127, so the -1 from comboValue() or from a missing row stops here.
    if (juce::isPositiveAndBelow (value, 128))   // nothing selected: nothing a device can take
        sender->sendToMidiOutputs (KelpinBuilders::buildParameterById (spec->command, value, false), {});
}

void KelpinDeviceSettingsV010000::sliderValueChanged (juce::Slider* slider)
{
    juce::Logger::writeToLog ("KelpinDeviceSettingsV010000 sliderValueChanged idx = " + slider->getName());
    if (! maySend())
        return;
    // The slider steps by 1.0, so the cast to int loses nothing, and the ranges in the table lie
    // within 0 to 127.
    if (const auto* spec = specOf (slider))
        sender->sendToMidiOutputs (KelpinBuilders::buildParameterById (spec->command, (int) slider->getValue(), false), {});
}

} // namespace Lumenstation
