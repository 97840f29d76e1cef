#pragma once

#include "devices/core/PluginGraph.h"
#include "PluginWindow.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace Lumenstation::PluginHost
{

/** The plug-in host's document: a processor graph of plug-in instances with each node's
    position and window state in its properties, saved as a ".filtergraph" XML file, with the
    recently used graph files in the user settings. Loading a file rebuilds the graph from it,
    creating only internal types or plug-ins of the known list, and leaves the graph as it was
    when anything in the file cannot be rebuilt. The device manager holds it through the base
    Lumenstation::PluginGraph. Message thread only. */
class PluginGraph : public juce::FileBasedDocument,
                    public juce::AudioProcessorListener,
                    public juce::ChangeListener,
                    public Lumenstation::PluginGraph
{
public:
    using NodeID = juce::AudioProcessorGraph::NodeID;

    static constexpr const char* fileExtension = ".filtergraph";
    static constexpr const char* fileWildcard = "*.filtergraph";
    static constexpr int midiChannelIndex = juce::AudioProcessorGraph::midiChannelIndex;

    /** "state.filtergraph" in the user's application-data folder. */
    static juce::File defaultGraphFile();

    /** The window kinds whose open state and position a node keeps: "Normal", "Generic",
        "Programs", "IO", "Debug". */
    static const juce::StringArray& windowKindNames();

    /** The settings are the application's user settings (recent files); null keeps none. The
        known list names the outside plug-ins a loaded file may create; null allows none. */
    explicit PluginGraph (juce::AudioPluginFormatManager& formatManager,
                          juce::PropertySet* userSettings = nullptr,
                          const juce::KnownPluginList* knownPlugins = nullptr);
    ~PluginGraph() override;

    juce::AudioProcessorGraph& getGraph() noexcept { return *processorGraph; }

    /** Creates the plug-in asynchronously and adds it at the position (fractions of the editor
        panel, kept as given); a failure shows "Couldn't create plugin" with the error. */
    void addPluginAt (const juce::PluginDescription&, juce::Point<double> position);

    /** Stores the position clamped to 0..1; nothing for an unknown node. */
    void storeNodePosition (NodeID, juce::Point<double> position);
    /** The stored position; (0, 0) for an unknown node. */
    juce::Point<double> readNodePosition (NodeID) const;

    /** The first node whose processor's name equals the text ignoring case. */
    juce::AudioProcessorGraph::Node::Ptr findNodeByName (const juce::String& name) const;

    /** The open window of that kind on the node, or a new one; null for a node without a plug-in
        instance, and for an internal plug-in without an editor (after a "No GUI detected" box). */
    PluginWindow* openWindowFor (juce::AudioProcessorGraph::Node::Ptr, PluginWindow::Kind);
    /** Deletes every open window; true when there was one. */
    bool closeAllWindows();
    const juce::OwnedArray<PluginWindow>& getOpenWindows() const noexcept { return openWindows; }

    void clearGraph();
    /** An empty document: the "MIDI Input" and "Audio Output" nodes, unchanged. */
    void startNewGraph();

    /** The whole graph as the file's XML. */
    std::unique_ptr<juce::XmlElement> createGraphXml() const;
    /** Replaces the graph by the one the XML describes; on failure nothing changes. */
    juce::Result restoreFromGraphXml (const juce::XmlElement&);

    // FileBasedDocument
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File&) override;
    juce::Result saveDocument (const juce::File&) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File&) override;

    // AudioProcessorListener
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { changed(); }

    // ChangeListener (the graph's topology changes)
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void finishAddingPlugin (std::unique_ptr<juce::AudioPluginInstance>, const juce::String& error,
                             juce::Point<double> position);
    /** Stops hearing the graph's changes until a posted function has cleared the changed flag. */
    void detachUntilSettled();
    void resumeListeningWhenSettled();
    std::unique_ptr<juce::XmlElement> createNodeXml (juce::AudioProcessorGraph::Node&) const;
    static std::unique_ptr<juce::XmlElement> createBusLayoutXml (const juce::AudioProcessor::BusesLayout&, bool isInput);
    std::unique_ptr<juce::AudioPluginInstance> createForLoading (const juce::PluginDescription&, juce::String& error);

    std::unique_ptr<juce::AudioProcessorGraph> processorGraph;
    juce::AudioPluginFormatManager& formatManager;
    juce::PropertySet* settings;
    const juce::KnownPluginList* knownPlugins;
    juce::OwnedArray<PluginWindow> openWindows;

    // Lets posted functions and creation callbacks find out that the document has gone.
    std::shared_ptr<PluginGraph*> self = std::make_shared<PluginGraph*> (this);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGraph)
};

/** The per-plug-in window-scaling choices in the user settings ("autoScalePlugins": one line per
    plug-in, identifier ":" choice). A line belongs to an identifier when the text before its
    last ':' equals it, so one identifier that is part of another never takes the other's line. */
juce::String autoScaleChoiceText (int choice);
/** Choice 0 or 1 stores "0" or "1"; choice 2 removes the plug-in's line, or adds "identifier:"
    when it has none. */
void storeAutoScaleChoice (juce::PropertySet& settings, const juce::String& identifier, int choice);
/** 0, 1, or 2 for no choice of its own. */
int autoScaleChoiceFor (const juce::PropertySet& settings, const juce::String& identifier);

} // namespace Lumenstation::PluginHost
