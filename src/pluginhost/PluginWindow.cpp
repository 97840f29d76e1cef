/*
 * Opens windows on the nodes of a plug-in graph and decides how each is filled, placed and closed.
 * The constructor picks the content by kind, takes the position from the node's properties and
 * marks the kind as open there; moving and closing write back to the same keys. The debug content
 * passes lines from parameter callbacks to the message thread through a locked queue and an async
 * update. Two functions at the end settle whether a plug-in's windows are made unaware of display
 * scaling.
 */
#include "PluginWindow.h"
#include "IOConfigurationWindow.h"
#include "PluginGraph.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation::PluginHost
{

// The enum value is the index into the graph's name list, so the list must keep the enum's order:
// 3 gives "IO". The names are part of the property keys, so a changed name loses the saved
// positions and open flags.
juce::String PluginWindow::kindName (Kind k)
{
    const auto index = (int) k;
    return juce::isPositiveAndBelow (index, PluginGraph::windowKindNames().size()) ? PluginGraph::windowKindNames()[index]
                                                                                    : juce::String();
}

// The base class is initialised before the members, so it can still read n before n is moved into
// node; the body must use node.
PluginWindow::PluginWindow (juce::AudioProcessorGraph::Node::Ptr n, Kind k, juce::OwnedArray<PluginWindow>& list,
                            PluginGraph* document)
    : juce::DocumentWindow (n->getProcessor()->getName(),
                            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      node (std::move (n)), kind (k), owningList (list)
{
    setSize (400, 300);

    if (auto content = createEditorForKind (*node->getProcessor(), kind, document))
        setContentOwned (content.release(), true);

    auto& properties = node->properties;
    auto& random = juce::Random::getSystemRandom();
    // Both coordinates are read before the window moves, since setTopLeftPosition leads to
    // moved(), which overwrites both keys. Without saved values each falls between 0 and 499.
    const auto y = properties.getWithDefault (lastYKey (kind), random.nextInt (500));
    const auto x = properties.getWithDefault (lastXKey (kind), random.nextInt (500));
    setTopLeftPosition ((int) x, (int) y);

    properties.set (openKey (kind), true);
    openWindow (*this, WindowPlace::asGiven);
}

PluginWindow::~PluginWindow()
{
    // The processor keeps a pointer to its active editor: tell it before the editor goes.
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent()))
        node->getProcessor()->editorBeingDeleted (editor);
    // Deleted here, while node still holds the processor; left to the base class, the content
    // would go after node had released its reference.
    clearContentComponent();
}

std::unique_ptr<juce::AudioProcessorEditor> PluginWindow::createEditorForKind (juce::AudioProcessor& processor, Kind k,
                                                                               PluginGraph* document)
{
    switch (k)
    {
        case Kind::normal:
            // createEditorIfNeeded returns the active editor when there is one, so only one owner
            // at a time may hold it. A null result, as from ReverbPlugin, falls through to the
            // generic editor.
            if (auto* editor = processor.createEditorIfNeeded())
                return std::unique_ptr<juce::AudioProcessorEditor> (editor);
            return std::make_unique<juce::GenericAudioProcessorEditor> (processor);
        case Kind::generic:  return std::make_unique<juce::GenericAudioProcessorEditor> (processor);
        case Kind::programs: return std::make_unique<ProgramAudioProcessorEditor> (processor);
        case Kind::debug:    return std::make_unique<PluginDebugWindow> (processor);
        case Kind::io:       return std::make_unique<IOConfigurationWindow> (processor, document);
    }
    return nullptr;
}

void PluginWindow::moved()
{
    node->properties.set (lastXKey (kind), getX());
    node->properties.set (lastYKey (kind), getY());
}

void PluginWindow::closeButtonPressed()
{
    node->properties.set (openKey (kind), false);
    // This deletes the window, so the flag is written first and nothing may touch a member
    // afterwards.
    owningList.removeObject (this);
}

//==============================================================================
PluginWindow::ProgramAudioProcessorEditor::ProgramAudioProcessorEditor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
{
    setOpaque (true);
    addAndMakeVisible (panel);

    juce::Array<juce::PropertyComponent*> rows;
    int totalHeight = 0;

    for (int i = 0; i < processor.getNumPrograms(); ++i)
    {
        auto name = processor.getProgramName (i).trim();
        if (name.isEmpty())
            name = "Unnamed";

        auto* row = new PropertyComp (name, processor);
        rows.add (row);
        totalHeight += row->getPreferredHeight();
    }

    panel.addProperties (rows);
    // Three programs give 75 pixels, none gives the minimum of 25, and twenty would need 500 but
    // stop at 400, where the panel scrolls.
    setSize (400, juce::jlimit (25, 400, totalHeight));
}

PluginWindow::ProgramAudioProcessorEditor::PropertyComp::PropertyComp (const juce::String& name, juce::AudioProcessor& p)
    : juce::PropertyComponent (name, 25), owner (p)
{
    owner.addListener (this);
}

PluginWindow::ProgramAudioProcessorEditor::PropertyComp::~PropertyComp()
{
    owner.removeListener (this);
}

//==============================================================================
PluginDebugWindow::PluginDebugWindow (juce::AudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    addAndMakeVisible (list);
    setSize (500, 200);

    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);

    logLines.add ("Parameter debug log started");
}

PluginDebugWindow::~PluginDebugWindow()
{
    // Listeners go first, so that no parameter callback can trigger another update after the
    // cancel.
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
    cancelPendingUpdate();
}

void PluginDebugWindow::parameterValueChanged (int index, float value)
{
    if (auto* parameter = processor.getParameters()[index])
        addLogLine ("parameter change", *parameter,
                    parameter->getCurrentValueAsText().quoted() + " (" + juce::String (value, 4) + ")");
}

void PluginDebugWindow::parameterGestureChanged (int index, bool starting)
{
    if (auto* parameter = processor.getParameters()[index])
        addLogLine ("gesture", *parameter, starting ? "start" : "end");
}

void PluginDebugWindow::addLogLine (const juce::String& kind, const juce::AudioProcessorParameter& parameter,
                                    const juce::String& detail)
{
    const auto line = kind + " " + parameter.getName (30).quoted() + " ["
                    + juce::String (parameter.getParameterIndex()) + "]: " + detail;

    {
        // Never wait here: the message thread may be taking the pending lines.
        const juce::ScopedTryLock tryLock (pendingLock);
        if (tryLock.isLocked())
            pendingLines.add (line);
        else
            ++droppedLines;
    }

    // Also needed for a dropped line, whose count is reported by the same update.
    triggerAsyncUpdate();
}

void PluginDebugWindow::handleAsyncUpdate()
{
    // Trimming precedes the append, so 401 lines shrink to 300 and the list may pass 400 again
    // until the next update.
    if (logLines.size() > trimAbove)
        logLines.removeRange (0, logLines.size() - keepAfterTrim);

    {
        const juce::ScopedLock sl (pendingLock);
        logLines.addArray (pendingLines);
        pendingLines.clear();
    }

    // exchange reads and zeroes in one step, so a line dropped meanwhile is kept for the next
    // report.
    if (const auto dropped = droppedLines.exchange (0); dropped > 0)
        logLines.add (juce::String (dropped) + " lines dropped");

    list.updateContent();
    list.scrollToEnsureRowIsOnscreen (logLines.size() - 1);
}

void PluginDebugWindow::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, logLines.size()))
        return;

    g.setColour (getLookAndFeel().findColour (juce::TextEditor::textColourId));
    g.drawText (logLines[row], 0, 0, width, height, juce::Justification::centredLeft, true);
}

//==============================================================================
bool needsDpiUnawareWindow (const juce::PluginDescription& description, const juce::PropertySet* settings)
{
    if (! description.pluginFormatName.containsIgnoreCase ("VST") || settings == nullptr)
        return false;

    // The plug-in's own choice wins: 0 turns scaling awareness off and 1 leaves it on. Other
    // values defer to the general setting, which counts as false when absent.
    switch (autoScaleChoiceFor (*settings, description.fileOrIdentifier))
    {
        case 0:  return true;
        case 1:  return false;
        default: return settings->getBoolValue ("autoScalePluginWindows", false);
    }
}

std::unique_ptr<juce::ScopedDPIAwarenessDisabler> makeDpiDisablerFor (const juce::PluginDescription& description,
                                                                      const juce::PropertySet* settings)
{
    if (needsDpiUnawareWindow (description, settings))
        return std::make_unique<juce::ScopedDPIAwarenessDisabler>();
    return nullptr;
}

} // namespace Lumenstation::PluginHost
