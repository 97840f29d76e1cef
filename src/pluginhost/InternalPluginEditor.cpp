/*
 * Frames the wrapped editor so that resizing either component resizes the other, and unhooks the
 * inner one before deleting it.
 */
#include "InternalPluginEditor.h"

namespace Lumenstation::PluginHost
{

InternalPluginEditor::InternalPluginEditor (juce::AudioProcessor& wrapper, juce::AudioProcessorEditor* wrappedEditor)
    : juce::AudioProcessorEditor (wrapper), content (wrappedEditor)
{
    jassert (content != nullptr);
    addAndMakeVisible (*content);
    setResizable (content->isResizable(), false);   // the inner editor keeps its own corner
    setConstrainer (content->getConstrainer());
    setSize (content->getWidth(), content->getHeight());
    content->addComponentListener (this);
}

InternalPluginEditor::~InternalPluginEditor()
{
    content->removeComponentListener (this);
    setConstrainer (nullptr);
    // The inner processor must forget its editor before reset() deletes it.
    content->getAudioProcessor()->editorBeingDeleted (content.get());
    content.reset();
}

void InternalPluginEditor::resized()
{
    content->setBounds (getLocalBounds());
}

void InternalPluginEditor::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // setSize with an unchanged size calls no resized(), which ends the loop between the two.
    if (wasResized)
        setSize (content->getWidth(), content->getHeight());
}

} // namespace Lumenstation::PluginHost
