#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
namespace Fennick
{
/** The looks the sequencer's controls share. */
namespace SequencerStyle
{
/** A caption right-aligned in grey, attached to the left of its control. */
inline void attachLabel (juce::Label& label, juce::Component& control)
{
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff9a9898));
    label.attachToComponent (&control, true);
}

/** Amber value text with its highlight. */
inline void valueColours (juce::Slider& slider)
{
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffb608));
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffffb608).withAlpha (0.4f));
}

/** A slider with - and + buttons and an editable value box on its left. */
inline void stepSlider (juce::Slider& slider, int boxHeight)
{
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 45, boxHeight);
    valueColours (slider);
}
/** The grey step-number heading "1".."16" over column i of a grid. */
inline void columnLabel (juce::Label& label, int i)
{
    label.setText (juce::String (i + 1), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (11.0f));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff9a9898));
}
} // namespace SequencerStyle
} // namespace Fennick
} // namespace Lumenstation
