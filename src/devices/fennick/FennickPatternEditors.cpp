#include "FennickPatternEditors.h"
#include "FennickSequencerStyle.h"

namespace Lumenstation
{

FennickPatternEditorBase::FennickPatternEditorBase (const juce::String& sliderName, const juce::String& placeholder)
    : lengthSlider (sliderName), placeholderText (placeholder)
{
    lengthSlider.setRange (1, 64, 1);
    lengthSlider.setValue (64, juce::dontSendNotification);
    Fennick::SequencerStyle::stepSlider (lengthSlider, 22);
    lengthSlider.addListener (this);
    toolbar.addAndMakeVisible (lengthSlider);
    toolbarControls.push_back (&lengthSlider);
    attachToolbarLabel (lengthLabel, lengthSlider);

    toolbarViewport.setViewedComponent (&toolbar, false);
    toolbarViewport.setScrollBarsShown (false, true);
    addAndMakeVisible (toolbarViewport);
}

void FennickPatternEditorBase::attachToolbarLabel (juce::Label& label, juce::Component& control)
{
    Fennick::SequencerStyle::attachLabel (label, control);
    toolbar.addAndMakeVisible (label);
}

void FennickPatternEditorBase::resized()
{
    auto area = getLocalBounds().reduced (8);
    toolbarViewport.setBounds (area.removeFromTop (40));

    const int rowHeight = juce::jmax (24, toolbarViewport.getHeight() - toolbarViewport.getScrollBarThickness());
    const int y = rowHeight > 24 ? (rowHeight - 24) / 2 : 0;
    for (size_t i = 0; i < toolbarControls.size(); ++i)
        toolbarControls[i]->setBounds (60 + 168 * (int) i, y, 96, 24);
    toolbar.setSize (juce::jmax (168 * (int) toolbarControls.size(), area.getWidth()), rowHeight);

    area.removeFromTop (8);
    contentArea = area;
    layoutContent();
}

void FennickPatternEditorBase::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff2a2828));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (juce::Colour (0xff3d3b3c));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);

    if (! hasContent() && ! contentArea.isEmpty())
    {
        g.setColour (juce::Colour (0xff222020));
        g.fillRect (contentArea);
        g.setColour (juce::Colour (0xff3d3b3c));
        g.drawRect (contentArea, 1);
        g.setColour (juce::Colour (0xff9a9898));
        g.drawText (placeholderText, contentArea, juce::Justification::centred);
    }
}

//==============================================================================
FennickTrackEditor::FennickTrackEditor() : FennickPatternEditorBase ("Length_Slider", "Sequencer Edit Area")
{
}

namespace
{
/** Binds an editor's length slider to a pattern's stored length (shown clamped to 1..64). */
template <typename Pattern>
void showLength (juce::Slider& slider, const Pattern* pattern)
{
    if (pattern != nullptr)
        slider.setValue (Fennick::usableSteps (pattern->length), juce::dontSendNotification);
}

template <typename Pattern>
void storeLength (const juce::Slider& slider, Pattern* pattern)
{
    if (pattern != nullptr)
        pattern->length = (Fennick::Byte) (int) slider.getValue();
}
} // namespace

void FennickTrackEditor::setPattern (Fennick::PatternData* p)
{
    pattern = p;
    showLength (lengthSlider, pattern);
    repaint();
}

void FennickTrackEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &lengthSlider)
        storeLength (lengthSlider, pattern);
}

FennickDrumEditor::FennickDrumEditor() : FennickPatternEditorBase ("DrumLength_Slider", "Drum Edit Area")
{
}

void FennickDrumEditor::setPattern (Fennick::DrumPatternData* p)
{
    pattern = p;
    showLength (lengthSlider, pattern);
    repaint();
}

void FennickDrumEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &lengthSlider)
        storeLength (lengthSlider, pattern);
}

} // namespace Lumenstation
