/*
 * Builds the view around one plug-in graph and connects that graph to the audio and MIDI devices.
 * The constructor creates the content first and registers the device callbacks afterwards; the
 * destructor detaches the devices before it destroys what they feed. Two flags and lastOpenedPanel
 * record the state of the side panels, and both opening a panel and resizing the window check that
 * the panels still fit. A plug-in travels from the list to the graph as a drag text that carries
 * its row number, which the drop turns back into a description.
 */
#include "GraphDocumentComponent.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation::PluginHost
{

namespace
{
    // Written by the list model when a drag starts and cut off again by itemDropped, so both must
    // use the same text.
    const juce::String dragPrefix { "PLUGIN: " };

    juce::Path burgerIcon()
    {
        juce::Path p;
        for (int i = 0; i < 3; ++i)
            p.addRoundedRectangle (0.0f, (float) i * 8.0f, 24.0f, 4.0f, 2.0f);
        return p;
    }

    juce::Path pluginIcon()
    {
        juce::Path p;
        p.addRoundedRectangle (0.0f, 8.0f, 24.0f, 16.0f, 3.0f);
        p.addRectangle (5.0f, 0.0f, 4.0f, 8.0f);
        p.addRectangle (15.0f, 0.0f, 4.0f, 8.0f);
        return p;
    }

    void setUpShapeButton (juce::ShapeButton& button, const juce::Path& shape)
    {
        button.setShape (shape, true, true, false);
    }
}

GraphDocumentComponent::GraphDocumentComponent (juce::AudioPluginFormatManager& formats, juce::AudioDeviceManager& devices,
                                                juce::KnownPluginList& known, juce::PropertySet* userSettings)
    : document (std::make_unique<PluginGraph> (formats, userSettings, &known)),
      deviceManager (devices), pluginList (known),
      player (userSettings != nullptr && userSettings->getBoolValue ("doublePrecisionProcessing", false))
{
    // A panel can also be closed by its own dismiss button; these callbacks keep the flags right
    // in that case too.
    settingsPanel.onPanelShowHide = [this] (bool showing) { settingsShowing = showing; };
    pluginPanel.onPanelShowHide = [this] (bool showing) { pluginsShowing = showing; };

    setUpContent();
    deviceManager.addChangeListener (editorPanel.get());
    deviceManager.addAudioCallback (&midiFeed);
    // The empty identifier stands for every enabled MIDI input. The removal in detachFromDevices
    // must name the same identifier and callback.
    deviceManager.addMidiInputDeviceCallback ({}, &midiFeed);
    deviceManager.addChangeListener (this);
}

// The order matters: the devices let go first, while the editor panel still exists to be removed
// as a listener. The side panels then give up their content, the list box its model, and the
// editor panel goes before the document whose graph it shows.
GraphDocumentComponent::~GraphDocumentComponent()
{
    if (midiOutput != nullptr)
        midiOutput->stopBackgroundThread();

    deviceManager.removeChangeListener (this);
    detachFromDevices();
    keyboardState.removeListener (&midiFeed);

    settingsPanel.setContent (nullptr);
    pluginPanel.setContent (nullptr, false);
    pluginListBox.setModel (nullptr);
    listModel.reset();
    titleBar.reset();
    editorPanel.reset();
    document.reset();
}

bool GraphDocumentComponent::showsPanels() const
{
    return showsTitleBar || GraphEditorPanel::isTouchInput();
}

// Creates the child components from the graph outwards. Without panels it returns early, which
// leaves titleBar and listModel null; code that runs in both cases has to check for that.
void GraphDocumentComponent::setUpContent()
{
    followDefaultMidiOutput();

    editorPanel = std::make_unique<GraphEditorPanel> (*document);
    addAndMakeVisible (editorPanel.get());

    // The player gets a plain pointer to the graph, so detachFromDevices must clear it before the
    // document is destroyed.
    player.setProcessor (&document->getGraph());
    keyboardState.addListener (&midiFeed);

    keyboard = std::make_unique<finchwork::widgets::ShownKeyboard> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    addAndMakeVisible (keyboard.get());

    tooltipBar = std::make_unique<TooltipBar>();
    addAndMakeVisible (tooltipBar.get());

    editorPanel->syncWithGraph();

    if (! showsPanels())
        return;

    titleBar = std::make_unique<TitleBarComponent> (*this);
    addAndMakeVisible (titleBar.get());

    listModel = std::make_unique<PluginListBoxModel> (pluginListBox, pluginList);
    pluginListBox.setModel (listModel.get());
    pluginListBox.setRowHeight (40);
    // The list box is a member, so the panel must not delete it; the false says so. The settings
    // content below is passed without that flag and belongs to its panel.
    pluginPanel.setContent (&pluginListBox, false);

    settingsPanel.setContent (new juce::AudioDeviceSelectorComponent (deviceManager, 0, 2, 0, 2, true, true, true, false));

    addAndMakeVisible (pluginPanel);
    addAndMakeVisible (settingsPanel);
}

// The device callbacks are removed before the components go and the player lets go of the graph.
// The keyboard and the tooltip bar are null afterwards.
void GraphDocumentComponent::detachFromDevices()
{
    deviceManager.removeAudioCallback (&midiFeed);
    deviceManager.removeMidiInputDeviceCallback ({}, &midiFeed);
    if (editorPanel != nullptr)
        deviceManager.removeChangeListener (editorPanel.get());
    keyboard.reset();
    tooltipBar.reset();
    player.setProcessor (nullptr);
}

void GraphDocumentComponent::resized()
{
    // The strips are cut from the area in order of priority, each taking at most the height still
    // left: title bar, keyboard, then the tooltip bar above the keyboard. The editor gets the
    // rest, which can be nothing in a very low window.
    auto area = getLocalBounds();

    if (showsPanels() && titleBar != nullptr)
        titleBar->setBounds (area.removeFromTop (juce::jmin (titleBarHeight, area.getHeight())));
    if (keyboard != nullptr)
        keyboard->setBounds (area.removeFromBottom (juce::jmin (keyboardHeight, area.getHeight())));
    if (tooltipBar != nullptr)
        tooltipBar->setBounds (area.removeFromBottom (juce::jmin (tooltipBarHeight, area.getHeight())));
    editorPanel->setBounds (area);

    // A narrower window can leave too little room between two open panels.
    keepPanelsFitting();
}

void GraphDocumentComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    followDefaultMidiOutput();
}

void GraphDocumentComponent::followDefaultMidiOutput()
{
    // The device manager owns the output and may already have destroyed the previous one when its
    // change message arrives, so the old pointer is only compared, never used.
    auto* output = deviceManager.getDefaultMidiOutput();
    if (output == midiOutput)
        return;

    midiOutput = output;
    if (midiOutput != nullptr)
        midiOutput->startBackgroundThread();
    player.setMidiOutput (midiOutput);
}

void GraphDocumentComponent::addPluginAtPoint (const juce::PluginDescription& description, juce::Point<int> position)
{
    editorPanel->addPluginAtPoint (description, position);
}

//==============================================================================
void GraphDocumentComponent::openSidePanel (bool isSettings)
{
    auto& panel = isSettings ? settingsPanel : pluginPanel;
    slide (panel, true);
    // At this point lastOpenedPanel still names the panel opened earlier, so that one closes if
    // both do not fit. Recording the new panel before this call would close the one just asked
    // for.
    keepPanelsFitting();
    lastOpenedPanel = &panel;
}

void GraphDocumentComponent::keepPanelsFitting()
{
    // In a window of 800 with panels of 300 and 250, 250 stay free; a minimumFreeWidth above that
    // closes a panel. A single open panel is left alone however narrow the window is.
    if (isShowing (settingsPanel) && isShowing (pluginPanel)
        && getWidth() - pluginPanel.getWidth() - settingsPanel.getWidth() < minimumFreeWidth)
        closeLastOpenedPanel();
}

void GraphDocumentComponent::closeLastOpenedPanel()
{
    if (lastOpenedPanel != nullptr)
        slide (*lastOpenedPanel, false);

    // After the close the panel still showing, if there is one, becomes the next candidate.
    lastOpenedPanel = isShowing (settingsPanel) ? &settingsPanel
                    : isShowing (pluginPanel)   ? &pluginPanel
                                                : nullptr;
}

bool GraphDocumentComponent::isShowing (const juce::SidePanel& panel) const
{
    // Reads the flags, not the component, because they hold the state a slide is heading for, even
    // while it is still moving.
    return &panel == &settingsPanel ? settingsShowing : pluginsShowing;
}

void GraphDocumentComponent::slide (juce::SidePanel& panel, bool show)
{
    (&panel == &settingsPanel ? settingsShowing : pluginsShowing) = show;

    // The flag is already set here, so callers that check the fit right afterwards see the new
    // state.
    if (canAddWindowsToDesktop())
    {
        panel.showOrHide (show);
        return;
    }

    // Without a display the framework cannot animate (its sliding proxy needs a screen): put
    // the panel straight where the slide would end.
    const auto width = &panel == &settingsPanel ? settingsPanelWidth : pluginPanelWidth;
    // A left panel sits at 0. A right panel 300 wide in a window of 1000 starts at 700.
    panel.setBounds (panel.isPanelOnLeft() ? 0 : getWidth() - width, 0, width, getHeight());
    panel.setVisible (show);
}

//==============================================================================
bool GraphDocumentComponent::isInterestedInDragSource (const SourceDetails& details)
{
    // An empty description, as the list model gives for a press outside the selected row, fails
    // the second test.
    return dynamic_cast<juce::ListBox*> (details.sourceComponent.get()) != nullptr
        && details.description.toString().startsWith ("PLUGIN");
}

void GraphDocumentComponent::itemDropped (const SourceDetails& details)
{
    // Letting go over the plug-in panel itself counts as a cancelled drag.
    if (pluginPanel.getBounds().contains (details.localPosition))
        return;

    // "PLUGIN: 3" leaves "3" and so index 3.
    const auto index = details.description.toString().fromFirstOccurrenceOf (dragPrefix, false, false).getIntValue();
    juce::PluginDescription description;
    // The list may have changed since the drag began, so the index is checked against its present
    // size. The local copy keeps the referenced entry alive until it has been copied.
    if (auto chosen = pluginList.getTypes(); juce::isPositiveAndBelow (index, chosen.size()))
        description = chosen.getReference (index);

    // The panel lies below the title bar: the node lands where it was dropped.
    addPluginAtPoint (description, editorPanel->getLocalPoint (this, details.localPosition));
}

//==============================================================================
GraphDocumentComponent::TitleBarComponent::TitleBarComponent (GraphDocumentComponent& o)
    : burgerButton ("burgerButton", juce::Colours::lightgrey, juce::Colours::lightgrey, juce::Colours::white),
      pluginButton ("pluginButton", juce::Colours::lightgrey, juce::Colours::lightgrey, juce::Colours::white),
      owner (o)
{
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);
    setUpShapeButton (burgerButton, burgerIcon());
    setUpShapeButton (pluginButton, pluginIcon());
    addAndMakeVisible (burgerButton);
    addAndMakeVisible (pluginButton);
    burgerButton.addListener (this);
    pluginButton.addListener (this);
    // An opaque component promises to cover its whole area, so paint has to fill all of it.
    setOpaque (true);
}

void GraphDocumentComponent::TitleBarComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId).darker (0.4f));
}

void GraphDocumentComponent::TitleBarComponent::resized()
{
    auto area = getLocalBounds();
    burgerButton.setBounds (area.removeFromLeft (40).withSizeKeepingCentre (20, 20));
    pluginButton.setBounds (area.removeFromRight (40).withSizeKeepingCentre (20, 20));
    titleLabel.setFont (juce::Font ((float) getHeight() * 0.5f, juce::Font::plain));
    titleLabel.setBounds (area);
}

void GraphDocumentComponent::TitleBarComponent::buttonClicked (juce::Button* button)
{
    // Only two buttons register this listener, so whatever is not the burger button opens the
    // plug-in panel.
    owner.openSidePanel (button == &burgerButton);
}

//==============================================================================
void GraphDocumentComponent::TooltipBar::paint (juce::Graphics& g)
{
    g.setFont (juce::Font ((float) getHeight() * 0.7f, juce::Font::bold));
    g.setColour (juce::Colours::black);
    g.drawFittedText (tip, 10, 0, getWidth() - 12, getHeight(), juce::Justification::centredLeft, 1);
}

// Both hooks are needed: whether a component shows depends on its own visibility and on that of
// its parents.
void GraphDocumentComponent::TooltipBar::parentHierarchyChanged() { finchwork::widgets::runTimerOnlyWhileShowing (*this, *this, 100); }
void GraphDocumentComponent::TooltipBar::visibilityChanged()      { finchwork::widgets::runTimerOnlyWhileShowing (*this, *this, 100); }

void GraphDocumentComponent::TooltipBar::timerCallback()
{
    // Starts empty, so the text disappears when the mouse is over nothing with a tooltip, when a
    // button is held down, or when a modal component blocks the one underneath.
    juce::String newTip;
    auto source = juce::Desktop::getInstance().getMainMouseSource();

    if (auto* under = source.getComponentUnderMouse())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (under))
            if (! under->isMouseButtonDown() && ! under->isCurrentlyBlockedByAnotherModalComponent())
                newTip = client->getTooltip();

    // The timer polls continuously; repainting only on a change keeps that cheap.
    if (newTip != tip)
    {
        tip = newTip;
        repaint();
    }
}

//==============================================================================
GraphDocumentComponent::PluginListBoxModel::PluginListBoxModel (juce::ListBox& list, juce::KnownPluginList& known)
    : owner (list), types (known)
{
    types.addChangeListener (this);
    // The true also delivers the mouse events of the list's child components; presses land on the
    // rows, not on the list box itself.
    owner.addMouseListener (this, true);
}

GraphDocumentComponent::PluginListBoxModel::~PluginListBoxModel()
{
    types.removeChangeListener (this);
    owner.removeMouseListener (this);
}

int GraphDocumentComponent::PluginListBoxModel::getNumRows()
{
    return types.getNumTypes();
}

void GraphDocumentComponent::PluginListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                                                   bool selected)
{
    g.fillAll (selected ? juce::Colour (0xff42a2c8) : juce::Colour (0xff263238));
    g.setColour (selected ? juce::Colours::black : juce::Colours::white);

    const auto all = types.getTypes();
    // A repaint can come after the list has shrunk but before the change message has updated the
    // rows, so the row may no longer exist.
    if (row < all.size())
        g.drawFittedText (all[row].name, { 0, 0, width, height - 2 }, juce::Justification::centred, 1);

    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.drawRect (0, height - 1, width, 1);
}

juce::var GraphDocumentComponent::PluginListBoxModel::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    // An empty description keeps the list box from starting a drag at all.
    if (! pressedOnSelectedRow || selectedRows.isEmpty())
        return {};
    return dragPrefix + juce::String (selectedRows[0]);
}

void GraphDocumentComponent::PluginListBoxModel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Makes the list box ask for the number of rows again.
    owner.updateContent();
}

void GraphDocumentComponent::PluginListBoxModel::mouseDown (const juce::MouseEvent& e)
{
    const auto selected = owner.getSelectedRow (0);
    // The event may come from a row, so its position is converted to the list box's coordinates,
    // the ones getRowPosition answers in here. In an unscrolled list with rows 40 high and row 2
    // selected, a press at y 100 lies on it (80 to 119) and one at y 130 does not.
    pressedOnSelectedRow = selected >= 0
                        && owner.getRowPosition (selected, true).contains (e.getEventRelativeTo (&owner).position.toInt());
}

} // namespace Lumenstation::PluginHost
