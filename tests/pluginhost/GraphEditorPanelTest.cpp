/*
 * Exercises GraphEditorPanel by feeding made-up mouse events straight to its boxes, pins and wires
 * and then comparing the panel with the graph behind it. Nodes and connections live in the
 * document's graph; syncWithGraph() brings the panel's components in line with it, so a test that
 * edits the graph directly syncs before it looks for a box or wire. Node positions are stored as
 * fractions of the panel, which the fixture fixes at 800 by 600. Gestures are given in panel
 * coordinates and translated for the component that receives them.
 */
#include "GraphTestSupport.h"
#include "pluginhost/GraphEditorPanel.h"

namespace Lumenstation::PluginHost
{

using namespace Testing;

namespace
{
    using NodeID = juce::AudioProcessorGraph::NodeID;
    using Panel = GraphEditorPanel;
    constexpr int midi = juce::AudioProcessorGraph::midiChannelIndex;

    /** A processor with the buses and MIDI a test needs, and a bypass parameter. */
    struct BusProcessor : StubProcessor
    {
        BusProcessor (juce::String processorName, Buses buses, bool midiIn, bool midiOut)
            : StubProcessor (buses), name (std::move (processorName)), midiIn (midiIn), midiOut (midiOut)
        {
            // addParameter() takes ownership, so bypass is a borrowed pointer that lives as long
            // as the processor.
            addParameter (bypass = new juce::AudioParameterBool ({ "bypass", 1 }, "Bypass", false));
        }

        const juce::String getName() const override { return name; }
        bool acceptsMidi() const override { return midiIn; }
        bool producesMidi() const override { return midiOut; }
        // Handing out the parameter lets the graph node bypass the processor through it, so the
        // node's state and the parameter can be compared.
        juce::AudioProcessorParameter* getBypassParameter() const override { return bypass; }
        // Counts the saves and writes two known bytes, which must come back through
        // setStateInformation() into loaded.
        void getStateInformation (juce::MemoryBlock& block) override { ++stateSaves; block.append ("ab", 2); }
        void setStateInformation (const void* data, int size) override { loaded = juce::String::fromUTF8 ((const char*) data, size); }


        juce::String name;
        bool midiIn, midiOut;
        juce::AudioParameterBool* bypass = nullptr;
        int stateSaves = 0;
        juce::String loaded;
    };

    BusProcessor::Buses stereoIn()
    {
        return BusProcessor::Buses().withInput ("Input", juce::AudioChannelSet::stereo());
    }

    BusProcessor::Buses stereoOut()
    {
        return BusProcessor::Buses().withOutput ("Output", juce::AudioChannelSet::stereo());
    }

    struct GraphEditorPanelTest : GraphDocumentFixture
    {
        GraphEditorPanelTest()
        {
            panel = std::make_unique<Panel> (*document);
            panel->setSize (800, 600);
        }

        ~GraphEditorPanelTest() override { panel.reset(); }

        // Puts the processor straight into the graph, so the box exists on return without running
        // the message loop. The position is stored before the sync because the sync places the new
        // box from it.
        NodeID addNode (juce::String name, BusProcessor::Buses buses, bool midiIn = false,
                        bool midiOut = false, juce::Point<double> at = { 0.5, 0.5 })
        {
            auto node = document->getGraph().addNode (std::make_unique<BusProcessor> (name, buses, midiIn, midiOut));
            document->storeNodePosition (node->nodeID, at);
            panel->syncWithGraph();
            return node->nodeID;
        }

        BusProcessor& processorOf (NodeID id)
        {
            return dynamic_cast<BusProcessor&> (*document->getGraph().getNodeForId (id)->getProcessor());
        }

        // Throws instead of returning null, so a missing box ends the test as a failure and
        // callers can use the reference unchecked.
        Panel::PluginComponent& box (NodeID id)
        {
            auto* b = panel->findNodeComponent (id);
            if (b == nullptr)
                throw std::runtime_error ("no box");
            return *b;
        }

        Panel::PinComponent& pin (NodeID id, int channel, bool isInput)
        {
            auto* p = box (id).findPin (channel, isInput);
            if (p == nullptr)
                throw std::runtime_error ("no pin");
            return *p;
        }

        juce::Point<float> centreOf (NodeID id, int channel, bool isInput)
        {
            return box (id).pinCentre (channel, isInput);
        }

        /** A left-button event on the component at a point given in panel coordinates. */
        juce::MouseEvent event (juce::Component& target, juce::Point<float> panelPoint,
                                juce::Point<float> panelDownPoint, bool dragged,
                                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            // Translated anew for each event: a box that follows the pointer has moved since the
            // last one, so the same panel point has other local coordinates.
            const auto local = target.getLocalPoint (panel.get(), panelPoint);
            const auto localDown = target.getLocalPoint (panel.get(), panelDownPoint);
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), local, mods, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &target, &target, now, localDown, now, 1, dragged);
        }

        /** Presses on the component at `from`, moves a little, drags to `to` and releases there
            (panel coordinates). */
        void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> to)
        {
            // Handling an event may delete the target. The safe pointer then turns null and the
            // remaining events are skipped.
            juce::Component::SafePointer<juce::Component> safe (&target);
            target.mouseDown (event (target, from, from, false));
            for (auto p : { from + juce::Point<float> (2.0f, 1.0f), to })
                if (safe != nullptr)
                    target.mouseDrag (event (target, p, from, true));
            if (safe != nullptr)
                target.mouseUp (event (target, to, from, true));
            panel->syncWithGraph();
        }

        NodeID midiIn() const { return document->findNodeByName ("MIDI Input")->nodeID; }
        NodeID audioOut() const { return document->findNodeByName ("Audio Output")->nodeID; }

        std::unique_ptr<Panel> panel;
    };
}

// Pins sit at fractions of the box width, with half a pin slot between buses; the MIDI pin comes
// last on its side.
TEST_F (GraphEditorPanelTest, PinsAreSpreadAlongTheBoxByBusAndChannel)
{
    // A side has one slot per pin plus one. Two audio inputs and MIDI make 4 slots: 1/4, 2/4 and,
    // after the half-slot gap, the MIDI pin at 3.5/4. Two stereo output buses count their gap in
    // the width as well, 4 + 1 + 0.5 = 5.5 slots, so channel 2 sits at 3.5/5.5.
    const auto twoIn = addNode ("Two in", stereoIn(), true);
    const auto twoBuses = addNode ("Two buses", BusProcessor::Buses()
                                                    .withOutput ("Main", juce::AudioChannelSet::stereo())
                                                    .withOutput ("Aux", juce::AudioChannelSet::stereo()));
    struct Case { NodeID node; int channel; bool isInput; double fraction; };
    const Case cases[] = {
        { twoIn, 0, true, 0.25 }, { twoIn, 1, true, 0.5 }, { twoIn, midi, true, 0.875 },
        { twoBuses, 0, false, 1.0 / 5.5 }, { twoBuses, 1, false, 2.0 / 5.5 },
        { twoBuses, 2, false, 3.5 / 5.5 }, { twoBuses, 3, false, 4.5 / 5.5 },
    };

    for (const auto& c : cases)
    {
        auto& b = box (c.node);
        const auto& p = pin (c.node, c.channel, c.isInput);
        EXPECT_EQ (p.getBounds().getCentreX(), juce::roundToInt (b.getWidth() * c.fraction)) << c.channel;
        EXPECT_EQ (p.getY(), c.isInput ? 0 : b.getHeight() - Panel::PluginComponent::pinSize);
        EXPECT_EQ (p.getWidth(), 16);
    }

    EXPECT_EQ (pin (twoIn, midi, true).getTooltip(), "MIDI Input");
    EXPECT_EQ (pin (twoIn, 1, true).getTooltip(), "Input: R");
    // Channels are numbered across the buses of a side: Main holds 0 and 1, so channel 2 is the
    // left channel of Aux, bus index 1.
    EXPECT_EQ (pin (twoBuses, 2, false).getTooltip(), "Aux: L");
    EXPECT_EQ (pin (twoBuses, 2, false).busIndex, 1);
}

TEST_F (GraphEditorPanelTest, BoxesAreSizedByPinsAndNameAndCentredOnTheirPosition)
{
    const auto small = addNode ("Gain", stereoOut(), false, false, { 0.25, 0.75 });
    const auto wide = addNode ("Eight", BusProcessor::Buses().withOutput ("Out", juce::AudioChannelSet::create7point1()));
    const auto longName = addNode (juce::String::repeatedString ("Very long processor name ", 4), stereoOut());

    // Small content falls back to the least size, 100 by 60. The centre comes from the fractions:
    // 0.25 * 800 = 200 and 0.75 * 600 = 450.
    EXPECT_EQ (box (small).getBounds().withZeroOrigin(), juce::Rectangle<int> (100, 60));
    EXPECT_EQ (box (small).getBounds().getCentre(), juce::Point<int> (200, 450));
    // Eight pins at 20 pixels each plus 20 make 180, more than the least width.
    EXPECT_EQ (box (wide).getWidth(), 20 * 8 + 20);
    EXPECT_GE (box (longName).getWidth(), 316);
    EXPECT_EQ (box (longName).getHeight(), 100);
}

TEST_F (GraphEditorPanelTest, DrawingAWireFromAnOutputToAnInputAddsTheConnection)
{
    const auto source = addNode ("Source", stereoOut(), false, true, { 0.3, 0.3 });
    const auto sink = addNode ("Sink", stereoIn(), true, false, { 0.6, 0.7 });
    auto& graph = document->getGraph();

    // Onto another output pin: nothing.
    drag (pin (source, 0, false), centreOf (source, 0, false), centreOf (source, 1, false));
    // Audio output onto a MIDI input: the graph refuses it.
    drag (pin (source, 0, false), centreOf (source, 0, false), centreOf (sink, midi, true));
    // Onto empty space: nothing.
    drag (pin (source, 0, false), centreOf (source, 0, false), { 700.0f, 20.0f });
    EXPECT_EQ (graph.getConnections().size(), 0u);
    EXPECT_EQ (panel->getDraggedWire(), nullptr);

    // From an input pin backwards onto an output, and forwards from the MIDI output.
    drag (pin (sink, 1, true), centreOf (sink, 1, true), centreOf (source, 1, false));
    drag (pin (source, midi, false), centreOf (source, midi, false), centreOf (sink, midi, true));

    // The direction of the gesture does not matter: the connection drawn backwards from the sink
    // is also stored with the output as its source.
    const Panel::Connection audio { { source, 1 }, { sink, 1 } }, notes { { source, midi }, { sink, midi } };
    EXPECT_TRUE (graph.isConnected (audio));
    EXPECT_TRUE (graph.isConnected (notes));
    EXPECT_EQ (graph.getConnections().size(), 2u);

    // Each connection has its wire, fitted between the two pin centres.
    auto* wire = panel->findConnector (audio);
    ASSERT_NE (wire, nullptr);
    EXPECT_NE (panel->findConnector (notes), nullptr);
    EXPECT_EQ (wire->sourceEnd, centreOf (source, 1, false));
    EXPECT_EQ (wire->destinationEnd, centreOf (sink, 1, true));
    // Wires lie above the boxes, so they would take presses meant for pins if their hit test did
    // not let the ends through.
    EXPECT_TRUE (wire->isAlwaysOnTop());
}

TEST_F (GraphEditorPanelTest, WhileDrawingTheLooseEndSnapsOnlyToAPinTheGraphAccepts)
{
    const auto source = addNode ("Source", stereoOut(), false, false, { 0.3, 0.3 });
    const auto sink = addNode ("Sink", stereoIn(), true, false, { 0.6, 0.7 });
    auto& from = pin (source, 0, false);
    const auto start = centreOf (source, 0, false);

    // A few pixels off the centre, so a snapped end can be told from one that merely follows the
    // pointer.
    const auto accepted = centreOf (sink, 0, true) + juce::Point<float> (3.0f, 2.0f);
    // Sent one by one rather than through drag(), because the temporary wire has to be examined
    // before the release.
    from.mouseDown (event (from, start, start, false));
    from.mouseDrag (event (from, accepted, start, true));
    ASSERT_NE (panel->getDraggedWire(), nullptr);
    EXPECT_EQ (panel->getDraggedWire()->destinationEnd, centreOf (sink, 0, true));
    EXPECT_EQ (panel->getDraggedWire()->getTooltip(), "Input: L");

    const auto refused = centreOf (sink, midi, true) + juce::Point<float> (3.0f, 2.0f);
    from.mouseDrag (event (from, refused, start, true));
    // An audio output cannot feed a MIDI input, so the end stays at the pointer, the tooltip
    // empties and the wire gives up the node it had snapped to.
    EXPECT_EQ (panel->getDraggedWire()->destinationEnd, refused);
    EXPECT_EQ (panel->getDraggedWire()->getTooltip(), "");
    EXPECT_EQ (panel->getDraggedWire()->getConnection().destination.nodeID, NodeID());

    from.mouseUp (event (from, refused, start, true));
    EXPECT_EQ (panel->getDraggedWire(), nullptr);
    EXPECT_TRUE (document->getGraph().getConnections().empty());
}

TEST_F (GraphEditorPanelTest, DraggingAWireDetachesTheEndNearerThePointer)
{
    const auto source = addNode ("Source", stereoOut(), false, false, { 0.2, 0.2 });
    const auto sink = addNode ("Sink", stereoIn(), false, false, { 0.7, 0.8 });
    const auto other = addNode ("Other", stereoIn(), false, false, { 0.2, 0.8 });
    auto& graph = document->getGraph();
    const Panel::Connection original { { source, 0 }, { sink, 0 } };
    ASSERT_TRUE (graph.addConnection (original));
    panel->syncWithGraph();

    auto* wire = panel->findConnector (original);
    ASSERT_NE (wire, nullptr);
    const auto s = wire->sourceEnd, d = wire->destinationEnd;

    // Not hit near either end, so a press there reaches the pin underneath; hit in the middle.
    const auto localOf = [&] (juce::Point<float> p) { return (p - wire->getPosition().toFloat()).toInt(); };
    const auto nearSource = s + (d - s) * 0.01f, nearDestination = s + (d - s) * 0.99f;
    // Guards the premise of the next checks: 1 percent of the span must stay under 7 pixels. Pins
    // 1000 pixels apart would put these points 10 pixels from the ends.
    ASSERT_LT (nearSource.getDistanceFrom (s), 7.0f);
    EXPECT_FALSE (wire->hitTest (localOf (nearSource).x, localOf (nearSource).y));
    EXPECT_FALSE (wire->hitTest (localOf (nearDestination).x, localOf (nearDestination).y));
    // The curve passes through the point halfway between its ends, so their mean lies on it.
    const auto onCurve = juce::Point<float> ((s.x + d.x) * 0.5f, (s.y + d.y) * 0.5f);
    EXPECT_TRUE (wire->hitTest (localOf (onCurve).x, localOf (onCurve).y));

    // Grabbed nearer the destination: the destination comes loose and lands on another input.
    const auto grab = s + (d - s) * 0.6f;
    // At 0.6 of the way the pointer is past the middle, so the destination lets go while the
    // source end, channel 0, is kept. drag() calls the wire directly, so the grab point need not
    // pass its hit test.
    drag (*wire, grab, centreOf (other, 1, true));
    EXPECT_FALSE (graph.isConnected (original));
    EXPECT_TRUE (graph.isConnected ({ { source, 0 }, { other, 1 } }));

    // Grabbed nearer the source and dropped on empty space: the connection is gone.
    wire = panel->findConnector ({ { source, 0 }, { other, 1 } });
    ASSERT_NE (wire, nullptr);
    const auto s2 = wire->sourceEnd, d2 = wire->destinationEnd;
    // At 0.3 the source end is the nearer one. The release point touches no pin, so the detached
    // connection is not put back.
    drag (*wire, s2 + (d2 - s2) * 0.3f, { 790.0f, 300.0f });
    EXPECT_TRUE (graph.getConnections().empty());
    EXPECT_TRUE (panel->getWires().isEmpty());
}

TEST_F (GraphEditorPanelTest, NodeMenuActions)
{
    const auto a = addNode ("A", stereoOut(), false, true, { 0.3, 0.3 });
    const auto b = addNode ("B", stereoIn(), true, false, { 0.6, 0.6 });
    auto& graph = document->getGraph();
    // Two connections join a and b, and a third runs from a to the audio output, so disconnecting
    // b must spare exactly one.
    graph.addConnection ({ { a, 0 }, { b, 0 } });
    graph.addConnection ({ { a, midi }, { b, midi } });
    graph.addConnection ({ { a, 1 }, { audioOut(), 1 } });
    panel->syncWithGraph();
    ASSERT_EQ (panel->getWires().size(), 3);

    box (a).performMenuItem (Panel::PluginComponent::toggleBypass);
    EXPECT_TRUE (graph.getNodeForId (a)->isBypassed());
    EXPECT_EQ (processorOf (a).bypass->get(), true);
    box (a).performMenuItem (Panel::PluginComponent::toggleBypass);
    EXPECT_FALSE (graph.getNodeForId (a)->isBypassed());
    EXPECT_EQ (processorOf (a).bypass->get(), false);

    box (b).performMenuItem (Panel::PluginComponent::testStateSaveLoad);
    EXPECT_EQ (processorOf (b).stateSaves, 1);
    EXPECT_EQ (processorOf (b).loaded, "ab");

    box (b).performMenuItem (Panel::PluginComponent::disconnectAll);
    panel->syncWithGraph();
    EXPECT_EQ (graph.getConnections().size(), 1u);
    EXPECT_EQ (panel->getWires().size(), 1);

    // Deleting a takes its last connection along. Its box is gone after the sync, so a reference
    // to that box must not be kept.
    box (a).performMenuItem (Panel::PluginComponent::deleteNode);
    panel->syncWithGraph();
    EXPECT_EQ (panel->findNodeComponent (a), nullptr);
    EXPECT_TRUE (panel->getWires().isEmpty());
    EXPECT_EQ (panel->getNodeComponents().size(), graph.getNumNodes());
}

TEST_F (GraphEditorPanelTest, DraggingANodeStoresItsCentreExceptForTheGraphsOwnEnds)
{
    // An ordinary processor under the name of a graph end: the name alone must not stop it from
    // being moved.
    const auto ins = addNode ("Audio Input", stereoOut(), false, false, { 0.5, 0.5 });
    // Adding and placing the node may have marked the document as changed, which would hide
    // whether the drag does.
    document->setChangedFlag (false);

    auto& b = box (ins);
    const auto from = b.getBounds().getCentre().toFloat();
    drag (b, from, from + juce::Point<float> (-100.0f, 60.0f));
    // From the centre (400, 300) by (-100, 60) to (300, 360), stored as 0.375 and 0.6.
    EXPECT_EQ (document->readNodePosition (ins), juce::Point<double> (300.0 / 800.0, 360.0 / 600.0));
    EXPECT_EQ (b.getBounds().getCentre(), juce::Point<int> (300, 360));
    EXPECT_TRUE (document->hasChangedSinceSaved());

    // Far outside the panel: clamped to its edge.
    drag (b, b.getBounds().getCentre().toFloat(), { -500.0f, 5000.0f });
    // Left of the panel gives 0 and below it gives 1, so the centre of the box stays within the
    // panel.
    EXPECT_EQ (document->readNodePosition (ins), juce::Point<double> (0.0, 1.0));

    for (auto fixed : { midiIn(), audioOut() })
    {
        const auto before = document->readNodePosition (fixed);
        auto& f = box (fixed);
        const auto at = f.getBounds().getCentre().toFloat();
        // A gesture like this moves an ordinary box, but the MIDI input and the audio output keep
        // their stored places.
        drag (f, at, at + juce::Point<float> (50.0f, 50.0f));
        EXPECT_EQ (document->readNodePosition (fixed), before);
    }
}

TEST_F (GraphEditorPanelTest, APluginAddedAtAPointLandsThere)
{
    panel->addPluginAtPoint (type ("Gain PlugIn"), { 200, 450 });
    settle();

    auto node = document->findNodeByName ("Gain PlugIn");
    ASSERT_NE (node, nullptr);
    // The pixel point was turned into fractions of the panel: 200 / 800 and 450 / 600.
    EXPECT_EQ (document->readNodePosition (node->nodeID), juce::Point<double> (0.25, 0.75));
    // The document's change broadcast made the panel create and place the box.
    ASSERT_NE (panel->findNodeComponent (node->nodeID), nullptr);
    EXPECT_EQ (box (node->nodeID).getBounds().getCentre(), juce::Point<int> (200, 450));

    // No window offering plug-ins above the panel: no menu, nothing added.
    panel->showAddPluginMenu ({ 10, 10 });
    settle();
    EXPECT_EQ (document->getGraph().getNumNodes(), 3);
}

TEST_F (GraphEditorPanelTest, PaintsAndStopsListeningWhenDestroyed)
{
    const auto a = addNode ("A", stereoOut(), false, false, { 0.3, 0.3 });
    document->getGraph().addConnection ({ { a, 0 }, { audioOut(), 0 } });
    panel->syncWithGraph();

    const auto image = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (400, 300).getARGB(), Panel::backgroundColour.getARGB());
    auto* wire = panel->getWires().getFirst();
    const auto middle = (wire->sourceEnd + wire->destinationEnd) * 0.5f;
    EXPECT_EQ (image.getPixelAt ((int) middle.x, (int) middle.y).getGreen(), 0x80);

    panel.reset();
    // The document, the parameter and the graph each notify once more. Whatever the destroyed
    // panel or its boxes had left registered would be called here.
    document->sendSynchronousChangeMessage();
    auto* parameter = processorOf (a).bypass;
    parameter->setValueNotifyingHost (1.0f);   // the box's listener is gone with it
    document->getGraph().removeNode (a);
}

} // namespace Lumenstation::PluginHost
