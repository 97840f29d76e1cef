#pragma once

#include "PluginGraph.h"

namespace Lumenstation::PluginHost
{

/** What the add-plug-in menu needs of a window above the panel: the window fills the menu with
    plug-in types and turns a chosen item id back into a description. The main window implements
    it; without such a parent the panel shows no add-plug-in menu. */
class PluginMenuSource
{
public:
    virtual ~PluginMenuSource() = default;
    virtual void addPluginMenuItems (juce::PopupMenu&) const = 0;
    virtual std::optional<juce::PluginDescription> pluginForMenuItem (int menuItemId) const = 0;
};

/** The drawing and editing surface of the plug-in graph: a box per node with its pins along the
    top (inputs) and bottom (outputs) edges, a curved wire per connection, wires drawn and
    re-routed with the mouse, nodes moved by dragging, a menu per node and an add-plug-in menu.
    It keeps no graph state of its own and re-synchronises with the document after every change.
    Message thread only. */
class GraphEditorPanel : public juce::Component,
                         public juce::ChangeListener,
                         private juce::Timer
{
public:
    using NodeID = juce::AudioProcessorGraph::NodeID;
    using Pin = juce::AudioProcessorGraph::NodeAndChannel;
    using Connection = juce::AudioProcessorGraph::Connection;

    static constexpr int midiChannel = juce::AudioProcessorGraph::midiChannelIndex;
    static const juce::Colour audioColour, midiColour, backgroundColour;

    class PinComponent;
    class ConnectorComponent;

    /** One node's box. */
    class PluginComponent : public juce::Component,
                            private juce::Timer,
                            private juce::AudioProcessorParameter::Listener
    {
    public:
        enum MenuItem
        {
            deleteNode = 1, disconnectAll = 2, toggleBypass = 3,
            showGui = 10, showPrograms = 11, showParameters = 12, showDebugLog = 13,
            configureIO = 20, testStateSaveLoad = 21
        };

        PluginComponent (GraphEditorPanel&, NodeID);
        ~PluginComponent() override;

        NodeID getNodeID() const noexcept { return nodeID; }

        void syncFromNode();
        /** The centre of the pin with that channel and direction in panel coordinates; (0, 0)
            when the box has no such pin. */
        juce::Point<float> pinCentre (int channel, bool isInput) const;
        void showNodeMenu();
        /** Carries out a node menu item. */
        void performMenuItem (int itemId);
        /** Opens the node's window of the kind, or brings it to the front. */
        void openWindow (PluginWindow::Kind);

        PinComponent* findPin (int channel, bool isInput) const;
        const juce::OwnedArray<PinComponent>& getPins() const noexcept { return pins; }
        int getNumInputPins() const noexcept { return numInputPins; }
        int getNumOutputPins() const noexcept { return numOutputPins; }

        void paint (juce::Graphics&) override;
        void resized() override;
        bool hitTest (int x, int y) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        static constexpr int pinSize = 16;
        const int baseWidth = 100, baseHeight = 60;

    private:
        void timerCallback() override;
        void parameterValueChanged (int, float) override { repaint(); }
        void parameterGestureChanged (int, bool) override {}
        juce::AudioProcessorGraph::Node::Ptr node() const;

        GraphEditorPanel& panel;
        PluginGraph& document;
        const NodeID nodeID;
        juce::OwnedArray<PinComponent> pins;
        int builtInputPins = 0, builtOutputPins = 0;
        int numInputPins = 0, numOutputPins = 0;
        juce::Point<int> dragOrigin;
        bool moved = false;
        juce::Font font { 13.0f, juce::Font::bold };
        juce::DropShadowEffect shadow;
        juce::PopupMenu menu;
        juce::AudioProcessorParameter* bypassParameter = nullptr;
        juce::AudioProcessorGraph::Node::Ptr listenedNode;
    };

    /** One pin of a box: 16 x 16, its tooltip names the channel. */
    class PinComponent : public juce::Component,
                         public juce::SettableTooltipClient
    {
    public:
        PinComponent (GraphEditorPanel&, Pin, bool isInput);

        const Pin pin;
        const bool isInput;
        int busIndex = 0;

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        GraphEditorPanel& panel;
    };

    /** One wire, from an output pin to an input pin, with an arrow at its middle. A wire being
        drawn has node id 0 on its loose end. */
    class ConnectorComponent : public juce::Component,
                               public juce::SettableTooltipClient
    {
    public:
        explicit ConnectorComponent (GraphEditorPanel&);

        void setSourcePin (Pin);
        void setDestinationPin (Pin);
        const Connection& getConnection() const noexcept { return connection; }

        void refitIfMoved();
        void fitToEnds();
        /** The current source and destination ends in panel coordinates. */
        std::pair<juce::Point<float>, juce::Point<float>> endPoints() const;
        /** Distances of a panel point from the source end and from the destination end. */
        std::pair<double, double> distancesFromEnds (juce::Point<float>) const;
        void moveSourceEnd (juce::Point<float>);
        void moveDestinationEnd (juce::Point<float>);

        void paint (juce::Graphics&) override;
        void resized() override;
        bool hitTest (int x, int y) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        juce::Point<float> sourceEnd, destinationEnd;

    private:
        GraphEditorPanel& panel;
        Connection connection { { NodeID(), 0 }, { NodeID(), 0 } };
        juce::Path wirePath, grabPath;
        bool dragging = false;
    };

    explicit GraphEditorPanel (PluginGraph&);
    ~GraphEditorPanel() override;

    void syncWithGraph();

    PluginComponent* findNodeComponent (NodeID) const;
    ConnectorComponent* findConnector (const Connection&) const;
    PinComponent* pinAt (juce::Point<float>) const;

    void startWireDrag (Pin source, Pin destination, const juce::MouseEvent&);
    void continueWireDrag (const juce::MouseEvent&);
    void finishWireDrag (const juce::MouseEvent&);
    ConnectorComponent* getDraggedWire() const noexcept { return draggedWire.get(); }

    void showAddPluginMenu (juce::Point<int>);
    void addPluginAtPoint (const juce::PluginDescription&, juce::Point<int>);

    PluginGraph& getDocument() const noexcept { return document; }
    const juce::OwnedArray<PluginComponent>& getNodeComponents() const noexcept { return nodes; }
    const juce::OwnedArray<ConnectorComponent>& getWires() const noexcept { return wires; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** True when the desktop's main pointer is a touch source; worked out once. */
    static bool isTouchInput();

private:
    void timerCallback() override;

    PluginGraph& document;
    juce::OwnedArray<PluginComponent> nodes;
    juce::OwnedArray<ConnectorComponent> wires;
    std::unique_ptr<ConnectorComponent> draggedWire;
    juce::PopupMenu menu;
    juce::Point<int> touchPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphEditorPanel)
};

} // namespace Lumenstation::PluginHost
