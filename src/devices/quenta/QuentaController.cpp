/*
 * Ties the controls of the 50 elements to the shared parameter state, where field f of element e
 * sits at firstElementSetting + 8 * e + f. The constructor builds the sections, controls and
 * blocks, and only then registers as a state listener and hooks up tab changes and layout. State
 * changes come back through parameterChanged, which enables or disables an element's controls.
 * Showing the page on a ready device sends the controller mode message and reads the current tab;
 * other tabs are read when selected. The owner sets readCallback after construction, and without
 * it no tab is read.
 */
#include "QuentaController.h"
#include "QuentaDeviceImpl.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

namespace
{
    // Index t means the same tab here and in tabFirst and tabCount. The first tab holds the last
    // elements, 48 and 49.
    const char* const tabNames[] { "General", "Buttons", "Encoders 1-16", "Encoders 17-32" };
    // Elements of each tab: first and count.
    constexpr int tabFirst[] { 48, 0, 16, 32 };
    constexpr int tabCount[] { 2, 16, 16, 16 };
    // Same order as Element::fields, because header h stands above field h.
    const char* const headerTexts[] { "Type", "CH", "Param", "Value 1", "Value 2", "Mode", "Option", "Display" };

    // Numbering starts at 1 for each kind: first 8 with count 8 gives "Btn 9 - 16", and first 40
    // gives 40 - 15 = 25, so "Enc 25 - 32".
    juce::String blockTitle (int first, int count)
    {
        if (first >= 48)
            return "Foot Switch";
        const bool buttons = first < 16;
        const int base = buttons ? first + 1 : first - 15;
        return (buttons ? "Btn " : "Enc ") + juce::String (base) + " - " + juce::String (base + count - 1);
    }
}

juce::String QuentaController::elementName (int e)
{
    if (e < 16) return "Btn " + juce::String (e + 1);
    if (e < 48) return "Enc " + juce::String (e - 15);
    return "Foot Switch " + juce::String (e - 47);
}

QuentaController::QuentaController (AppEnvironment& s, Device& d, Quenta::ParameterState& st, QuentaDeviceImpl& o)
    : QuentaSettingsPage (s, d, st, o)
{
    for (int t = 0; t < numTabs; ++t)
    {
        sections[(size_t) t] = std::make_unique<QuentaSettingsSection> (tabNames[t]);
        viewports[(size_t) t] = std::make_unique<QuentaSettingsViewport> (*sections[(size_t) t]);
    }
    auto& general = *sections[0];

    addPresetControls (general, presets, "Current Preset,All Preset", "All Preset", 0);
    addCaption (general, portCaption, "MIDI Output");
    addCombo (general, portBox, 6, &portLabel, "Port");

    // Elements and their blocks of up to eight, tab by tab.
    const auto& table = quentaParameterTable();
    // Runs on across the tabs: 1 + 2 + 2 + 2 blocks exactly fill the blocks array, so its size
    // must follow any change to tabCount.
    size_t blockIndex = 0;
    for (int t = 0; t < numTabs; ++t)
    {
        auto& section = *sections[(size_t) t];
        for (int e = tabFirst[t]; e < tabFirst[t] + tabCount[t]; ++e)
        {
            auto& el = elements[(size_t) e];
            addCaption (section, el.name, elementName (e));
            // The position in fields is the setting's offset in the parameter table.
            // updateElementEnablement and parameterChanged rely on type being 0 and mode being 5.
            el.fields[0] = &el.type;   el.fields[1] = &el.channel; el.fields[2] = &el.param;  el.fields[3] = &el.value1;
            el.fields[4] = &el.value2; el.fields[5] = &el.mode;    el.fields[6] = &el.option; el.fields[7] = &el.display;
            for (int f = 0; f < 8; ++f)
            {
                const int index = Quenta::firstElementSetting + 8 * e + f;
                el.fields[f]->setName (elementName (e) + " " + table[(size_t) index].name);
                if (auto* box = dynamic_cast<juce::ComboBox*> (el.fields[f]))
                    addCombo (section, *box, index);
                else if (auto* slider = dynamic_cast<juce::Slider*> (el.fields[f]))
                    addSlider (section, *slider, index);
            }
            // The page is not listening to the state yet, so the starting enablement has to be set
            // here.
            updateElementEnablement (e);
        }

        for (int first = tabFirst[t]; first < tabFirst[t] + tabCount[t]; first += 8)
        {
            auto& b = blocks[blockIndex++];
            b.first = first;
            b.count = juce::jmin (8, tabFirst[t] + tabCount[t] - first);
            for (size_t h = 0; h < b.header.size(); ++h)
                addHeader (section, b.header[h], headerTexts[h]);
            addCaption (section, b.title, blockTitle (b.first, b.count));
            b.title.setFont (juce::Font (15.0f, juce::Font::bold));
        }
    }

    state.addListener (this);

    // The last argument, false, leaves the viewports owned by their array and not by the tab
    // component.
    for (int t = 0; t < numTabs; ++t)
        tabs.addTab (tabNames[t], juce::Colour (0xff222020), viewports[(size_t) t].get(), false);
    tabs.setOutline (0);
    tabs.setColour (juce::TabbedComponent::backgroundColourId, juce::Colour (0xff222020));
    tabs.setColour (juce::TabbedComponent::outlineColourId, juce::Colour (0xff222020));
    auto& bar = tabs.getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff3d3b3c));
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (labelColour));
    bar.setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colour (accentColour));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (accentColour));
    // Hooked up after the tabs were added, so the automatic selection of the first tab starts no
    // read; parentHierarchyChanged does that later.
    tabs.onTabChanged = [this] (int tab) { tabSelected (tab); };
    addAndMakeVisible (tabs);

    for (int t = 0; t < numTabs; ++t)
    {
        sections[(size_t) t]->layoutCallback = [this, t] (QuentaSettingsSection& sec) { layoutTab (t, sec); };
        sections[(size_t) t]->setSize (560, 10);
    }
    setSize (600, 400);
}

QuentaController::~QuentaController()
{
    // Cleared first, because clearTabs below changes the current tab and would otherwise call
    // tabSelected during destruction.
    tabs.onTabChanged = nullptr;
    state.removeListener (this);
    for (auto& s : sections)
        s->layoutCallback = nullptr;
    // Lets go of the viewports while they still exist. The members then go in reverse order of
    // declaration: viewports before sections, sections before the controls.
    tabs.clearTabs();
}

juce::Component& QuentaController::getElementControl (int element, int field)
{
    return *elements[(size_t) juce::jlimit (0, Quenta::numElements - 1, element)].fields[juce::jlimit (0, 7, field)];
}

void QuentaController::layoutTab (int tab, QuentaSettingsSection& s)
{
    if (tab == 0)
    {
        layoutPresetControls (s, presets);
        s.addGroup (&portCaption, { { &portLabel, &portBox } });
    }

    // A block belongs to the tab whose range holds its first element: tab 2 covers 16 to 31 and
    // takes the blocks starting at 16 and 24.
    for (auto& b : blocks)
        if (b.first >= tabFirst[tab] && b.first < tabFirst[tab] + tabCount[tab])
            layoutBlock (b, s);
}

void QuentaController::layoutBlock (Block& b, QuentaSettingsSection& s)
{
    s.beginGroup();
    std::vector<QuentaSettingsSection::Row> header;
    for (auto& l : b.header)
        header.push_back ({ nullptr, &l });
    s.addGroup (&b.title, header);
    for (int e = b.first; e < b.first + b.count; ++e)
    {
        auto& el = elements[(size_t) e];
        std::vector<QuentaSettingsSection::Row> rows;
        for (auto* c : el.fields)
            rows.push_back ({ nullptr, c });
        s.addGroup (&el.name, rows, juce::FlexBox::AlignItems::center);
    }
    s.endGroup();
}

// Type value 2 enables the other settings, and option also needs mode value 2. Both are read from
// the state, not from the controls.
void QuentaController::updateElementEnablement (int e)
{
    const int base = Quenta::firstElementSetting + 8 * e;
    const bool cc = state.getValue (base) == 2;
    const bool inc = state.getValue (base + 5) == 2;
    auto& el = elements[(size_t) e];
    for (int f : { 1, 2, 3, 4, 5, 7 })
        el.fields[f]->setEnabled (cc);
    el.option.setEnabled (cc && inc);
    // Type stays enabled whatever its value, or the user could not switch the element back.
    el.type.setEnabled (true);
}

void QuentaController::parameterChanged (Quenta::Parameter index, int)
{
    if (index < Quenta::firstElementSetting || index >= Quenta::parameterCount)
        return;
    // Offset 133 gives field 5 of element 16. Only type and mode affect what is enabled, so
    // changes to other fields need no update.
    const int field = (index - Quenta::firstElementSetting) % 8;
    if (field == 0 || field == 5)
        updateElementEnablement ((index - Quenta::firstElementSetting) / 8);
}

void QuentaController::tabSelected (int tab)
{
    if (! juce::isPositiveAndBelow (tab, numTabs) || visited[(size_t) tab] || ! readCallback)
        return;

    // A read that is not taken (another pass runs, the device is not ready) leaves the tab to be
    // read on a later visit.
    if (device.getStatus() != DeviceStatus::DEVICE_READY)
        return;
    // Elements are contiguous in the table, so one run covers a tab: tab 2 starts at offset 128
    // and reads 128 parameters.
    if (readCallback (Quenta::firstElementSetting + 8 * tabFirst[tab], 8 * tabCount[tab]))
        visited[(size_t) tab] = true;
}

void QuentaController::parentHierarchyChanged()
{
    if (! isShownOnReadyDevice())
        return;
    // Sent each time this point is reached, ahead of the read, while visited keeps a tab already
    // read from being read again.
    sender.sendToMidiOutputs (quentaControllerModeMessage(), "Controller Mode");
    tabSelected (tabs.getCurrentTabIndex());
}

void QuentaController::buttonClicked (juce::Button* button)
{
    if (button == &presets.importButton)
    {
        startPresetTransferWithChosenFile (importControllerPresets, "Import Controller Presets");
    }
    else if (button == &presets.exportButton)
    {
        // Item order follows the list given to addPresetControls: 0 is the current preset, 1 is
        // all. With nothing selected the index is -1 and no export starts.
        const int item = presets.exportChooser.getSelectedItemIndex();
        if (juce::isPositiveAndBelow (item, 2))
            startPresetTransferWithChosenFile (item == 0 ? exportControllerCurrentPreset : exportControllerAllPresets,
                                               "Export Controller Presets");
    }
    else if (button == &presets.eraseButton)
    {
        confirmErase ("Are you sure you want to erase all preset?", quentaEraseAllPresetsMessage(), "Earse All Preset");
    }
}

} // namespace Lumenstation
