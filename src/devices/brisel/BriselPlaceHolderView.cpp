#include "BriselPlaceHolderView.h"

namespace Lumenstation
{

BriselPlaceHolderView::BriselPlaceHolderView()
{
    title.setFont (juce::Font (16.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType (juce::Justification::centredLeft);
    luminanceLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFCCCCCC));
    luminanceLabel.setJustificationType (juce::Justification::centredLeft);

    luminance.minimum = 0;
    luminance.maximum = 100;
    luminance.step = 1;
    luminance.setValue (50, false);
    lastReported = luminance.getValue();
    // The spinner also reports a commit that leaves the value as it was: Return, or the field
    // losing the keyboard focus that a click on an arrow gave it. Only a changed value goes on.
    luminance.onValueChanged = [this] (int value)
    {
        if (value == lastReported)
            return;
        lastReported = value;
        if (onLuminanceChanged)
            onLuminanceChanged (value);
    };

    hint.setColour (juce::Label::textColourId, juce::Colour (0x80FFFFFF));
    hint.setFont (juce::Font (14.0f));
    hint.setJustificationType (juce::Justification::centred);
    hint.setMinimumHorizontalScale (0.0f);

    addAndMakeVisible (title);
    addAndMakeVisible (luminanceLabel);
    addAndMakeVisible (luminance);
    addChildComponent (hint);
}

void BriselPlaceHolderView::resized()
{
    auto area = getLocalBounds().reduced (10, 0);
    title.setBounds (area.removeFromTop (25));
    luminanceLabel.setBounds (area.removeFromTop (25));
    luminance.setBounds (area.removeFromTop (25));
    hint.setBounds (area.removeFromTop (40));
}

} // namespace Lumenstation
