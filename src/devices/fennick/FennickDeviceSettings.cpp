/*
 * Builds the settings page once, in the constructor: each control is created, bound to its
 * parameter number and recorded in one of four plans, lists of groups of rows with one plan per
 * tab. Layout is separate from building. When a section asks for it, layoutSection() walks that
 * tab's plan and makes new flex boxes from the rows visible at that moment, which is how the drum
 * map can swap its rows. Plans hold plain pointers, while the labels, combo boxes and sliders
 * belong to owned arrays that live as long as the page. The restore button runs its own path:
 * confirm, send the request, then wait in a window until the device answers or the time runs out.
 */
#include "FennickDeviceSettings.h"
#include "devices/core/NoteNames.h"
#include "devices/core/WrappedFlexHeight.h"
#include "FennickCatalogue.h"
#include "FennickProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

namespace
{
    const juce::Colour headingColour (0xffe8e6e6);
    const juce::Colour labelColour (0xff9a9898);
    const juce::Colour accentColour (0xffffb608);
    const juce::Colour tabOutlineColour (0xff3d3b3c);

    /** Items of a combo box: the text split at commas, double quotes quoting, nothing trimmed. */
    juce::StringArray items (const char* text)
    {
        juce::StringArray a;
        a.addTokens (text, ",", "\"");
        return a;
    }

    // Builds "1" to count with the suffix, then the optional last text. numbered (16, {}, "OFF")
    // gives 17 items, with "OFF" at index 16 after the channels, so channel 1 is index 0.
    juce::StringArray numbered (int count, const juce::String& suffix, const juce::String& last = {})
    {
        juce::StringArray a;
        for (int i = 1; i <= count; ++i)
            a.add (juce::String (i) + suffix);
        if (last.isNotEmpty())
            a.add (last);
        return a;
    }

    juce::StringArray noteNames() { return midiNoteNames (-1); }

    const juce::String restoreText ("This will erase all sequences and settings on the device, restoring it to factory defaults.\n"
                                    "This action cannot be undone.\n\nProceed? ");
}

FennickDeviceSettings::FennickDeviceSettings (AppEnvironment* s, Device* d, ParameterState* st)
    : FennickSettingsPanel (s, d, st)
{
    restoreButton.setName ("FactoryResetButton");

    // Showing or hiding a control leaves the section's size alone, and JUCE calls resized() by
    // itself when the size changes. It is therefore called directly here to close or open the gap,
    // and the repaint follows the new layout.
    coordinator.onLayoutChanged = [this]
    {
        for (auto* section : sections)
        {
            if (section->isVisible())
            {
                section->resized();
                section->repaint();
            }
        }
    };

    const char* tabNames[] { "Global", "Knobs", "MIDI Channel", "CV / Gate" };
    for (int i = 0; i < 4; ++i)
    {
        // The index given to the section is also its tab number and its place in plans, so
        // tabNames, sections and plans must keep the same order.
        auto* section = sections.add (new FennickSettingsSection (i, tabNames[i]));
        // A layout may be asked for before the build methods below have run; the plan is then
        // empty and the section gets no groups.
        section->layoutCallback = [this] (FennickSettingsSection& sec) { layoutSection (sec); };
        auto* viewport = viewports.add (new FennickSettingsViewport (*section));
        // The false keeps the tab component from deleting the viewport, which the viewports array
        // owns.
        tabs.addTab (tabNames[i], settingsTabColour, viewport, false);
    }

    tabs.setOutline (0);
    tabs.setColour (juce::TabbedComponent::backgroundColourId, settingsTabColour);
    tabs.setColour (juce::TabbedComponent::outlineColourId, settingsTabColour);
    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabOutlineColourId, tabOutlineColour);
    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabTextColourId, labelColour);
    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::frontTextColourId, accentColour);
    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::frontOutlineColourId, accentColour);
    addAndMakeVisible (tabs);
    // The button is added after the tabs, so it lies above the tab bar that it shares space with.
    restoreButton.addListener (this);
    addAndMakeVisible (restoreButton);

    // The build methods put their controls into sections[tab], so all four sections must exist by
    // now.
    buildGlobalTab();
    buildKnobsTab();
    buildChannelTab();
    buildCvGateTab();
}

// Takes the page out of everything that could still call it. The controls are members of this
// class and are gone before the base class destructor runs, so they have to be unbound here. The
// parameter state must still be alive at this point; in FennickDeviceImpl it is declared before
// the page and so is destroyed after it.
FennickDeviceSettings::~FennickDeviceSettings()
{
    restoreButton.removeListener (this);
    restoreWaitWindow.reset();
    unbindControls();
    state->removeListener (&coordinator);
}

//==============================================================================
juce::Label& FennickDeviceSettings::heading (int tab, const juce::String& name, const juce::String& text)
{
    // The labels array owns the label and the section is just its parent. The returned reference
    // therefore stays good for the life of the page, which the pointers kept in the plans depend
    // on.
    auto* label = labels.add (new juce::Label (name, text));
    label->setColour (juce::Label::textColourId, headingColour);
    sections[tab]->addAndMakeVisible (label);
    return *label;
}

// Starts from a heading and overrides its colour and justification, so a change to heading()
// reaches the row labels too.
juce::Label& FennickDeviceSettings::rowLabel (int tab, const juce::String& name, const juce::String& text)
{
    auto& label = heading (tab, name, text);
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, labelColour);
    return label;
}

juce::ComboBox& FennickDeviceSettings::combo (int tab, const juce::String& name, int parameter, const juce::StringArray& texts)
{
    auto* box = combos.add (new juce::ComboBox (name));
    // Item ids start at 1 because JUCE keeps 0 for "nothing selected". The items go in before the
    // control is bound, so a value set from then on has an item to select.
    box->addItemList (texts, 1);
    bindControl (*box, parameter);
    sections[tab]->addAndMakeVisible (box);
    return *box;
}

juce::Slider& FennickDeviceSettings::slider (int tab, const juce::String& name, int parameter)
{
    auto* s = sliders.add (new juce::Slider (name));
    s->setSliderStyle (juce::Slider::IncDecButtons);
    s->setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    // The text box is 2 pixels lower than the control, 24 for a control height of 26.
    s->setTextBoxStyle (juce::Slider::TextBoxLeft, false, sliderTextBoxWidth, (int) controlHeight - 2);
    s->setColour (juce::Slider::textBoxTextColourId, accentColour);
    s->setColour (juce::Slider::textBoxHighlightColourId, accentColour.withAlpha (0.4f));
    bindControl (*s, parameter);
    sections[tab]->addAndMakeVisible (s);
    return *s;
}

FennickDeviceSettings::Row FennickDeviceSettings::comboRow (int tab, const juce::String& labelName, const juce::String& text,
                                                            int parameter, const juce::StringArray& texts)
{
    auto& label = rowLabel (tab, labelName, text);
    // The suffix makes the control's component name: "Midi2USB" gives a label of that name and a
    // box called "Midi2USBCombo".
    return { &label, &combo (tab, labelName + "Combo", parameter, texts) };
}

FennickDeviceSettings::Row FennickDeviceSettings::sliderRow (int tab, const juce::String& labelName, const juce::String& text, int parameter)
{
    auto& label = rowLabel (tab, labelName, text);
    return { &label, &slider (tab, labelName + "Slider", parameter) };
}

//==============================================================================
void FennickDeviceSettings::buildGlobalTab()
{
    const auto& table = state->getTable();
    // Component names come from the parameter table's keys, except in the rows that pass a literal
    // name. The number goes in twice per row, once for the name and once for the binding, and the
    // two must agree.
    auto name = [&table] (int p) { return table[p].key; };
    const auto offOn = items ("OFF,ON");
    const auto curves = items ("Linear,Exp,Log");
    const auto transport = items ("OFF,MMC,Realtime,Both");
    auto& plan = plans[0];

    // A group is written as its heading and its rows. The alignment and merged-panel flags keep
    // their defaults unless they are set afterwards.
    Group midi { &heading (0, "MidiSettings", "MIDI Settings"),
                 { comboRow (0, name (14), "After Touch Curve", 14, curves),
                   comboRow (0, name (15), "Velocity Curve", 15, curves),
                   comboRow (0, name (16), "Transport Send", 16, transport),
                   comboRow (0, name (17), "Transport Receive", 17, transport),
                   comboRow (0, name (18), "Clock Send", 18, offOn),
                   comboRow (0, name (19), "Clock Receive", 19, offOn),
                   comboRow (0, name (20), "MIDI Out 2", 20, items ("Out,Thru")),
                   comboRow (0, "Midi2USB", "MIDI to USB", 27, items ("Disable,Enable")),
                   comboRow (0, name (22), "Fixed Velocity", 22, offOn),
                   sliderRow (0, name (23), "Fixed Velocity Value", 23),
                   comboRow (0, name (24), "FOOTSW Idle", 24, items ("LOW,HIGH")) } };
    // The plan takes a copy, so flags have to be set on a group before it is pushed. The copy
    // points at the same label and controls.
    plan.push_back (midi);

    Group sync { &heading (0, "SyncClock", "Sync Clock"),
                 { comboRow (0, name (26), "Clock Source", 26, items ("Internal,MIDI,USB,TRIG")),
                   comboRow (0, name (25), "Clock Rate", 25, items ("1 PPQN,2 PPQN,4 PPQN,24 PPQN,48 PPQN")) } };
    plan.push_back (sync);

    Group metronome { &heading (0, "Metronome", "Metronome"),
                      { comboRow (0, name (10), "Count In", 10, items ("OFF,1 BAR, 2BAR")),
                        comboRow (0, "MetronomeDiv", "Time Division", 11, items ("1/4,1/8,1/16,1/32,1/4T,1/8T,1/16T,1/32T")),
                        sliderRow (0, name (12), "Time Signature", 12) } };
    plan.push_back (metronome);

    // The drum map shows "Low Note" in chromatic mode (0) and the ten note sliders in custom mode (1).
    Group drumMap { &heading (0, "DrumMap", "Drum Map"), {} };
    drumMap.rows.push_back (comboRow (0, name (57), "Mode", 57, items ("Chromatic,Custom")));
    const auto lowNote = sliderRow (0, name (58), "Low Note", 58);
    drumMap.rows.push_back (lowNote);
    // A rule ties a control's visibility to one value of parameter 57. The current value is passed
    // in by hand after each rule, so that the control starts out matching the state without
    // waiting for the first change. Label and control need a rule each, or one would stay behind
    // without the other.
    coordinator.addRule (57, 0, *lowNote.control);
    coordinator.parameterChanged (57, state->getValue (57));
    coordinator.addRule (57, 0, *lowNote.label);
    coordinator.parameterChanged (57, state->getValue (57));
    for (int n = 1; n <= 10; ++n)
    {
        auto& label = rowLabel (0, "Note" + juce::String (n) + "Label", "Note " + juce::String (n));
        // Notes 1 to 10 are parameters 59 to 68, directly after the low note at 58.
        auto& noteSlider = slider (0, "Note" + juce::String (n) + "Slider", 58 + n);
        drumMap.rows.push_back ({ &label, &noteSlider });
        coordinator.addRule (57, 1, noteSlider);
        coordinator.parameterChanged (57, state->getValue (57));
        coordinator.addRule (57, 1, label);
        coordinator.parameterChanged (57, state->getValue (57));
    }
    plan.push_back (drumMap);

    Group misc { &heading (0, "MiscSettings", "Misc"),
                 { comboRow (0, name (29), "Brightness", 29, items ("Low,Medium,High")),
                   comboRow (0, "MisiTranspose", "Transpose Latch", 30, offOn),
                   sliderRow (0, "MisiPitchBend", "Pitch Bend", 34) } };
    plan.push_back (misc);

    // Master volume and the track volumes are two groups so that the tracks start on a line of
    // their own, but they share one panel: this group opens it and the next one closes it. The two
    // flags must stay paired across the plan.
    Group volume { &heading (0, "Volume", "Volume"),
                   { sliderRow (0, name (39), "Master", 39) } };
    volume.beginsMergedPanel = true;
    plan.push_back (volume);

    // Without a heading the group still gets an empty heading cell, so its rows line up with the
    // Master row above.
    Group volumes { nullptr, {} };
    // The order follows parameters 40 to 45, from "Track1" at 40 to "Metronome" at 45.
    const char* volumeTexts[] { "Track1", "Track2", "Track3", "Track4", "Drum", "Metronome" };
    for (int i = 0; i < 6; ++i)
        volumes.rows.push_back (sliderRow (0, name (40 + i), volumeTexts[i], 40 + i));
    volumes.endsMergedPanel = true;
    plan.push_back (volumes);
}

void FennickDeviceSettings::buildKnobsTab()
{
    const auto& table = state->getTable();
    auto& plan = plans[1];
    const auto channels = numbered (16, {}, "OFF");

    Group top { nullptr,
                { comboRow (1, table[46].key, "Internal Sounds", 46, items ("OFF,ON")),
                  comboRow (1, table[48].key, "Global Channel", 48, channels) } };
    plan.push_back (top);

    // These titles must keep the order of the five controls in each knob row below, since position
    // alone ties a title to its column.
    const char* titles[] { "CC", "Min", "Max", "Port", "Channel" };
    std::vector<Group> knobGroups[2];
    Group bankHeadings[2];
    for (int bank = 0; bank < 2; ++bank)
    {
        const juce::String bankName = bank == 0 ? "Bank A" : "Bank B";
        auto& bankLabel = heading (1, bankName, bankName);
        bankLabel.setFont (juce::Font (15.0f, juce::Font::bold));
        bankHeadings[bank] = { &bankLabel, {} };
        // The flag is set after the assignment above, which replaces the whole group and would
        // reset it.
        bankHeadings[bank].beginsMergedPanel = true;
        for (auto* title : titles)
        {
            auto& t = rowLabel (1, bankName + title, title);
            t.setJustificationType (juce::Justification::centred);
            t.setFont (juce::Font (14.0f, juce::Font::bold));
            // The title takes the control's place in the row, with no label. It thus gets the same
            // width as the controls below it and wraps at the same point, which keeps the columns
            // lined up.
            bankHeadings[bank].rows.push_back ({ nullptr, &t });
        }
    }

    for (int bank = 0; bank < 2; ++bank)
    {
        // Each kind of knob setting takes 16 consecutive parameters, bank A first and bank B 8
        // further on. Port is 95 to 110, channel 111 to 126, CC 127 to 142, minimum 143 to 158 and
        // maximum 159 to 174. Knob 3 of bank B, for example, has its CC at 126 + 8 + 3 = 137.
        const int shift = bank == 0 ? 0 : 8;
        for (int k = 1; k <= 8; ++k)
        {
            const auto stem = "Knob" + juce::String (k) + "Bank" + (bank == 0 ? "A" : "B");
            auto& label = heading (1, stem + "Label", "Knob " + juce::String (k));
            Group g { &label, {} };
            // Centres the knob's name on its controls; the default would put it at the top of the
            // line.
            g.align = juce::FlexBox::AlignItems::center;
            g.rows = { { nullptr, &slider (1, stem + "CCSlider", 126 + shift + k) },
                       { nullptr, &slider (1, stem + "MinSlider", 142 + shift + k) },
                       { nullptr, &slider (1, stem + "MaxSlider", 158 + shift + k) },
                       { nullptr, &combo (1, stem + "PortComboBox", 94 + shift + k, items ("USB,MIDI,ALL")) },
                       { nullptr, &combo (1, stem + "ChannelComboBox", 110 + shift + k, numbered (16, {}, "GLOBAL")) } };
            knobGroups[bank].push_back (g);
        }
        // The last knob closes the panel that the bank's heading group opens, so each bank is a
        // single panel.
        knobGroups[bank].back().endsMergedPanel = true;
    }

    // The groups were collected per bank first; here they go into the plan in display order, each
    // bank's titles followed by its eight knobs.
    for (int bank = 0; bank < 2; ++bank)
    {
        plan.push_back (bankHeadings[bank]);
        plan.insert (plan.end(), knobGroups[bank].begin(), knobGroups[bank].end());
    }
}

void FennickDeviceSettings::buildChannelTab()
{
    const auto& table = state->getTable();
    const auto channels = numbered (16, {}, "OFF");
    const char* titles[] { "Track 1", "Track 2", "Track 3", "Track 4", "Drum" };
    // Inputs are parameters 0 to 4 and outputs 5 to 9 in the same track order, so "Drum" at r = 4
    // uses 4 and 9.
    for (int r = 0; r < 5; ++r)
    {
        // Spaces are dropped for the component name: "Track 1" becomes "MidiChannelTrack1".
        Group g { &heading (2, "MidiChannel" + juce::String (titles[r]).removeCharacters (" "), titles[r]),
                  { comboRow (2, table[r].key, "Input", r, channels),
                    comboRow (2, table[r + 5].key, "Output", r + 5, channels) } };
        plans[2].push_back (g);
    }
}

void FennickDeviceSettings::buildCvGateTab()
{
    auto& plan = plans[3];
    const auto gates = items ("V-Trig 5V,V-Trig 10V,S-Trig");
    const auto notes = noteNames();

    // Each setting has four consecutive parameters, one per voice. Voice 1 uses 69, 73, 77, 81, 85
    // and 89, and voice 4 ends at 92, just before the drum track's 93 and 94.
    for (int v = 1; v <= 4; ++v)
    {
        const auto stem = "Track" + juce::String (v);
        Group g { &heading (3, stem + "Settings", "Voice " + juce::String (v)),
                  { comboRow (3, stem + "PitchCv", "Pitch CV", 68 + v, items ("1V/OCT,1.2V/OCT,Hz/V")),
                    comboRow (3, stem + "BaseNote", "Base Note", 72 + v, notes),
                    comboRow (3, stem + "GateCv", "Gate CV Output", 76 + v, gates),
                    comboRow (3, stem + "ModCv", "VEL/MOD Source", 80 + v, items ("Velocity,Mod Wheel")),
                    comboRow (3, stem + "ModCvMax", "VEL/MOD Max", 84 + v, numbered (10, " V")),
                    comboRow (3, stem + "PitchBend", "Pitch Bend Range", 88 + v, numbered (24, " semitone")) } };
        plan.push_back (g);
    }

    const auto& table = state->getTable();
    Group drum { &heading (3, "DrumGateSettings", "Drum Track"),
                 { comboRow (3, table[93].key, "Gate Trigger", 93, gates),
                   sliderRow (3, table[94].key, "Gate Accent", 94) } };
    plan.push_back (drum);

    Group routes { &heading (3, "VoiceSettings", "CV Rount"), {} };
    // The routes for voices 1 to 4 are parameters 35 to 38, apart from the other settings of the
    // voices.
    for (int v = 1; v <= 4; ++v)
        routes.rows.push_back (comboRow (3, "VoiceCVRount" + juce::String (v), "CV Rount Voice " + juce::String (v), 34 + v,
                                         items ("OFF,kybd-Track 1,kybd-Track 2,kybd-Track 3,kybd-Track 4")));
    plan.push_back (routes);
}

//==============================================================================
void FennickDeviceSettings::resized()
{
    tabs.setBounds (getLocalBounds());
    // Sits in the tab bar, 18 pixels from the right edge and 4 from the bar's top and bottom. The
    // height stops at 0 for a bar lower than 8.
    restoreButton.setBounds (getWidth() - 90, 4, 72, juce::jmax (0, tabs.getTabBarDepth() - 8));
}

// Rebuilds a section's flex boxes from its plan and places the controls. It starts from nothing
// each time, because the set of visible rows may have changed since the last layout.
void FennickDeviceSettings::layoutSection (FennickSettingsSection& section)
{
    const auto bounds = section.getLocalBounds();
    contentWidth = (float) juce::jmax (0, bounds.getWidth() - 20);
    // The lower limit is the room for one labelled row: 10 + 140 + 128 + 12 = 290. A content width
    // of 780 leaves 630 after the heading, enough for two such rows on a line. At 400 the
    // remaining 250 is raised to 290, so the rows run past the content width instead of being
    // squeezed.
    rowsWidth = juce::jmax (labelGap + labelWidth + controlWidth + rowMargin.left + rowMargin.right, contentWidth - headingWidth);

    section.clearLayout();
    for (const auto& group : plans[section.getIndex()])
    {
        // A panel is opened before its first group is added and closed after its last, so that
        // both are inside it. The closing call is made even when addGroup() leaves the group out
        // for lack of visible rows.
        if (group.beginsMergedPanel)
            section.beginMergedPanel();
        addGroup (section, group);
        if (group.endsMergedPanel)
            section.endMergedPanel();
    }

    section.getFlexBox().performLayout (juce::Rectangle<float> (10.0f, 10.0f, contentWidth,
                                                                (float) juce::jmax (0, bounds.getHeight() - 20)));
}

// Turns one group into a heading cell beside a box of wrapping rows. It uses rowsWidth and
// contentWidth, which layoutSection() must have set for this section first.
void FennickDeviceSettings::addGroup (FennickSettingsSection& section, const Group& group)
{
    // Only controls on this section that are shown (the drum map's hidden rows are left out).
    std::vector<Row> rows;
    for (const auto& row : group.rows)
        if (row.control->getParentComponent() == &section && row.control->isVisible())
            rows.push_back (row);

    // A group with nothing to show takes no space: its heading is hidden, and neither a box nor a
    // group end is added.
    if (rows.empty())
    {
        if (group.heading != nullptr)
            group.heading->setVisible (false);
        return;
    }

    // The section takes ownership of each box because a flex item keeps just a pointer to its
    // nested box. The boxes have to live until performLayout() has run, long after this method
    // returns.
    auto makeBox = [&section] (juce::FlexBox::Wrap wrap, juce::FlexBox::AlignContent content, juce::FlexBox::AlignItems align) -> juce::FlexBox&
    {
        auto box = std::make_unique<juce::FlexBox> (juce::FlexBox::Direction::row, wrap, content, align,
                                                    juce::FlexBox::JustifyContent::flexStart);
        return section.addNestedBox (std::move (box));
    };

    auto& groupBox = makeBox (juce::FlexBox::Wrap::noWrap, juce::FlexBox::AlignContent::stretch, group.align);
    auto& rowsBox = makeBox (juce::FlexBox::Wrap::wrap, juce::FlexBox::AlignContent::stretch, juce::FlexBox::AlignItems::center);

    for (const auto& row : rows)
    {
        auto& rowBox = makeBox (juce::FlexBox::Wrap::noWrap, juce::FlexBox::AlignContent::center, juce::FlexBox::AlignItems::center);
        if (row.label != nullptr)
            rowBox.items.add (juce::FlexItem (*row.label).withWidth (labelWidth).withHeight (labelHeight)
                                  .withMargin ({ 0.0f, labelGap, 0.0f, 0.0f }));
        rowBox.items.add (juce::FlexItem (*row.control).withWidth (controlWidth).withHeight (controlHeight));
        // A labelled row is 278 wide and an unlabelled one 128. The right margin adds 12, so they
        // take up 290 and 140; the five controls of a knob need 700 to stay on one line.
        const float width = (row.label != nullptr ? labelGap + labelWidth : 0.0f) + controlWidth;
        rowsBox.items.add (juce::FlexItem (rowBox).withWidth (width).withHeight (controlHeight).withMargin (rowMargin));
    }

    // The wrapped height has to be known before the group joins the section's box. For example, 11
    // labelled rows at a width of 630 fall two to a line and need six lines of 34, which makes
    // 204.
    const float h = wrappedFlexHeight (rowsBox, rowsWidth);

    if (group.heading != nullptr)
        groupBox.items.add (juce::FlexItem (*group.heading).withWidth (headingWidth).withHeight (headingHeight));
    else
        groupBox.items.add (juce::FlexItem (headingWidth, headingHeight));
    groupBox.items.add (juce::FlexItem (rowsBox).withWidth (rowsWidth).withHeight (h));

    // The group neither grows nor shrinks, and the minimum height keeps its wrapped lines from
    // being squeezed when the section is low.
    section.getFlexBox().items.add (juce::FlexItem (groupBox).withFlex (0.0f, 0.0f).withMinHeight (h).withWidth (contentWidth));
    section.endGroup();
}

//==============================================================================
void FennickDeviceSettings::buttonClicked (juce::Button* button)
{
    if (button == &restoreButton)
        startFactoryRestore();
}

void FennickDeviceSettings::startFactoryRestore()
{
    // The answer comes only while this page is there and its device is the current one.
    juce::Component::SafePointer<FennickDeviceSettings> page (this);
    // The dialog answers later, so the method returns at once and the rest happens in the
    // callback. The safe pointer turns null if the page is deleted in the meantime, and it is
    // tested before anything is touched.
    PageDialogs (*this, sender, "FennickDeviceSettings::startFactoryRestore")
        .confirm (DialogLayer::Icon::warning, "Restore", restoreText, "Factory Restore", "Cancel", [page] (bool confirmed)
    {
        if (! confirmed || page == nullptr)
            return;

        if (page->sender != nullptr)
            page->sender->sendToMidiOutputs (Fennick::factoryRestoreRequest(), "Factory Restore");

        // The old window is destroyed before the new one is built; assignment alone would let both
        // exist for a moment.
        page->restoreWaitWindow.reset();
        // The timeout callback holds the safe pointer as well, so a late call finds null once the
        // page is gone.
        page->restoreWaitWindow = std::make_unique<FennickRestoreWaitWindow> (page->restoreTimeoutMs, [page]
        {
            if (page != nullptr)
                page->restoreGaveUp();
        });
    });
}

// Does nothing when no restore is pending, so it can be called without checking first.
void FennickDeviceSettings::closeRestoreWaitWindow()
{
    restoreWaitWindow.reset();
}

// Runs when the wait ends without an answer. The window goes first, so isRestorePending() is
// already false while the message is showing.
void FennickDeviceSettings::restoreGaveUp()
{
    restoreWaitWindow.reset();
    DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Restore",
                                            "The device did not confirm the factory restore.", "OK");
}

} // namespace Lumenstation
