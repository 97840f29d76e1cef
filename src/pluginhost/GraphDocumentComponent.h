#pragma once

#include "GraphEditorPanel.h"
#include "PlayerMidiFeed.h"
#include "widgets/ShownOnlyTimer.h"
#include <juce_audio_utils/juce_audio_utils.h>

namespace Lumenstation::PluginHost
{

/** The whole plug-in host view: owns the graph document, shows it in the editor panel, plays its
    graph on the device manager's audio device, feeds it MIDI from the enabled inputs and an
    on-screen keyboard, sends its MIDI to the default output, and slides in a "Settings" panel
    (device selector) and a "Plugins" panel (known plug-ins, dragged onto the graph). */
class GraphDocumentComponent : public juce::Component,
                               public juce::DragAndDropTarget,
                               public juce::DragAndDropContainer,
                               public juce::ChangeListener
{
public:
    static constexpr int titleBarHeight = 40, keyboardHeight = 80, tooltipBarHeight = 20;
    static constexpr int minimumFreeWidth = 150, settingsPanelWidth = 300, pluginPanelWidth = 250;
    /** The on-screen keyboard's key width (the framework's own) where its range does not fill it. */
    static constexpr float keyWidth = 16.0f;

    GraphDocumentComponent (juce::AudioPluginFormatManager&, juce::AudioDeviceManager&, juce::KnownPluginList&,
                            juce::PropertySet* userSettings);
    ~GraphDocumentComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void addPluginAtPoint (const juce::PluginDescription&, juce::Point<int>);
    bool closeAllWindows() { return document->closeAllWindows(); }
    void useDoublePrecision (bool on) { player.setDoublePrecisionProcessing (on); }

    void openSidePanel (bool isSettings);
    /** Whether the side panel is in (or sliding in). */
    bool isShowing (const juce::SidePanel&) const;
    void closeLastOpenedPanel();
    void keepPanelsFitting();
    void followDefaultMidiOutput();

    class TitleBarComponent : public juce::Component, private juce::Button::Listener
    {
    public:
        explicit TitleBarComponent (GraphDocumentComponent&);
        void paint (juce::Graphics&) override;
        void resized() override;

        juce::Label titleLabel { "titleLabel", "Plugin Host" };
        juce::ShapeButton burgerButton, pluginButton;

    private:
        void buttonClicked (juce::Button*) override;
        GraphDocumentComponent& owner;
    };

    /** Shows the tooltip of whatever lies under the mouse; looks for it only while on screen. */
    class TooltipBar : public juce::Component, private juce::Timer
    {
    public:
        void paint (juce::Graphics&) override;
        void timerCallback() override;
        void parentHierarchyChanged() override;
        void visibilityChanged() override;
        const juce::String& getTip() const noexcept { return tip; }
        bool isLooking() const noexcept { return isTimerRunning(); }

    private:
        juce::String tip;
    };

    class PluginListBoxModel : public juce::ListBoxModel,
                               public juce::ChangeListener,
                               public juce::MouseListener
    {
    public:
        PluginListBoxModel (juce::ListBox&, juce::KnownPluginList&);
        ~PluginListBoxModel() override;

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
        juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        juce::ListBox& owner;
        juce::KnownPluginList& types;
        bool pressedOnSelectedRow = false;
    };

    std::unique_ptr<PluginGraph> document;
    std::unique_ptr<GraphEditorPanel> editorPanel;

    juce::AudioProcessorPlayer& getPlayer() noexcept { return player; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    /** What the device manager's MIDI inputs are given. */
    juce::MidiInputCallback& getMidiInputCallback() noexcept { return midiFeed; }
    juce::SidePanel& getSettingsPanel() noexcept { return settingsPanel; }
    juce::SidePanel& getPluginPanel() noexcept { return pluginPanel; }
    juce::ListBox& getPluginListBox() noexcept { return pluginListBox; }
    finchwork::widgets::ShownKeyboard* getKeyboard() const noexcept { return keyboard.get(); }
    TooltipBar* getTooltipBar() const noexcept { return tooltipBar.get(); }
    TitleBarComponent* getTitleBar() const noexcept { return titleBar.get(); }
    juce::MidiOutput* getMidiOutput() const noexcept { return midiOutput; }

private:
    void setUpContent();
    void detachFromDevices();
    bool showsPanels() const;
    void slide (juce::SidePanel&, bool show);

    std::unique_ptr<finchwork::widgets::ShownKeyboard> keyboard;
    bool showsTitleBar = true;
    juce::AudioDeviceManager& deviceManager;
    juce::KnownPluginList& pluginList;
    juce::AudioProcessorPlayer player;
    PlayerMidiFeed midiFeed { player };
    juce::MidiKeyboardState keyboardState;
    juce::MidiOutput* midiOutput = nullptr;
    std::unique_ptr<TooltipBar> tooltipBar;
    std::unique_ptr<TitleBarComponent> titleBar;
    std::unique_ptr<PluginListBoxModel> listModel;
    juce::ListBox pluginListBox;
    juce::SidePanel settingsPanel { "Settings", settingsPanelWidth, true };
    juce::SidePanel pluginPanel { "Plugins", pluginPanelWidth, false };
    juce::SidePanel* lastOpenedPanel = nullptr;
    bool settingsShowing = false, pluginsShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphDocumentComponent)
};

} // namespace Lumenstation::PluginHost
