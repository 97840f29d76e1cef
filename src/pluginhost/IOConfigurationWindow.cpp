/*
 * Builds a form that edits a processor's buses while its rendering is suspended. The constructor
 * suspends the processor and releases its resources, then makes up to two sections, one per
 * direction; the destructor prepares and resumes it. Button clicks in a NumberedBoxes row reach
 * the section as listener calls, the section changes the processor's buses, and refreshBoth
 * re-reads both sections from the processor, which holds the real state. refreshGraph then drops
 * the node's connections and tells the document's listeners. A section stores only which bus is
 * current, as a zero-based index, while column ids start at 1.
 */
#include "IOConfigurationWindow.h"
#include "PluginGraph.h"

namespace Lumenstation::PluginHost
{

namespace
{
    // Exclusive bound: the layout list covers 1 to 63 channels, and comboBoxChanged turns down 64
    // or more.
    constexpr int maxChannels = 64;

    void makeBold (juce::Label& label)
    {
        label.setFont (label.getFont().boldened());
    }
}

//==============================================================================
NumberedBoxes::NumberedBoxes (Listener& l) : juce::TableListBox ("NumberedBoxes"), listener (l)
{
    setModel (this);
    setHeaderHeight (0);
    setRowHeight (40);
    getHorizontalScrollBar().setAutoHide (false);

    // Placeholder columns with ids from 1, since a table header does not accept id 0. The owning
    // section replaces them in refreshBusButtons.
    for (int i = 1; i <= 16; ++i)
        getHeader().addColumn (juce::String (i), i, 40, 30, -1, juce::TableHeaderComponent::defaultFlags);
}

juce::TextButton* NumberedBoxes::buttonAt (int columnId) const
{
    // The table returns null for a cell it has not built, and the cast passes that on, so callers
    // must check the result.
    return dynamic_cast<juce::TextButton*> (getCellComponent (columnId, 0));
}

juce::Component* NumberedBoxes::refreshComponentForCell (int, int columnId, bool, juce::Component* existing)
{
    // The table hands over the cell's old component, which must be either returned or deleted. A
    // text button is reused; anything else is deleted and replaced, and deleting null does
    // nothing.
    auto* button = dynamic_cast<juce::TextButton*> (existing);
    if (button == nullptr)
    {
        delete existing;
        button = new juce::TextButton();
    }

    // The text is also the button's identity: both click handlers read it back to tell "+", "-"
    // and bus numbers apart, so changing a caption here means changing them too.
    button->setButtonText (columnId == plusColumn ? "+" : columnId == minusColumn ? "-" : juce::String (columnId));
    button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                               | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);

    // Taken from the stored flags because the table may create this button long after
    // refreshBusButtons last set them.
    if (columnId == plusColumn)
        button->setEnabled (plusEnabled);
    else if (columnId == minusColumn)
        button->setEnabled (minusEnabled);
    else
    {
        // A radio group works among buttons with the same parent, so the input and output rows can
        // share group 1 without switching each other off.
        button->setRadioGroupId (1, juce::dontSendNotification);
        button->setClickingTogglesState (true);
        // Each column turns the hue by a fifth of a circle, so the colours repeat every five
        // buses: column 6 looks like column 1.
        const auto colour = juce::Colour (0xff008000).withRotatedHue ((float) columnId / 5.0f);
        button->setColour (juce::TextButton::buttonColourId, colour);
        button->setColour (juce::TextButton::buttonOnColourId, colour.withMultipliedBrightness (2.0f));
    }

    // A reused button already has this listener; removing it first leaves exactly one
    // registration.
    button->removeListener (this);
    button->addListener (this);
    return button;
}

void NumberedBoxes::buttonClicked (juce::Button* button)
{
    // Numbered buttons do nothing here; their selection is reported by buttonStateChanged.
    if (button->getButtonText() == "+")
        listener.addBusClicked();
    else if (button->getButtonText() == "-")
        listener.removeBusClicked();
}

void NumberedBoxes::buttonStateChanged (juce::Button* button)
{
    // This also runs for hover and press changes, so the same bus can be reported repeatedly.
    // busChosen ignores the one that is already current.
    const auto text = button->getButtonText();
    if (text != "+" && text != "-" && button->getToggleState())
        listener.busChosen (text.getIntValue());
}

//==============================================================================
IOConfigurationWindow::IOConfigurationWindow (juce::AudioProcessor& p, PluginGraph* doc)
    : juce::AudioProcessorEditor (p), title ("title", p.getName()), processor (p), document (doc)
{
    title.setFont (title.getFont().boldened());
    addAndMakeVisible (title);
    setOpaque (true);

    // Remembered so the processor can be prepared again on close even when the graph has gone.
    if (document != nullptr)
    {
        lastSampleRate = document->getGraph().getSampleRate();
        lastBlockSize = document->getGraph().getBlockSize();
    }
    // Reached without a document, or when its graph has no valid settings yet; the processor's own
    // values are the fallback.
    if (lastSampleRate <= 0.0 || lastBlockSize <= 0)
    {
        lastSampleRate = processor.getSampleRate();
        lastBlockSize = processor.getBlockSize();
    }

    {
        // Holding the callback lock keeps a render callback that takes it from running while the
        // resources are released. The inner scope frees the lock before the controls are built.
        const juce::ScopedLock sl (processor.getCallbackLock());
        processor.suspendProcessing (true);
        processor.releaseResources();
    }

    // A direction with no buses still gets a section if one could be added. Either pointer can
    // therefore stay null, and code using them has to check.
    if (processor.getBusCount (true) > 0 || processor.canAddBus (true))
        addAndMakeVisible ((inputSection = std::make_unique<InputOutputConfig> (*this, true)).get());
    if (processor.getBusCount (false) > 0 || processor.canAddBus (false))
        addAndMakeVisible ((outputSection = std::make_unique<InputOutputConfig> (*this, false)).get());

    // Must follow the creation of the sections, because it triggers resized, which places them.
    // With both, 360 less 20 of margin and 14 of title leaves 326, enough for two sections of 160.
    setSize (400, inputSection != nullptr && outputSection != nullptr ? 360 : 200);
}

IOConfigurationWindow::~IOConfigurationWindow()
{
    // Always leave the processor running again, on the graph's settings when there is a graph.
    if (document != nullptr)
    {
        // The graph's settings may have changed while the window was open, so valid current ones
        // replace those remembered.
        auto& graph = document->getGraph();
        if (graph.getSampleRate() > 0.0 && graph.getBlockSize() > 0)
        {
            lastSampleRate = graph.getSampleRate();
            lastBlockSize = graph.getBlockSize();
        }

        // The order matters: the graph is stopped and released first, since releasing it also
        // releases its nodes, then the processor is prepared, then the graph. Without a valid rate
        // and block size the preparation is skipped, but both suspensions are still lifted.
        const juce::ScopedLock sl (graph.getCallbackLock());
        graph.suspendProcessing (true);
        graph.releaseResources();
        if (lastSampleRate > 0.0 && lastBlockSize > 0)
            processor.prepareToPlay (lastSampleRate, lastBlockSize);
        processor.suspendProcessing (false);
        if (lastSampleRate > 0.0 && lastBlockSize > 0)
            graph.prepareToPlay (lastSampleRate, lastBlockSize);
        graph.suspendProcessing (false);
    }
    else
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        if (lastSampleRate > 0.0 && lastBlockSize > 0)
            processor.prepareToPlay (lastSampleRate, lastBlockSize);
        processor.suspendProcessing (false);
    }

    // The sections refer back to this window, so they are destroyed while its members still exist.
    inputSection.reset();
    outputSection.reset();
}

void IOConfigurationWindow::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void IOConfigurationWindow::resized()
{
    auto r = getLocalBounds().reduced (10);
    title.setBounds (r.removeFromTop (juce::jmin (14, r.getHeight())));
    r.reduce (10, 0);

    if (inputSection != nullptr)
        inputSection->setBounds (r.removeFromTop (juce::jmin (160, r.getHeight())));
    if (outputSection != nullptr)
        outputSection->setBounds (r.removeFromTop (juce::jmin (160, r.getHeight())));
}

void IOConfigurationWindow::refreshGraph()
{
    if (document == nullptr)
        return;

    auto& graph = document->getGraph();
    // The node is found by the processor's address. Its connections go because they name channels
    // that a bus change may have removed; the node itself stays.
    for (auto* node : graph.getNodes())
    {
        if (node->getProcessor() == &processor)
        {
            graph.disconnectNode (node->nodeID);
            break;
        }
    }

    // The document's views (the editor panel) follow its change broadcasts.
    document->sendSynchronousChangeMessage();
}

//==============================================================================
IOConfigurationWindow::InputOutputConfig::InputOutputConfig (IOConfigurationWindow& o, bool input)
    : ioLabel ("ioLabel", input ? "Input Configuration" : "Output Configuration"),
      nameLabel ("nameLabel", "Bus Name:"), layoutLabel ("layoutLabel", "Channel Layout:"),
      isInput (input), owner (o)
{
    makeBold (ioLabel);
    makeBold (nameLabel);
    makeBold (layoutLabel);
    enabledToggle.setClickingTogglesState (true);
    layoutBox.addListener (this);
    enabledToggle.addListener (this);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &layoutLabel, &layoutBox, &enabledToggle, &ioLabel,
                                                                        &nameLabel, &busNameLabel, &busBoxes })
        addAndMakeVisible (c);

    // The columns must exist before a bus button can be marked as current, so the row is built
    // first.
    refreshBusButtons();
    refreshBusLayout();
}

IOConfigurationWindow::InputOutputConfig* IOConfigurationWindow::InputOutputConfig::other() const
{
    // Null when that direction has no section, and also while the input section is being
    // constructed, as the output one is made after it.
    return isInput ? owner.outputSection.get() : owner.inputSection.get();
}

void IOConfigurationWindow::InputOutputConfig::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void IOConfigurationWindow::InputOutputConfig::resized()
{
    // At the usual height of 160, the margins leave 140 and the rows take 14 + 16 + 60 + 24 + 24 =
    // 138. The 60 holds one 40-pixel button row and leaves 20 for the scroll bar.
    auto r = getLocalBounds().reduced (10);
    ioLabel.setBounds (r.removeFromTop (juce::jmin (14, r.getHeight())));
    r.reduce (10, 0);
    r.removeFromTop (juce::jmin (16, r.getHeight()));
    busBoxes.setBounds (r.removeFromTop (juce::jmin (60, r.getHeight())));

    auto nameRow = r.removeFromTop (juce::jmin (24, r.getHeight()));
    nameLabel.setBounds (nameRow.removeFromLeft (100));
    enabledToggle.setBounds (nameRow.removeFromRight (80));
    busNameLabel.setBounds (nameRow);

    auto layoutRow = r.removeFromTop (juce::jmin (24, r.getHeight()));
    layoutLabel.setBounds (layoutRow.removeFromLeft (100));
    layoutBox.setBounds (layoutRow);
}

void IOConfigurationWindow::InputOutputConfig::refreshBusButtons()
{
    auto& p = owner.processor;
    auto& header = busBoxes.getHeader();
    header.removeAllColumns();

    // Bus index i gets column id i + 1. Ids 128 and 129 belong to "+" and "-", so bus ids have to
    // stay below 128.
    for (int i = 0; i < p.getBusCount (isInput); ++i)
        header.addColumn ({}, i + 1, 40, 30, -1, juce::TableHeaderComponent::defaultFlags);
    header.addColumn ("+", NumberedBoxes::plusColumn, 20, 30, -1, juce::TableHeaderComponent::defaultFlags);
    header.addColumn ("-", NumberedBoxes::minusColumn, 20, 30, -1, juce::TableHeaderComponent::defaultFlags);
    busBoxes.updateContent();

    // The flag serves buttons made later, while the direct call updates one that already exists.
    if (const auto canAdd = p.canAddBus (isInput); canAdd != busBoxes.plusEnabled)
    {
        busBoxes.plusEnabled = canAdd;
        if (auto* plus = busBoxes.buttonAt (NumberedBoxes::plusColumn))
            plus->setEnabled (canAdd);
    }
    if (const auto canRemove = p.canRemoveBus (isInput); canRemove != busBoxes.minusEnabled)
    {
        busBoxes.minusEnabled = canRemove;
        if (auto* minus = busBoxes.buttonAt (NumberedBoxes::minusColumn))
            minus->setEnabled (canRemove);
    }

    if (auto* current = busBoxes.buttonAt (currentBus + 1))
        current->setToggleState (true, juce::dontSendNotification);
}

void IOConfigurationWindow::InputOutputConfig::refreshBusLayout()
{
    // Null when this direction has no bus at currentBus, for example when it has none yet; the
    // controls then keep what they show.
    auto* bus = owner.processor.getBus (isInput, currentBus);
    if (bus == nullptr)
        return;

    busNameLabel.setText (bus->getName(), juce::dontSendNotification);

    // Item ids are channel counts. The list is rebuilt only at the first count where it disagrees
    // with the bus: if ids 1 and 2 are listed and exactly those are supported, it is left alone.
    for (int count = 1; count < maxChannels; ++count)
    {
        const auto listed = layoutBox.indexOfItemId (count) >= 0;
        if (listed != bus->isNumberOfChannelsSupported (count))
        {
            layoutBox.clear (juce::sendNotificationAsync);
            for (int n = 1; n < maxChannels; ++n)
                if (bus->isNumberOfChannelsSupported (n))
                    layoutBox.addItem (bus->supportedLayoutWithChannels (n).getDescription(), n);
            break;
        }
    }

    // Uses the last enabled layout because a disabled bus has zero channels at present; one that
    // was stereo still shows id 2. The delayed notification reaches comboBoxChanged, which finds
    // the same count and stops.
    layoutBox.setSelectedId (bus->getLastEnabledLayout().size(), juce::sendNotificationAsync);
    enabledToggle.setEnabled (bus->isLayoutSupported (juce::AudioChannelSet::disabled()));
    enabledToggle.setToggleState (bus->isEnabled(), juce::dontSendNotification);
}

void IOConfigurationWindow::InputOutputConfig::refreshBoth (bool buttonsToo)
{
    // Both directions are re-read because a processor may tie the buses and layouts of one side to
    // those of the other.
    for (auto* section : { this, other() })
    {
        if (section == nullptr)
            continue;
        if (buttonsToo)
            section->refreshBusButtons();
        section->refreshBusLayout();
    }
}

void IOConfigurationWindow::InputOutputConfig::addBusClicked()
{
    auto& p = owner.processor;
    if (! p.canAddBus (isInput))
        return;

    if (p.addBus (isInput))
        refreshBoth (true);

    owner.refreshGraph();
}

void IOConfigurationWindow::InputOutputConfig::removeBusClicked()
{
    auto& p = owner.processor;
    // At least one bus is kept. The removal itself is the last operand, so it runs only once the
    // checks before it have passed.
    if (p.getBusCount (isInput) <= 1 || ! p.canRemoveBus (isInput) || ! p.removeBus (isInput))
        return;

    // The last bus is the one removed, so the index may now be past the end: with three buses and
    // index 2, two remain and it becomes 1.
    currentBus = juce::jmin (currentBus, p.getBusCount (isInput) - 1);
    refreshBoth (true);
    owner.refreshGraph();
}

void IOConfigurationWindow::InputOutputConfig::busChosen (int columnId)
{
    if (columnId == currentBus + 1)
        return;

    currentBus = columnId - 1;
    if (auto* button = busBoxes.buttonAt (columnId))
        button->setToggleState (true, juce::dontSendNotification);
    refreshBusLayout();
}

void IOConfigurationWindow::InputOutputConfig::comboBoxChanged (juce::ComboBox* box)
{
    auto* bus = owner.processor.getBus (isInput, currentBus);
    if (box != &layoutBox || bus == nullptr)
        return;

    const auto count = layoutBox.getSelectedId();
    // Equality with the bus's layout means the box was only synchronised by refreshBusLayout, not
    // changed by the user, so the node keeps its connections.
    if (count == bus->getLastEnabledLayout().size() || ! juce::isPositiveAndBelow (count, maxChannels))
        return;

    // On a disabled bus this records the layout for when it is next enabled, without switching it
    // on.
    if (bus->setCurrentLayoutWithoutEnabling (bus->supportedLayoutWithChannels (count)))
    {
        if (auto* o = other())
            o->refreshBusLayout();
        owner.refreshGraph();
    }
}

void IOConfigurationWindow::InputOutputConfig::buttonStateChanged (juce::Button* button)
{
    auto* bus = owner.processor.getBus (isInput, currentBus);
    if (button != &enabledToggle || ! enabledToggle.isEnabled() || bus == nullptr)
        return;

    const auto wanted = enabledToggle.getToggleState();
    // Hover and press events arrive here too; comparing with the bus lets only a real change
    // through.
    if (bus->isEnabled() == wanted)
        return;

    // Enabling brings back the last enabled layout; disabling applies the empty channel set.
    const auto done = wanted ? bus->enable() : bus->setCurrentLayout (juce::AudioChannelSet::disabled());
    if (done)
    {
        refreshBoth (false);
        owner.refreshGraph();
    }
    else
    {
        // The processor refused, so the toggle returns to the bus's actual state, silently so that
        // this handler is not entered again.
        enabledToggle.setToggleState (! wanted, juce::dontSendNotification);
    }
}

} // namespace Lumenstation::PluginHost
