/*
 * Lays out the settings as a wrapping, scrollable panel and keeps it in step with a shared
 * settings state. The panel builds its controls from sections(), takes numbers, items and combo
 * defaults from the settings catalogue, and places everything in resized() with nested flex boxes
 * whose results calculateSize() and paint() read afterwards. The page binds the controls to the
 * state by parameter number and listens to that state. Changed values come back through
 * parameterChanged(), which updates the dependent controls, and edits through parameterEdited(),
 * which sends them to the device.
 */
#include "KelpinDeviceSettingsV010100.h"
#include "KelpinBuilders.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

namespace
{
    using Kind = KpDevSetV010100Panel::Kind;

    /** A control of the table. Combo boxes take their items and start item from the settings
        catalogue (by name); sliders carry their range and start value here. */
    struct ControlSpec
    {
        // Serves as component name, as key into the catalogue and as the name that findControl()
        // is asked for, so all three must agree.
        const char* name;
        const char* labelText;
        Kind kind;
        // Handed along with the message when the control is edited. It isn't a key: "Gate Output"
        // is used by two controls.
        const char* description = "";
        int minimum = 0, maximum = 127, initial = 0;
        // Initial width only; the first layout gives every laid-out control a width of 100.
        int width = 120;
        // A hidden control is a child of the panel that isn't visible yet; one with added = false
        // never becomes a child at all.
        bool hidden = false, disabled = false, added = true;
    };

    // The 0, 127, 0 only fill the places up to width, since the fields are set by position; the
    // combo branch of the constructor doesn't read them.
    ControlSpec combo (const char* name, const char* label, const char* description, int width = 120)
    {
        return { name, label, Kind::combo, description, 0, 127, 0, width };
    }

    // The initial value must lie within the range, because a juce::Slider clamps what it is given.
    ControlSpec slider (const char* name, const char* label, const char* description, int minimum, int maximum, int initial)
    {
        return { name, label, Kind::slider, description, minimum, maximum, initial };
    }

    ControlSpec hiddenControl (ControlSpec c) { c.hidden = true; return c; }

    // One line of the panel: a title on the left and its controls, in this order, on the right.
    struct RowSpec
    {
        const char* name;
        const char* text;
        std::vector<ControlSpec> controls;
    };

    // Section and row names are looked up in one common list of components, so a name may occur
    // only once among both.
    struct SectionSpec
    {
        const char* name;
        const char* text;
        std::vector<RowSpec> rows;
    };

    // Says what is built, while layoutOrder() says what is placed and where. A new row needs an
    // entry in both, and each combo box and slider also needs a catalogue row of the same name.
    const std::vector<SectionSpec>& sections()
    {
        static const std::vector<SectionSpec> table {
            { "Controller", "CONTROLLER", {
                { "MIDIChannelSettings", "MIDI Channel Settings", {
                    combo ("Settings_OutChannel", "Out", "Output Channel", 80),
                    combo ("Settings_InChannel", "In", "MIDI Channel Settings In Channel"),
                    combo ("Settings_Thru", "Thru", "MIDI Channel Settings Thru") } },
                { "SustainPedal", "Sustain Pedal", {
                    combo ("SustainPedal_Function", "Function", "Sustain Pedal Function"),
                    combo ("SustainPedal_Mode", "Mode", "Sustain Pedal Mode"),
                    combo ("SustainPedal_User", "Channel", "Sustain Pedal User"),
                    slider ("SustainPedal_CCNum", "CC Num", "Sustain Pedal CCNum", 0, 127, 64),
                    slider ("SustainPedal_CCLow", "CC Low", "Sustain Pedal CCLow", 0, 127, 0),
                    slider ("SustainPedal_CCHigh", "CC High", "Sustain Pedal CCHigh", 0, 127, 127) } },
                { "HoldSwitch", "Hold Switch", {
                    combo ("HoldSwitch_Function", "Function", "Hold Switch Function"),
                    combo ("HoldSwitch_Mode", "Mode", "Hold Switch Mode") } },
                { "AfterTouch", "AfterTouch", { combo ("AfterTouch_Curve", "Curve", "After Touch Curve") } },
                { "SMod", "Modulation slider", {
                    combo ("SMod_MIDICh", "MIDI Channel", "Mod MIDI Ch"),
                    slider ("SMod_CCNum", "CC Num", "Mod CCNum", 0, 127, 0) } },
                { "Pitch", "Pitch slider", { combo ("Pitch_Pitch", "MIDI Channel", "Pitch Pitch") } },
                { "Velocity", "Velocity", {
                    combo ("Velocity_Curve", "Curve", "Velocity Curve"),
                    combo ("Velocity_Value", "Value", "Velocity Value"),
                    slider ("Velocity_Fixedvalue", "Fixed value", "Velocity Fixed value", 0, 127, 78) } },
                { "Rate", "Tempo", { combo ("Rate_Rate", "Mode", "Rate Rate") } } } },
            { "Synchronization", "SYNCHRONIZATION", {
                { "SynStatus", "Synchronization status", {
                    { "Status_SynchMode", "Mode", Kind::readout },
                    { "Status_BPM", "BPM", Kind::readout } } },
                { "SyncClock", "Clock", {
                    combo ("Clock_Mode", "Mode", "Clock Mode"),
                    combo ("Clock_Start", "Start", "Clock Start") } },
                { "SyncRate", "TAP tempo", { combo ("TapTempo_Count", "Count", "TapTempo Count") } } } },
            { "Sequencer", "SEQUENCER/ARPEGGIATOR", {
                { "SeqPlay", "Play", {
                    combo ("Transposition_NextSeq", "Next Seq", "Play Next Seq"),
                    combo ("Transposition_ArmtoStart", "Arm to Start", "Play Arm to Start") } },
                { "SeqTransp", "Transposition", {
                    combo ("Transposition_CenterPitch", "Center Pitch", "Transposition Center Pitch"),
                    combo ("Transposition_InputPort", "Input Port", "Transposition Input Port"),
                    combo ("Transposition_InputChannel", "Input Channel", "Transposition Input Channel"),
                    combo ("Transposition_Latch", "Latch", "Transposition Latch") } },
                { "SeqArp", "Arpeggiator", { [] { auto c = combo ("Arpeggiator_RandomMode", "Random Mode", "Arpeggiator Random Mode");
                                                  // The control is still created, listed in controls
                                                  // and offered to the binder, so its parameter
                                                  // remains part of the page although nothing of it is
                                                  // shown.
                                                  c.added = false; return c; }() } },
                { "SeqSeq", "Tie", { combo ("Sequencer_RandomMode", "Mode", "Sequencer Random Mode") } } } },
            { "CvGate", "CV SIGNALS", {
                { "Gate", "Gate, Pitch and Mod", {
                    combo ("Gate_Output", "Out level", "Gate Output"),
                    combo ("Pitch_Output", "Mode", "Gate Output"),
                    combo ("Pitch_OneVMidiNote", "0V MIDI Note", "Gate OneVMidiNote"),
                    [] { auto c = combo ("Pitch_ZeroVMidiNote", "1V MIDI Note", "Gate ZeroVMidiNote"); c.disabled = true; return c; }(),
                    combo ("Pitch_NotePriority", "Pitch Note Priority", "Gate NotePriority"),
                    slider ("Pitch_Range", "Pitch Range", "Gate Range", 1, 24, 2),
                    combo ("Mod_MaxVoltage", "Mod Voltage", "Gate Max Voltage"),
                    combo ("Mod_Source", "Mod Source", "Gate Source") } } } },
            { "Transport", "TRANSPORT", {
                { "TransportMode", "Transport Mode", {
                    combo ("TrasportMode_Mode", "Mode", "Mode Mode", 80),
                    combo ("TrasportMode_PlayPause", "Play/Pause", "Mode PlayPause") } },
                { "Play", "Play", {
                    hiddenControl (combo ("TrasportPlay_MIDICh", "Play Midi Channel", "Play MIDI Ch")),
                    hiddenControl (slider ("TrasportPlay_CCnum", "Play CC", "Play CC num", 0, 127, 0)) } },
                { "Rec", "Rec", {
                    hiddenControl (combo ("TrasportRec_MIDICh", "Rec Midi Channel", "Rec MIDI Ch")),
                    hiddenControl (slider ("TrasportRec_CCnum", "Rec CC", "Rec CC num", 0, 127, 0)) } },
                { "Stop", "Stop", {
                    hiddenControl (combo ("TrasportStop_MIDICh", "Stop Midi Channel", "Stop MIDI Ch")),
                    hiddenControl (slider ("TrasportStop_CCnum", "Stop CC", "Stop CC num", 0, 127, 0)) } },
                { "LEDS", "LEDS", { slider ("LED_Slider", "Luminosity", "Luminosity", 20, 127, 80) } } } },
        };
        return table;
    }

    /** The column the panel lays out: section titles and rows by name. "LEDS" is shown with the
        controller settings; the arpeggiator row, whose control is not shown, takes no place. */
    const juce::StringArray& layoutOrder()
    {
        // Each entry must be the name of a section or a row in sections(), since resized() uses
        // the title and row it finds without a further test.
        static const juce::StringArray order {
            "Controller", "MIDIChannelSettings", "SustainPedal", "HoldSwitch", "AfterTouch", "SMod", "Pitch",
            "Velocity", "Rate", "LEDS",
            "Synchronization", "SynStatus", "SyncClock", "SyncRate",
            "Sequencer", "SeqPlay", "SeqTransp", "SeqSeq",
            "CvGate", "Gate",
            "Transport", "TransportMode", "Play", "Rec", "Stop" };
        return order;
    }

    // Returns the first row for that control name, or null. The panel's constructor reads the
    // result directly, so a combo box or slider without a catalogue row isn't allowed.
    const KelpinSettings::Row* catalogueRow (const juce::String& controlName)
    {
        for (const auto& r : KelpinSettings::rows())
            if (r.control == controlName)
                return &r;
        return nullptr;
    }

    // The sum of the two widths in resized(): 120 of left margin for the caption plus 100 for the
    // control.
    constexpr float controlSlot = 220.0f;   // a control and its label's room
}

// The constructor sets exactly one of the three pointers, according to kind, so the order of the
// tests doesn't matter.
juce::Component* KpDevSetV010100Panel::Control::component() const
{
    if (combo != nullptr)
        return combo;
    if (slider != nullptr)
        return slider;
    return readout;
}

//==============================================================================
KpDevSetV010100Panel::KpDevSetV010100Panel()
{
    // Title labels go in under the section and row names, which is how resized() finds them again
    // through findChild().
    for (const auto& section : sections())
    {
        addLabel (section.name, section.text, true).setFont (juce::Font (18.0f, juce::Font::plain));

        for (const auto& row : section.rows)
        {
            addLabel (row.name, row.text, true);

            for (const auto& spec : row.controls)
            {
                Control c;
                c.name = spec.name;
                // For example "SMod_CCNum" gets "SMod_CCNumLabel"; the LED slider is the one
                // exception to the pattern.
                c.labelName = c.name == "LED_Slider" ? juce::String ("LEDs_Luminosity") : c.name + "Label";
                c.labelText = spec.labelText;
                c.kind = spec.kind;
                c.description = spec.description;
                c.label = &addLabel (c.labelName, c.labelText, spec.added);

                juce::Component* control = nullptr;
                if (spec.kind == Kind::combo)
                {
                    auto* box = new juce::ComboBox();
                    children.emplace_back (box);
                    const auto* r = catalogueRow (c.name);
                    jassert (r != nullptr);
                    c.number = r->number;
                    if (r->kind == "combo_numlist")
                    {
                        // Id and shown number are the same here, so the catalogue's default number
                        // can be used as the id directly.
                        for (int id = 1; id <= 16; ++id)
                            box->addItem (juce::String (id), id);
                        box->setSelectedId (r->defaultNumber, juce::dontSendNotification);
                    }
                    else
                    {
                        setComboItems (*box, r->itemTexts, r->defaultText);
                    }
                    c.combo = box;
                    control = box;
                }
                else if (spec.kind == Kind::slider)
                {
                    auto* s = new juce::Slider();
                    children.emplace_back (s);
                    c.number = catalogueRow (c.name)->number;
                    // The range has to come before the value. A new juce::Slider runs from 0 to
                    // 10, so the luminosity's initial 80 would be cut down to 10 if it were set
                    // first.
                    s->setRange (spec.minimum, spec.maximum, 1.0);
                    s->setValue (spec.initial, juce::dontSendNotification);
                    s->setSliderStyle (juce::Slider::Rotary);
                    s->setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 24);
                    c.slider = s;
                    control = s;
                }
                else
                {
                    auto* l = new juce::Label();
                    children.emplace_back (l);
                    l->setText ("--", juce::dontSendNotification);
                    c.readout = l;
                    control = l;
                }

                control->setName (c.name);
                // The height of 24 matters beyond the start: resized() reads the current height of
                // a control when it works out the row height.
                control->setSize (spec.kind == Kind::readout ? 80 : spec.width, 24);
                control->setVisible (! spec.hidden);
                control->setEnabled (! spec.disabled);
                // An attached label follows its control's position, visibility and parent, so it
                // comes after setVisible(): the caption of a hidden control is hidden along with
                // it.
                c.label->attachToComponent (control, true);
                // addChildComponent() leaves the visible flag alone. addAndMakeVisible() would
                // show the transport controls that were just hidden.
                if (spec.added)
                    addChildComponent (control, -1);
                // The entry is a copy holding plain pointers; the components themselves belong to
                // children and live until the destructor.
                controls.push_back (c);
            }
        }
    }
}

KpDevSetV010100Panel::~KpDevSetV010100Panel()
{
    // Attached labels listen to their controls. Detaching them all first means that deleting a
    // control no longer calls into a label.
    for (auto& c : controls)
        c.label->attachToComponent (nullptr, false);
    // Deletes the newest component first, so a control goes before the caption that was created
    // ahead of it.
    while (! children.empty())
        children.pop_back();
}

// The label is owned by children in either case; add decides only whether the panel shows it. The
// reference stays valid as the vector grows, because the label itself doesn't move.
juce::Label& KpDevSetV010100Panel::addLabel (const juce::String& name, const juce::String& text, bool add)
{
    auto* label = new juce::Label();
    children.emplace_back (label);
    label->setName (name);
    label->setText (text, juce::dontSendNotification);
    if (add)
        addAndMakeVisible (label, -1);
    return *label;
}

// Gives the first control with that parameter number, or null, which parameterEdited() takes as
// nothing to send.
const KpDevSetV010100Panel::Control* KpDevSetV010100Panel::findControl (int number) const
{
    for (const auto& c : controls)
        if (c.number == number)
            return &c;
    return nullptr;
}

const KpDevSetV010100Panel::Control* KpDevSetV010100Panel::findControl (const juce::String& name) const
{
    for (const auto& c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Searches captions, titles and controls alike, including those that were never added to the
// panel.
juce::Component* KpDevSetV010100Panel::findChild (const juce::String& componentName) const
{
    for (const auto& child : children)
        if (child->getName() == componentName)
            return child.get();
    return nullptr;
}

std::vector<juce::Component*> KpDevSetV010100Panel::transportControls() const
{
    std::vector<juce::Component*> result;
    // Returns caption and control of each match, 12 components for the six controls.
    // "TrasportMode_" is not among the prefixes, so the box that switches the others stays visible
    // itself.
    for (const auto& c : controls)
        if (c.name.startsWith ("TrasportPlay_") || c.name.startsWith ("TrasportRec_") || c.name.startsWith ("TrasportStop_"))
            result.insert (result.end(), { c.label, c.component() });
    return result;
}

// Ids run from 1 in item order, so an item's id is its index plus 1. If the initial text isn't
// among the items, the selection stays as it was, which for a new box means none.
void KpDevSetV010100Panel::setComboItems (juce::ComboBox& combo, const juce::String& itemText, const juce::String& initialText)
{
    juce::StringArray items;
    // A comma inside double quotes doesn't split an item.
    items.addTokens (itemText, ",", "\"");
    combo.addItemList (items, 1);
    const int index = items.indexOf (initialText);
    if (index >= 0)
        combo.setSelectedId (index + 1, juce::dontSendNotification);
}

//==============================================================================
void KpDevSetV010100Panel::resized()
{
    const auto local = getLocalBounds();
    // Leaves 10 pixels free on either side, matching the offset given to performLayout() below;
    // the floor of 0 keeps a tiny panel from producing negative sizes.
    const float width = (float) juce::jmax (local.getWidth() - 20, 0);
    const float height = (float) juce::jmax (local.getHeight() - 20, 0);
    // What remains beside the 180 wide title column. The floor of 220 equals one control slot, so
    // the first control of a row always fits; with less, it would wrap at once and add an empty
    // line's 6 pixels to the row height.
    const double available = juce::jmax ((double) width - 180.0, 220.0);
    const juce::FlexItem::Margin outer (4.0f, 0.0f, 4.0f, 0.0f);

    // The items of the last pass must go before anything else is laid out: they refer to nested
    // boxes that ended with that call. Afterwards only their bounds and margins may be read, as
    // paint() and calculateSize() do.
    mainFlexBox.items.clear();
    mainFlexBox.flexDirection = juce::FlexBox::Direction::column;
    mainFlexBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    mainFlexBox.alignItems = juce::FlexBox::AlignItems::center;
    mainFlexBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    // The nested boxes live until the layout is done.
    std::vector<std::unique_ptr<juce::FlexBox>> boxes;
    bool firstTitle = true;

    for (const auto& entry : layoutOrder())
    {
        auto* title = findChild (entry);
        const SectionSpec* section = nullptr;
        const RowSpec* row = nullptr;
        // Resolves the entry to a section or a row by name. Just one of the two pointers is set,
        // as the names are unique.
        for (const auto& s : sections())
        {
            if (entry == s.name)
                section = &s;
            for (const auto& r : s.rows)
                if (entry == r.name)
                    row = &r;
        }

        if (section != nullptr)
        {
            // Equal minimum and maximum width pin the title to the full width, and with grow and
            // shrink at 0 it keeps its height of 24.
            auto item = juce::FlexItem (*title).withMinWidth (width).withMaxWidth (width).withMinHeight (24.0f).withMargin (outer);
            item.flexGrow = 0.0f;
            item.flexShrink = 0.0f;
            if (firstTitle)
                item.width = width;
            firstTitle = false;
            mainFlexBox.items.add (item);
            continue;
        }

        jassert (row != nullptr);
        const bool firstRow = entry == "MIDIChannelSettings";

        // Held through a pointer because flex items store the address of their box; boxes kept by
        // value would move when the vector grows.
        auto& controlsBox = *boxes.emplace_back (std::make_unique<juce::FlexBox>());
        controlsBox.flexDirection = juce::FlexBox::Direction::row;
        controlsBox.flexWrap = juce::FlexBox::Wrap::wrap;
        controlsBox.alignContent = juce::FlexBox::AlignContent::flexStart;
        controlsBox.alignItems = juce::FlexBox::AlignItems::center;
        controlsBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;

        double used = 0.0;
        float above = 0.0f;
        int lineHeight = 0;
        int order = 0;
        for (const auto& spec : row->controls)
        {
            auto* control = findControl (juce::String (spec.name))->component();
            // The left margin of 120 is where the attached caption appears. Together with the
            // fixed width of 100 this makes one slot of controlSlot.
            auto item = juce::FlexItem (*control).withOrder (order++).withMinWidth (100.0f).withMaxWidth (100.0f)
                            .withMargin (juce::FlexItem::Margin (1.0f, 0.0f, 1.0f, 120.0f));
            item.flexGrow = 0.0f;
            item.flexShrink = 0.0f;
            if (spec.kind == Kind::slider)
                item.minHeight = 62.0f;
            else
                item = item.withMinHeight (24.0f).withMaxHeight (24.0f);
            if (firstRow)
                item.width = 100.0f;
            controlsBox.items.add (item);

            // Lines of controls: as many as fit in the available width, each as high as its
            // tallest control, 6 pixels apart.
            used += controlSlot;
            // The current height, so 24 on the first pass, while a slider that an earlier layout
            // made taller counts with that height.
            const int h = control->getHeight();
            // Estimates where the flex box will wrap. A panel 920 wide has 720 available, which
            // holds three slots (660) but not four (880). The six controls of SustainPedal thus
            // take two lines, and at a height of 24 each the first line adds 24 + 6 = 30 to above.
            if (used > available)
            {
                above += (float) (lineHeight + 6);
                lineHeight = h;
                used = controlSlot;
            }
            else
            {
                lineHeight = juce::jmax (lineHeight, h);
            }
        }
        // The last line plus all lines before it with their gaps: 24 + 30 = 54 in the example, or
        // 62 + 30 = 92 once the sliders of the second line are 62 high.
        const float rowHeight = (float) lineHeight + above;

        auto& rowBox = *boxes.emplace_back (std::make_unique<juce::FlexBox>());
        rowBox.flexDirection = juce::FlexBox::Direction::row;
        rowBox.flexWrap = juce::FlexBox::Wrap::noWrap;
        rowBox.alignContent = juce::FlexBox::AlignContent::flexStart;
        rowBox.alignItems = juce::FlexBox::AlignItems::flexStart;
        rowBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;
        // This width of 180 is the amount taken off when available is computed; the two have to
        // change together.
        rowBox.items.add (juce::FlexItem (*title).withOrder (0).withWidth (180.0f).withHeight (24.0f).withMargin (outer));

        // Grows sideways to take the width the title leaves over.
        auto controlsItem = juce::FlexItem (controlsBox).withOrder (1).withFlex (1.0f, 0.0f, rowHeight).withMargin (outer);
        if (entry == "Stop")
            controlsItem.height = 62.0f;
        else
            controlsItem.minHeight = 62.0f;
        if (firstRow)
            controlsItem.width = width;
        rowBox.items.add (controlsItem);

        // Basis rowHeight with no growing or shrinking: a panel that is too short doesn't squeeze
        // the rows, they run past its lower edge, and calculateSize() reports the height they
        // need.
        mainFlexBox.items.add (juce::FlexItem (rowBox).withMinHeight (24.0f).withFlex (0.0f, 0.0f, rowHeight)
                                   .withMargin (outer).withWidth (width));
    }

    // Places the nested boxes and their components too, and records the bounds in the items. It
    // has to run before this method returns, while boxes still exists.
    mainFlexBox.performLayout (juce::Rectangle<float> ((float) local.getX() + 10.0f, (float) local.getY() + 10.0f, width, height));
}

// Measures the result of the last layout, so resized() must have run before; without a layout it
// returns 0 and leaves panelWidth and panelHeight unchanged.
int KpDevSetV010100Panel::calculateSize()
{
    if (mainFlexBox.items.isEmpty())
        return 0;

    // Starts with the 10 pixels above and below the column. Each item adds its margins, so a
    // section title of height 24 counts as 4 + 24 + 4 = 32.
    float height = 20.0f;
    for (const auto& item : mainFlexBox.items)
        height += item.currentBounds.getHeight() + item.margin.top + item.margin.bottom;

    // The items share one width, so the last one stands for the whole column.
    const auto& last = mainFlexBox.items.getReference (mainFlexBox.items.size() - 1);
    const float width = last.currentBounds.getWidth() + last.margin.left + last.margin.right;

    panelWidth = (int) width;
    panelHeight = (int) height;
    return panelHeight;
}

void KpDevSetV010100Panel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff605e5f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    // Stripes alternate over section titles and rows alike, by their place in the column. Before
    // the first layout there are no items and only the background is drawn.
    for (int i = 0; i < mainFlexBox.items.size(); ++i)
    {
        const auto& item = mainFlexBox.items.getReference (i);
        const auto& b = item.currentBounds;
        g.setColour (juce::Colour (i % 2 == 0 ? 0xff505050 : 0xff716e6e));
        g.fillRoundedRectangle (b.getX() - item.margin.left, b.getY(),
                                b.getWidth() + item.margin.left + item.margin.right,
                                b.getHeight() + item.margin.top + item.margin.bottom, 8.0f);
    }
}

//==============================================================================
KelpinDeviceSettingsV010100::KelpinDeviceSettingsV010100 (AppEnvironment* s, Device* d, KelpinSettings& settingsToShow)
    : sender (s), device (d), settings (settingsToShow), viewport (&panel, {}), binder (settings.getState())
{
    const auto& table = KelpinSettings::table();
    for (const auto& c : panel.getControls())
    {
        const int index = table.indexOfNumber (c.number);
        // A number outside the settings table can't be bound. A readout has neither combo box nor
        // slider and so is never bound; showReadouts() fills it instead.
        if (index < 0)
            continue;
        if (c.combo != nullptr)
            binder.bind (*c.combo, index);
        else if (c.slider != nullptr)
            binder.bind (*c.slider, index);
    }

    settings.getState().addListener (this);
    // The callback captures this page, so it must be cleared before the page goes away, which the
    // destructor does. It also occupies the settings' one callback: assigning another would
    // replace it.
    settings.onReadoutsChanged = [this] { showReadouts(); };
    // Called once by hand, since parameterChanged() and the callback only report later changes;
    // without this the page would open with the constructor's hidden and disabled defaults.
    applyRules();
    showReadouts();

    viewport.setViewedPanel (&panel, false);
    addAndMakeVisible (viewport);
    // Set after the viewport has been added, so that the resulting resized() gives it its bounds.
    setSize (600, 400);
}

KelpinDeviceSettingsV010100::~KelpinDeviceSettingsV010100()
{
    // The settings are held by reference and not owned, so they may go on changing after this page
    // is gone. Both connections are cut here so that no later change reaches a deleted object.
    settings.onReadoutsChanged = nullptr;
    settings.getState().removeListener (this);
}

void KelpinDeviceSettingsV010100::resized()
{
    viewport.setBounds (getLocalBounds());
}

void KelpinDeviceSettingsV010100::showReadouts()
{
    // Both names must exist as readouts in sections(), as the pointers are used untested.
    panel.findControl ("Status_SynchMode")->readout->setText (settings.getSyncModeText(), juce::dontSendNotification);
    panel.findControl ("Status_BPM")->readout->setText (settings.getBpmText(), juce::dontSendNotification);
}

void KelpinDeviceSettingsV010100::applyRules()
{
    // Hertz per volt uses the 1 V note, volts per octave the 0 V note.
    const bool hertzPerVolt = settings.getParameterValue (0x46) == 1;
    // Names and captions are crossed here: Pitch_OneVMidiNote is captioned "0V MIDI Note" and
    // Pitch_ZeroVMidiNote "1V MIDI Note". Going by the captions, value 0 enables the 0V note and
    // value 1 the 1V note.
    panel.findControl ("Pitch_OneVMidiNote")->combo->setEnabled (! hertzPerVolt);
    panel.findControl ("Pitch_ZeroVMidiNote")->combo->setEnabled (hertzPerVolt);

    // The transport channels and CC numbers matter only when transport sends CCs ("MIDI CC", "Both").
    const int transport = settings.getParameterValue (0x60);
    // Values 0 and 2 hide the controls, 1 and 3 show them.
    const bool showTransport = transport == 1 || transport == 3;
    for (auto* c : panel.transportControls())
        c->setVisible (showTransport);
}

// Only adjusts the look of the page and sends nothing. The index is a position in the settings
// table, not the parameter number, so it is translated first.
void KelpinDeviceSettingsV010100::parameterChanged (int index, int)
{
    const int number = KelpinSettings::table()[index].number;
    // These are the two parameters that applyRules() reads; a new rule there needs its number
    // added here.
    if (number == 0x46 || number == 0x60)
        applyRules();
}

// The one place where this page sends. An edit that arrives while the device is busy or sending is
// switched off isn't queued for later, and the state isn't altered here.
void KelpinDeviceSettingsV010100::parameterEdited (int index, int value)
{
    if (device != nullptr && device->getStatus() == DeviceStatus::DEVICE_BUSY)
        return;
    if (! sendEnabled || sender == nullptr)
        return;

    const int number = KelpinSettings::table()[index].number;
    // The value goes out as the state delivers it, without a conversion from item to value on this
    // page. A parameter that has no control on the panel isn't sent.
    if (const auto* c = panel.findControl (number))
        sender->sendToMidiOutputs (KelpinBuilders::buildParameterById (number, value, false), c->description);
}

} // namespace Lumenstation
