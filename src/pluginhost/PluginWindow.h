#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace Lumenstation::PluginHost
{

class PluginGraph;

/** A top-level window on one node of the plug-in graph, of one kind: the plug-in's own editor, a
    generic parameter editor, its programs, its bus layout, or a live log of its parameter
    changes. The window keeps its position and open state in the node's properties, so a kind
    reopens where it was left. The document's list of open windows owns it. */
class PluginWindow : public juce::DocumentWindow
{
public:
    enum class Kind { normal = 0, generic = 1, programs = 2, io = 3, debug = 4 };

    /** "Normal", "Generic", "Programs", "IO", "Debug"; empty for anything else. */
    static juce::String kindName (Kind);
    static juce::String lastXKey (Kind k) { return "uiLastX_" + kindName (k); }
    static juce::String lastYKey (Kind k) { return "uiLastY_" + kindName (k); }
    static juce::String openKey (Kind k)  { return "uiopen_" + kindName (k); }

    /** The document is the graph holding the node (the I/O content works on it); null for none. */
    PluginWindow (juce::AudioProcessorGraph::Node::Ptr, Kind, juce::OwnedArray<PluginWindow>& owningList,
                  PluginGraph* document = nullptr);
    ~PluginWindow() override;

    /** The content for a kind: null for a kind without one. */
    static std::unique_ptr<juce::AudioProcessorEditor> createEditorForKind (juce::AudioProcessor&, Kind,
                                                                           PluginGraph* document = nullptr);

    const juce::AudioProcessorGraph::Node::Ptr node;
    const Kind kind;

    void moved() override;
    void closeButtonPressed() override;
    float getDesktopScaleFactor() const override { return 1.0f; }

    /** The names of the processor's programs, one row each, 25 pixels high. */
    class ProgramAudioProcessorEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit ProgramAudioProcessorEditor (juce::AudioProcessor&);

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff808080)); }
        void resized() override { panel.setBounds (getLocalBounds()); }

        class PropertyComp : public juce::PropertyComponent,
                             private juce::AudioProcessorListener
        {
        public:
            PropertyComp (const juce::String& name, juce::AudioProcessor&);
            ~PropertyComp() override;

            void refresh() override {}

        private:
            void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
            void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

            juce::AudioProcessor& owner;
        };

        juce::PropertyPanel& getPanel() noexcept { return panel; }

    private:
        juce::PropertyPanel panel;
    };

private:
    juce::OwnedArray<PluginWindow>& owningList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindow)
};

/** A live log of a processor's parameter changes and gestures. Parameter callbacks may come on
    the audio thread: they never wait for the message thread, a line that meets the list being
    taken over is counted as dropped and the count is logged. */
class PluginDebugWindow : public juce::AudioProcessorEditor,
                          private juce::AudioProcessorParameter::Listener,
                          private juce::ListBoxModel,
                          private juce::AsyncUpdater
{
public:
    static constexpr int trimAbove = 400, keepAfterTrim = 300;

    explicit PluginDebugWindow (juce::AudioProcessor&);
    ~PluginDebugWindow() override;

    void resized() override { list.setBounds (getLocalBounds()); }

    /** Formats the line and queues it for the list (any thread). */
    void addLogLine (const juce::String& kind, const juce::AudioProcessorParameter&, const juce::String& detail);
    /** Moves the queued lines into the list (message thread). */
    void handleAsyncUpdate() override;

    const juce::StringArray& getLogLines() const noexcept { return logLines; }
    juce::ListBox& getList() noexcept { return list; }

private:
    int getNumRows() override { return logLines.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void parameterValueChanged (int index, float value) override;
    void parameterGestureChanged (int index, bool starting) override;

    juce::AudioProcessor& processor;
    juce::ListBox list { "Log", this };
    juce::StringArray logLines, pendingLines;
    juce::CriticalSection pendingLock;
    std::atomic<int> droppedLines { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginDebugWindow)
};

/** Whether a plug-in's windows are created unaware of the display scaling: only plug-ins of a
    format named "VST..." are, by their own choice in the settings or else by the general one. */
bool needsDpiUnawareWindow (const juce::PluginDescription&, const juce::PropertySet* settings);
/** Switches the calling thread to unaware of display scaling while it lives, when the plug-in
    needs it; null otherwise. */
std::unique_ptr<juce::ScopedDPIAwarenessDisabler> makeDpiDisablerFor (const juce::PluginDescription&,
                                                                      const juce::PropertySet* settings);

} // namespace Lumenstation::PluginHost
