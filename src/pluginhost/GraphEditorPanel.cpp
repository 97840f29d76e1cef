/*
 * Keeps one box per graph node and one wire per connection on screen, and turns mouse and touch
 * gestures into edits of the graph. Edits go to the document or its graph first; syncWithGraph
 * then compares the graph with the boxes and wires and adds, drops or moves what differs. It runs
 * on a change message, on a resize and on each step of a box drag. A wire drag passes from a pin
 * or wire through startWireDrag, continueWireDrag and finishWireDrag, and the wire in hand is held
 * in draggedWire, apart from wires, so a sync in mid-drag leaves it alone.
 */
#include "GraphEditorPanel.h"

namespace Lumenstation::PluginHost
{

const juce::Colour GraphEditorPanel::audioColour { 0xff008000 };
const juce::Colour GraphEditorPanel::midiColour { 0xffff0000 };
const juce::Colour GraphEditorPanel::backgroundColour { 0xff605e5f };

namespace
{
    constexpr int longPressMs = 750;
    constexpr int dismissMenusMs = 250;
    // Wires lie above the boxes, so the last 7 pixels at each end of a wire ignore the mouse and
    // leave the pin beneath reachable.
    constexpr float wireEndMargin = 7.0f;

    void dismissMenusSoon()
    {
        // The delayed call captures nothing, so it can still run after the panel or box that asked
        // for it has been deleted. It closes every open popup menu, not just the caller's.
        juce::Timer::callAfterDelay (dismissMenusMs, [] { juce::PopupMenu::dismissAllActiveMenus(); });
    }

    bool isFixedNode (const juce::String& processorName)
    {
        return processorName.equalsIgnoreCase ("Midi input") || processorName.equalsIgnoreCase ("Audio output");
    }
}

bool GraphEditorPanel::isTouchInput()
{
    // Read once, on the first call, and kept for the rest of the run.
    static const bool touch = juce::Desktop::getInstance().getMainMouseSource().isTouch();
    return touch;
}

//==============================================================================
GraphEditorPanel::GraphEditorPanel (PluginGraph& doc) : document (doc)
{
    document.addChangeListener (this);
    // Only the top corners are rounded in paint, and the bottom ones stay square. The panel can't
    // claim to be opaque because it leaves the area outside the curves unpainted.
    setOpaque (false);
}

GraphEditorPanel::~GraphEditorPanel()
{
    document.removeChangeListener (this);
    // Wires go before boxes, and both go while the panel's other members are still whole, because
    // they hold references to the panel and look each other up through it.
    draggedWire.reset();
    menu = {};
    wires.clear();
    nodes.clear();
}

void GraphEditorPanel::paint (juce::Graphics& g)
{
    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 10.0f, 10.0f,
                               true, true, false, false);
    g.setColour (backgroundColour);
    g.fillPath (shape);
}

void GraphEditorPanel::resized()
{
    // Node positions are stored as fractions of the panel's size, so a new size moves every box
    // and the wires with it.
    syncWithGraph();
}

void GraphEditorPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    syncWithGraph();
}

// The order of the passes matters. Stale boxes and wires go first, then the remaining boxes are
// placed, and only then are wires refitted, since a wire reads its ends from the pins of its
// boxes. New wires come last, when the boxes for new nodes exist.
void GraphEditorPanel::syncWithGraph()
{
    auto& graph = document.getGraph();

    // Runs backwards because removing an entry shifts the ones after it.
    for (int i = nodes.size(); --i >= 0;)
        if (graph.getNodeForId (nodes.getUnchecked (i)->getNodeID()) == nullptr)
            nodes.remove (i);

    for (int i = wires.size(); --i >= 0;)
        if (! graph.isConnected (wires.getUnchecked (i)->getConnection()))
            wires.remove (i);

    for (auto* box : nodes)
        box->syncFromNode();

    for (auto* wire : wires)
        wire->refitIfMoved();

    for (auto* node : graph.getNodes())
    {
        if (findNodeComponent (node->nodeID) == nullptr)
        {
            auto* box = nodes.add (new PluginComponent (*this, node->nodeID));
            // The box needs its parent before syncFromNode, which skips positioning while there is
            // none.
            addAndMakeVisible (box);
            box->toFront (false);
            box->syncFromNode();
        }
    }

    for (const auto& connection : graph.getConnections())
    {
        if (findConnector (connection) == nullptr)
        {
            auto* wire = wires.add (new ConnectorComponent (*this));
            addAndMakeVisible (wire);
            wire->setSourcePin (connection.source);
            wire->setDestinationPin (connection.destination);
        }
    }
}

GraphEditorPanel::PluginComponent* GraphEditorPanel::findNodeComponent (NodeID id) const
{
    for (auto* box : nodes)
        if (box->getNodeID() == id)
            return box;
    return nullptr;
}

GraphEditorPanel::ConnectorComponent* GraphEditorPanel::findConnector (const Connection& connection) const
{
    for (auto* wire : wires)
        if (wire->getConnection() == connection)
            return wire;
    return nullptr;
}

GraphEditorPanel::PinComponent* GraphEditorPanel::pinAt (juce::Point<float> position) const
{
    // Asks each box in its own coordinates, so a wire lying over the pin doesn't hide it. Where
    // pins of two boxes overlap, the box earlier in the list wins, whichever is in front.
    for (auto* box : nodes)
        if (auto* pin = dynamic_cast<PinComponent*> (box->getComponentAt (position.toInt() - box->getPosition())))
            return pin;
    return nullptr;
}

// One of the two pins has an empty node ID, which marks the loose end that follows the mouse. A
// drag that began on an existing wire reuses that wire; one that began on a pin gets a new one.
void GraphEditorPanel::startWireDrag (Pin source, Pin destination, const juce::MouseEvent& e)
{
    auto* wire = dynamic_cast<ConnectorComponent*> (e.originalComponent);
    draggedWire.reset();

    if (wire != nullptr && wires.contains (wire))
    {
        // Takes the wire out of the list without deleting it. It is the component receiving this
        // drag, and its connection has already left the graph, so the next sync would delete it if
        // it stayed listed.
        wires.removeObject (wire, false);
        draggedWire.reset (wire);
    }
    else
    {
        draggedWire = std::make_unique<ConnectorComponent> (*this);
    }

    draggedWire->setSourcePin (source);
    draggedWire->setDestinationPin (destination);
    addAndMakeVisible (draggedWire.get());
    draggedWire->toFront (false);
    // Handles the starting event as a drag step too, so the loose end is at the mouse from the
    // beginning.
    continueWireDrag (e);
}

void GraphEditorPanel::continueWireDrag (const juce::MouseEvent& e)
{
    if (draggedWire == nullptr)
        return;

    const auto event = e.getEventRelativeTo (this);
    auto position = event.position;
    draggedWire->setTooltip ({});

    if (auto* pin = pinAt (position))
    {
        // Fills the loose end of a copy with the pin under the mouse, provided its direction fits.
        // With an output fixed as source, only an input pin is taken. A pin of the wrong direction
        // leaves the end empty, and canConnect refuses a connection that names no node.
        auto trial = draggedWire->getConnection();

        if (trial.source.nodeID == NodeID() && ! pin->isInput)
            trial.source = pin->pin;
        else if (trial.destination.nodeID == NodeID() && pin->isInput)
            trial.destination = pin->pin;

        if (document.getGraph().canConnect (trial))
        {
            // Snaps the loose end to the pin's centre. The pin's bounds are relative to its box,
            // so the box's position is added to get panel coordinates.
            position = pin->getParentComponent()->getPosition().toFloat() + pin->getBounds().getCentre().toFloat();
            draggedWire->setTooltip (pin->getTooltip());
        }
    }

    if (draggedWire->getConnection().source.nodeID == NodeID())
        draggedWire->moveSourceEnd (position);
    else
        draggedWire->moveDestinationEnd (position);
}

void GraphEditorPanel::finishWireDrag (const juce::MouseEvent& e)
{
    if (draggedWire == nullptr)
        return;

    draggedWire->setTooltip ({});
    // The event and the connection are copied before the reset, because when an existing wire is
    // dragged the reset deletes the component that the event came from.
    const auto event = e.getEventRelativeTo (this);
    auto connection = draggedWire->getConnection();
    draggedWire.reset();

    // Letting go over empty space adds nothing. For a wire pulled off its pin this is how it gets
    // disconnected, as its connection left the graph when the drag began.
    if (auto* pin = pinAt (event.position))
    {
        if (connection.source.nodeID == NodeID())
        {
            if (pin->isInput)
                return;
            connection.source = pin->pin;
        }
        else
        {
            if (! pin->isInput)
                return;
            connection.destination = pin->pin;
        }

        // Only the graph is changed here. The lasting wire is created by the next syncWithGraph,
        // and a connection the graph refuses leaves nothing on screen.
        document.getGraph().addConnection (connection);
    }
}

void GraphEditorPanel::showAddPluginMenu (juce::Point<int> position)
{
    menu = juce::PopupMenu();
    auto* source = findParentComponentOfClass<PluginMenuSource>();
    if (source == nullptr)
        return;

    source->addPluginMenuItems (menu);
    // The choice arrives later, when the panel may be gone or may have moved to another parent, so
    // both are checked again. A result of 0 means the menu was closed without a choice.
    menu.showMenuAsync ({}, [safeThis = SafePointer<GraphEditorPanel> (this), position] (int chosen)
    {
        if (safeThis == nullptr || chosen <= 0)
            return;
        if (auto* window = safeThis->findParentComponentOfClass<PluginMenuSource>())
            if (auto description = window->pluginForMenuItem (chosen))
                safeThis->addPluginAtPoint (*description, position);
    });
}

void GraphEditorPanel::addPluginAtPoint (const juce::PluginDescription& description, juce::Point<int> position)
{
    // Turns pixels into fractions of the panel: x = 200 in a panel 800 wide becomes 0.25. The
    // casts to double keep integer division from giving 0.
    document.addPluginAt (description, { position.x / (double) getWidth(), position.y / (double) getHeight() });
}

void GraphEditorPanel::mouseDown (const juce::MouseEvent& e)
{
    if (isTouchInput())
    {
        // The timer callback carries no event, so the place of the press is kept for the menu.
        touchPoint = e.position.toInt();
        startTimer (longPressMs);
    }

    if (e.mods.isPopupMenu())
        showAddPluginMenu (e.position.toInt());
}

void GraphEditorPanel::mouseDrag (const juce::MouseEvent& e)
{
    // More than 5 pixels of movement makes the press a drag, which must not open the menu.
    if (isTouchInput() && e.getDistanceFromDragStart() > 5)
        stopTimer();
}

void GraphEditorPanel::mouseUp (const juce::MouseEvent&)
{
    if (isTouchInput())
    {
        stopTimer();
        dismissMenusSoon();
    }
}

void GraphEditorPanel::timerCallback()
{
    // Timers repeat until stopped, and a long press should open the menu only once.
    stopTimer();
    showAddPluginMenu (touchPoint);
}

//==============================================================================
GraphEditorPanel::PluginComponent::PluginComponent (GraphEditorPanel& p, NodeID id)
    : panel (p), document (p.document), nodeID (id)
{
    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 3, { 0, 1 }));
    setComponentEffect (&shadow);

    // A processor without a bypass parameter leaves both members unset, and the destructor then
    // has nothing to unregister.
    if (auto n = node())
        if (auto* processor = n->getProcessor())
            if ((bypassParameter = processor->getBypassParameter()) != nullptr)
            {
                bypassParameter->addListener (this);
                listenedNode = n;
            }

    setSize (baseWidth, baseHeight);
}

GraphEditorPanel::PluginComponent::~PluginComponent()
{
    // The node is held while the box listens, so its parameter is still there to leave, even
    // when the node has already left the graph (a window may keep it alive).
    if (bypassParameter != nullptr)
        bypassParameter->removeListener (this);
    // The effect is a member and is destroyed before the Component base class, which must not be
    // left pointing at it.
    setComponentEffect (nullptr);
}

juce::AudioProcessorGraph::Node::Ptr GraphEditorPanel::PluginComponent::node() const
{
    // Looked up by ID on each call, so the result is null once the node has left the graph, and
    // callers have to check for that.
    return document.getGraph().getNodeForId (nodeID);
}

// Brings size, name, position and pins into line with the processor. Without a node or processor
// the box stays as it was.
void GraphEditorPanel::PluginComponent::syncFromNode()
{
    auto n = node();
    auto* processor = n != nullptr ? n->getProcessor() : nullptr;
    if (processor == nullptr)
        return;

    // MIDI takes one extra pin on its side: a stereo input that also accepts MIDI gives 3.
    numInputPins = processor->getTotalNumInputChannels() + (processor->acceptsMidi() ? 1 : 0);
    numOutputPins = processor->getTotalNumOutputChannels() + (processor->producesMidi() ? 1 : 0);

    const auto name = processor->getName();
    const auto nameWidth = font.getStringWidth (name);
    // The widest need wins. Eight pins on one side ask for 180 pixels and a name 200 wide asks for
    // 216. A name 400 wide counts as 300, giving 316, and the box becomes 100 high to leave room
    // for a second line of text.
    const auto width = juce::jmax (baseWidth, 20 * juce::jmax (numInputPins, numOutputPins) + 20,
                                   juce::jmin (300, nameWidth) + 16);
    const auto height = nameWidth > 300 ? 100 : baseHeight;
    setSize (width, height);
    setName (name);

    if (auto* parent = getParentComponent())
    {
        const auto position = document.readNodePosition (nodeID);
        // The stored fraction is the centre of the box, not its corner, so a box that changes
        // width stays centred on the same spot.
        setCentrePosition (juce::roundToInt (position.x * parent->getWidth()),
                           juce::roundToInt (position.y * parent->getHeight()));
    }

    // Pins are rebuilt only when their number changes. Rebuilding at every sync would delete a pin
    // while it is receiving a wire drag.
    if (numInputPins != builtInputPins || numOutputPins != builtOutputPins)
    {
        builtInputPins = numInputPins;
        builtOutputPins = numOutputPins;
        pins.clear();

        auto addPin = [this] (int channel, bool isInput)
        {
            addAndMakeVisible (pins.add (new PinComponent (panel, { nodeID, channel }, isInput)));
        };

        for (int i = 0; i < processor->getTotalNumInputChannels(); ++i)
            addPin (i, true);
        if (processor->acceptsMidi())
            addPin (midiChannel, true);
        for (int i = 0; i < processor->getTotalNumOutputChannels(); ++i)
            addPin (i, false);
        if (processor->producesMidi())
            addPin (midiChannel, false);

        // Called by hand, since setSize ran before these pins existed and lays nothing out when
        // the size is unchanged.
        resized();
    }
}

GraphEditorPanel::PinComponent* GraphEditorPanel::PluginComponent::findPin (int channel, bool isInput) const
{
    for (auto* pin : pins)
        if (pin->pin.channelIndex == channel && pin->isInput == isInput)
            return pin;
    return nullptr;
}

juce::Point<float> GraphEditorPanel::PluginComponent::pinCentre (int channel, bool isInput) const
{
    // Gives the centre in panel coordinates: a box at (100, 50) with a 16-pixel pin at (40, 0)
    // gives (148, 58). A channel with no pin gives the origin.
    if (auto* pin = findPin (channel, isInput))
        return (getPosition() + pin->getPosition() + juce::Point<int> (pin->getWidth() / 2, pin->getHeight() / 2)).toFloat();
    return {};
}

void GraphEditorPanel::PluginComponent::resized()
{
    auto n = node();
    auto* processor = n != nullptr ? n->getProcessor() : nullptr;
    if (processor == nullptr)
        return;

    for (auto* pin : pins)
    {
        const auto isInput = pin->isInput;
        const auto channel = pin->pin.channelIndex;
        const auto total = isInput ? numInputPins : numOutputPins;
        int busIndex = 0;
        processor->getOffsetInBusBufferForAbsoluteChannelIndex (isInput, channel, busIndex);
        const auto busCount = processor->getBusCount (isInput);
        // The MIDI channel number is a marker and not a position, so MIDI takes the last place on
        // its side.
        const auto index = channel == midiChannel ? total - 1 : channel;
        // Spaces pins one unit apart, with an extra half unit between buses. Two stereo buses
        // without MIDI make 5.5 units, so in a box 110 wide the centres fall at 20, 40, 70 and 90.
        const auto fraction = (busIndex * 0.5 + index + 1) / (juce::jmax (0, busCount - 1) * 0.5 + total + 1);

        pin->setBounds (juce::roundToInt (getWidth() * fraction) - pinSize / 2,
                        isInput ? 0 : getHeight() - pinSize, pinSize, pinSize);
    }
}

void GraphEditorPanel::PluginComponent::paint (juce::Graphics& g)
{
    auto body = getLocalBounds().reduced (4, pinSize);
    body.setSize (juce::jmax (0, body.getWidth()), juce::jmax (0, body.getHeight()));

    auto colour = findColour (juce::TextEditor::backgroundColourId);
    if (auto n = node(); n != nullptr && n->isBypassed())
        colour = colour.brighter (0.4f);

    g.setColour (colour);
    g.fillRect (body);
    g.setColour (findColour (juce::TextEditor::textColourId));
    g.setFont (font);
    g.drawFittedText (getName(), body, juce::Justification::centred, 2, 0.0f);
}

// Pins take the mouse wherever they are. Elsewhere only the body counts, which for a width of 100
// means x from 3 to 93, so a click between two pins goes through to what lies behind.
bool GraphEditorPanel::PluginComponent::hitTest (int x, int y)
{
    for (auto* pin : pins)
        if (pin->getBounds().contains (x, y))
            return true;

    if (x <= 2 || x >= getWidth() - 6)
        return false;
    return y >= pinSize && y < getHeight() - pinSize;
}

void GraphEditorPanel::PluginComponent::mouseDown (const juce::MouseEvent& e)
{
    // Each drag step adds the whole offset to this fixed screen position, so rounding doesn't
    // build up as the box moves under the mouse.
    dragOrigin = getScreenPosition();
    moved = false;
    toFront (true);

    if (isTouchInput())
    {
        startTimer (longPressMs);
        return;
    }

    if (e.mods.isPopupMenu())
        showNodeMenu();
}

void GraphEditorPanel::PluginComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto n = node();
    if (n == nullptr || n->getProcessor() == nullptr || isFixedNode (n->getProcessor()->getName()))
        return;

    if (isTouchInput() && e.getDistanceFromDragStart() > 5)
        stopTimer();

    if (e.mods.isPopupMenu())
        return;

    auto* parent = getParentComponent();
    if (parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0)
        return;

    // Turns the dragged corner into the centre that syncFromNode expects. A corner at (250, 100)
    // of a 100 by 60 box has its centre at (300, 130), stored as 0.5 and 0.25 in a 600 by 520
    // panel.
    auto position = parent->getLocalPoint (nullptr, dragOrigin + e.getOffsetFromDragStart());
    position += juce::Point<int> (getWidth() / 2, getHeight() / 2);
    document.storeNodePosition (nodeID, { position.x / (double) parent->getWidth(),
                                          position.y / (double) parent->getHeight() });
    moved = true;
    // The box isn't moved directly. The sync reads the stored position back, places the box and
    // refits its wires, so the position must be stored first.
    panel.syncWithGraph();
}

void GraphEditorPanel::PluginComponent::mouseUp (const juce::MouseEvent& e)
{
    if (isTouchInput())
    {
        stopTimer();
        dismissMenusSoon();
    }

    // The document is marked as changed once, on release, and only if the box really moved.
    // Dragging a fixed node also ends here, so it can't count as a double-click.
    if (moved || e.mouseWasDraggedSinceMouseDown())
    {
        if (moved)
            document.setChangedFlag (true);
    }
    else if (e.getNumberOfClicks() >= 2)
    {
        openWindow (PluginWindow::Kind::normal);
    }
}

void GraphEditorPanel::PluginComponent::timerCallback()
{
    stopTimer();
    showNodeMenu();
}

void GraphEditorPanel::PluginComponent::showNodeMenu()
{
    menu = juce::PopupMenu();
    menu.addItem (deleteNode, "Delete this filter");
    menu.addItem (disconnectAll, "Disconnect all pins");
    menu.addItem (toggleBypass, "Toggle Bypass");
    menu.addSeparator();
    menu.addItem (showGui, "Show plugin GUI");
    menu.addItem (showPrograms, "Show all programs");
    menu.addItem (showParameters, "Show all parameters");
    menu.addItem (showDebugLog, "Show debug log");
    menu.addSeparator();
    menu.addItem (configureIO, "Configure Audio I/O");
    menu.addItem (testStateSaveLoad, "Test state save/load");

    // A sync may delete this box while its menu is open, in which case the choice is dropped.
    menu.showMenuAsync ({}, [safeThis = SafePointer<PluginComponent> (this)] (int chosen)
    {
        if (safeThis != nullptr)
            safeThis->performMenuItem (chosen);
    });
}

void GraphEditorPanel::PluginComponent::performMenuItem (int itemId)
{
    auto& graph = document.getGraph();
    // This counted pointer keeps the node alive to the end of the method, even when the chosen
    // item removes it from the graph. The box itself stays until a later sync finds its node gone.
    auto n = node();
    if (n == nullptr)
        return;

    using Kind = PluginWindow::Kind;

    switch (itemId)
    {
        case deleteNode:     graph.removeNode (nodeID); break;
        case disconnectAll:  graph.disconnectNode (nodeID); break;
        case toggleBypass:
        {
            // Read before anything is set. A node whose processor has a bypass parameter reports
            // that parameter as its state, so reading again after the change would flip it
            // straight back.
            const auto wasBypassed = n->isBypassed();
            if (auto* processor = n->getProcessor())
                if (auto* bypass = processor->getBypassParameter())
                    bypass->setValueNotifyingHost (wasBypassed ? 0.0f : 1.0f);
            n->setBypassed (! wasBypassed);
            repaint();
            break;
        }
        case showGui:        openWindow (Kind::normal); break;
        case showPrograms:   openWindow (Kind::programs); break;
        case showParameters: openWindow (Kind::generic); break;
        case showDebugLog:   openWindow (Kind::debug); break;
        case configureIO:    openWindow (Kind::io); break;
        case testStateSaveLoad:
            if (auto* processor = n->getProcessor())
            {
                // Saves the state and loads the same bytes back at once, so a plug-in that doesn't
                // restore itself faithfully shows it by its changed settings.
                juce::MemoryBlock state;
                processor->getStateInformation (state);
                processor->setStateInformation (state.getData(), (int) state.getSize());
            }
            break;
        default: break;
    }
}

void GraphEditorPanel::PluginComponent::openWindow (PluginWindow::Kind kind)
{
    if (auto* window = document.openWindowFor (node(), kind))
        window->toFront (true);
}

//==============================================================================
GraphEditorPanel::PinComponent::PinComponent (GraphEditorPanel& p, Pin pinToUse, bool input)
    : pin (pinToUse), isInput (input), panel (p)
{
    if (auto n = panel.document.getGraph().getNodeForId (pin.nodeID))
    {
        if (auto* processor = n->getProcessor())
        {
            juce::String tip;
            if (pin.isMIDI())
            {
                tip = isInput ? "MIDI Input" : "MIDI Output";
            }
            else
            {
                // The call also fills busIndex, which paint uses for the colour. With two stereo
                // buses, channel 3 is offset 1 of bus 1, so the tip is that bus's name followed by
                // "R".
                const auto offset = processor->getOffsetInBusBufferForAbsoluteChannelIndex (isInput, pin.channelIndex, busIndex);
                if (auto* bus = processor->getBus (isInput, busIndex))
                    tip = bus->getName() + ": "
                        + juce::AudioChannelSet::getAbbreviatedChannelTypeName (bus->getCurrentLayout().getTypeOfChannel (offset));
                else
                    tip = (isInput ? "Main Input: " : "Main Output: ") + juce::String (pin.channelIndex + 1);
            }
            setTooltip (tip);
        }
    }

    setSize (16, 16);
}

void GraphEditorPanel::PinComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::Path shape;
    shape.addEllipse (0.25f * w, 0.25f * h, 0.5f * w, 0.5f * h);
    // The stem points towards the body of the box: downwards for inputs, which sit along the top
    // edge, and upwards for outputs along the bottom.
    shape.addRectangle (0.4f * w, isInput ? 0.5f * h : 0.0f, 0.2f * w, 0.5f * h);

    const auto base = pin.isMIDI() ? midiColour : audioColour;
    // Each further bus shifts the hue by a fifth of the circle, so bus 5 has the colour of bus 0
    // again.
    g.setColour (base.withRotatedHue ((float) busIndex / 5.0f));
    g.fillPath (shape);
}

void GraphEditorPanel::PinComponent::mouseDown (const juce::MouseEvent& e)
{
    const Pin none { NodeID(), 0 };
    // This pin becomes the fixed end, on the side that matches its direction, and the other end
    // starts loose.
    panel.startWireDrag (isInput ? none : pin, isInput ? pin : none, e);
}

void GraphEditorPanel::PinComponent::mouseDrag (const juce::MouseEvent& e)
{
    panel.continueWireDrag (e);
}

void GraphEditorPanel::PinComponent::mouseUp (const juce::MouseEvent& e)
{
    panel.finishWireDrag (e);
}

//==============================================================================
GraphEditorPanel::ConnectorComponent::ConnectorComponent (GraphEditorPanel& p) : panel (p)
{
    // Boxes come to the front when clicked and would otherwise cover the wires.
    setAlwaysOnTop (true);
}

void GraphEditorPanel::ConnectorComponent::setSourcePin (Pin newSource)
{
    if (connection.source != newSource)
    {
        connection.source = newSource;
        refitIfMoved();
    }
}

void GraphEditorPanel::ConnectorComponent::setDestinationPin (Pin newDestination)
{
    if (connection.destination != newDestination)
    {
        connection.destination = newDestination;
        refitIfMoved();
    }
}

void GraphEditorPanel::ConnectorComponent::refitIfMoved()
{
    const auto [p1, p2] = endPoints();
    // Compares with the ends used for the last layout, so a sync doesn't rebuild the paths of
    // wires whose boxes stayed put.
    if (p1 != sourceEnd || p2 != destinationEnd)
        fitToEnds();
}

std::pair<juce::Point<float>, juce::Point<float>> GraphEditorPanel::ConnectorComponent::endPoints() const
{
    // An end with no box keeps its last stored position, which is how a loose end can be placed by
    // the mouse. An attached end follows its pin, whatever was stored.
    auto p1 = sourceEnd, p2 = destinationEnd;
    if (auto* box = panel.findNodeComponent (connection.source.nodeID))
        p1 = box->pinCentre (connection.source.channelIndex, false);
    if (auto* box = panel.findNodeComponent (connection.destination.nodeID))
        p2 = box->pinCentre (connection.destination.channelIndex, true);
    return { p1, p2 };
}

void GraphEditorPanel::ConnectorComponent::fitToEnds()
{
    const auto [p1, p2] = endPoints();
    // Four pixels are added on each side so that a straight wire still has an area to draw in:
    // ends at (100, 50) and (100, 150) give a component 8 wide and 108 high.
    const auto area = juce::Rectangle<float> (juce::jmin (p1.x, p2.x) - 4.0f, juce::jmin (p1.y, p2.y) - 4.0f,
                                              std::abs (p1.x - p2.x) + 8.0f, std::abs (p1.y - p2.y) + 8.0f)
                          .getSmallestIntegerContainer();
    // Setting identical bounds wouldn't trigger resized, yet the path may still need rebuilding,
    // for instance when an end moved by less than a pixel.
    if (area == getBounds())
        resized();
    else
        setBounds (area);
    repaint();
}

std::pair<double, double> GraphEditorPanel::ConnectorComponent::distancesFromEnds (juce::Point<float> p) const
{
    const auto [p1, p2] = endPoints();
    return { p1.getDistanceFrom (p), p2.getDistanceFrom (p) };
}

void GraphEditorPanel::ConnectorComponent::moveSourceEnd (juce::Point<float> p)
{
    sourceEnd = p;
    fitToEnds();
}

void GraphEditorPanel::ConnectorComponent::moveDestinationEnd (juce::Point<float> p)
{
    destinationEnd = p;
    fitToEnds();
}

void GraphEditorPanel::ConnectorComponent::resized()
{
    auto [p1, p2] = endPoints();
    // The ends are stored in panel coordinates, before the local copies are shifted to the wire's
    // own origin. refitIfMoved compares them with pin centres in the panel.
    sourceEnd = p1;
    destinationEnd = p2;
    p1 -= getPosition().toFloat();
    p2 -= getPosition().toFloat();

    const auto dy = p2.y - p1.y;
    wirePath.clear();
    wirePath.startNewSubPath (p1);
    // The control points lie straight below the start and straight above the end when the wire
    // runs downwards. For a drop of 100 they are 33 and 66 down, so the curve leaves and arrives
    // vertically.
    wirePath.cubicTo (p1.x, p1.y + 0.33f * dy, p2.x, p1.y + 0.66f * dy, p2.x, p2.y);

    const juce::PathStrokeType grab (8.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // The wide outline for the mouse has to be made first, as the next stroke replaces the centre
    // line in wirePath with its own 2.5-pixel outline.
    grab.createStrokedPath (grabPath, wirePath, {}, 1.0f);
    const juce::PathStrokeType wire (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    wire.createStrokedPath (wirePath, wirePath, {}, 1.0f);

    juce::Path arrow;
    arrow.addTriangle (-4.0f, 5.0f, -4.0f, -5.0f, 4.0f, 0.0f);
    // The triangle points right before it is turned. A wire going straight down has an angle of 0
    // from atan2, so the arrow turns a quarter circle and points down, at the midpoint between the
    // ends.
    arrow.applyTransform (juce::AffineTransform::rotation (1.5707964f - std::atan2 (p2.x - p1.x, dy))
                              .translated ((p1 + p2) * 0.5f));
    wirePath.addPath (arrow);
    // With even-odd filling, the overlap of arrow and wire would show as a hole.
    wirePath.setUsingNonZeroWinding (true);
}

void GraphEditorPanel::ConnectorComponent::paint (juce::Graphics& g)
{
    // Either end is enough, since a wire being dragged has only one real pin and its empty end has
    // channel 0.
    const auto isMidi = connection.source.isMIDI() || connection.destination.isMIDI();
    g.setColour (isMidi ? midiColour : audioColour);
    g.fillPath (wirePath);
}

bool GraphEditorPanel::ConnectorComponent::hitTest (int x, int y)
{
    const auto local = juce::Point<float> ((float) x, (float) y);
    if (! grabPath.contains (local, 1.0f))
        return false;

    // The distances are measured in panel coordinates, so the wire's position is added back to the
    // local point.
    const auto [fromSource, fromDestination] = distancesFromEnds (local + getPosition().toFloat());
    return fromSource > wireEndMargin && fromDestination > wireEndMargin;
}

void GraphEditorPanel::ConnectorComponent::mouseDown (const juce::MouseEvent&)
{
    dragging = false;
}

void GraphEditorPanel::ConnectorComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
    {
        panel.continueWireDrag (e);
        return;
    }

    // Slight movement during a click doesn't detach the wire.
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    dragging = true;
    // Has to come before startWireDrag, which clears one end of this connection. It also lets the
    // wire be dropped back where it was, because canConnect refuses a connection that already
    // exists.
    panel.document.getGraph().removeConnection (connection);

    const auto [fromSource, fromDestination] = distancesFromEnds (e.getEventRelativeTo (&panel).position);
    const Pin none { NodeID(), 0 };
    // The end nearer the mouse comes loose. Grabbed 30 pixels from the source and 90 from the
    // destination, the wire keeps its destination and the source follows the mouse.
    if (fromDestination > fromSource)
        panel.startWireDrag (none, connection.destination, e);
    else
        panel.startWireDrag (connection.source, none, e);
}

void GraphEditorPanel::ConnectorComponent::mouseUp (const juce::MouseEvent& e)
{
    if (dragging)
        panel.finishWireDrag (e);
}

} // namespace Lumenstation::PluginHost
