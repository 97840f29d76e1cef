#pragma once

#include "QuentaSettingsPage.h"
#include <array>

namespace Lumenstation
{

/** The controller mode's settings: eight settings for each of the 50 elements (16 buttons,
    32 encoders, 2 foot switches) on four tabs, the MIDI output port, and the controller presets'
    import, export and erasing. A tab's settings are read from the device on its first visit. */
class QuentaController : public QuentaSettingsPage,
                         private Quenta::ParameterState::Listener
{
public:
    static constexpr int numTabs = 4;

    QuentaController (AppEnvironment& sender, Device& device, Quenta::ParameterState& state, QuentaDeviceImpl& owner);
    ~QuentaController() override;

    /** Reads a run of parameters from the device; returns whether the read was accepted. */
    std::function<bool (Quenta::Parameter first, int count)> readCallback;

    class TabHost : public juce::TabbedComponent
    {
    public:
        TabHost() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}
        std::function<void (int)> onTabChanged;
        void currentTabChanged (int index, const juce::String&) override { if (onTabChanged) onTabChanged (index); }
    };

    void resized() override { tabs.setBounds (getLocalBounds()); }
    void parentHierarchyChanged() override;
    void buttonClicked (juce::Button*) override;

    /** A tab's first visit reads its parameters (once the read was accepted). */
    void tabSelected (int tab);
    bool wasVisited (int tab) const { return juce::isPositiveAndBelow (tab, numTabs) && visited[(size_t) tab]; }

    TabHost& getTabs() noexcept { return tabs; }
    juce::ComboBox& getPortBox() noexcept { return portBox; }
    PresetControls& getPresetControls() noexcept { return presets; }
    /** The control of one element's setting (field 0 .. 7). */
    juce::Component& getElementControl (int element, int field);

    static juce::String elementName (int element);

private:
    struct Element
    {
        juce::Label name;
        juce::ComboBox type, channel, mode, display;
        juce::Slider param, value1, value2, option;
        juce::Component* fields[8] {};
    };

    struct Block { juce::Label title; std::array<juce::Label, 8> header; int first = 0, count = 0; };

    void parameterChanged (Quenta::Parameter index, int value) override;
    void updateElementEnablement (int element);
    void layoutTab (int tab, QuentaSettingsSection&);
    void layoutBlock (Block&, QuentaSettingsSection&);

    PresetControls presets;
    juce::Label portCaption, portLabel;
    juce::ComboBox portBox { "MidiOutput_PortCombo" };

    std::array<Element, Quenta::numElements> elements;
    std::array<Block, 7> blocks;
    std::array<std::unique_ptr<QuentaSettingsSection>, numTabs> sections;
    std::array<std::unique_ptr<QuentaSettingsViewport>, numTabs> viewports;
    std::array<bool, numTabs> visited {};
    TabHost tabs;
};

} // namespace Lumenstation
