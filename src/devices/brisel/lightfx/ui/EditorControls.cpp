/*
 * Gives the editor panels a common look and ties sliders straight to engine values. Both binding
 * functions follow one order: style, range, text conversion, silent loading of the bound value,
 * then the change callback, so showing a panel writes nothing back. The callbacks keep references
 * to the slider and the bound value, which must therefore outlive them.
 */
#include "EditorControls.h"
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

void styleEditorLabel (juce::Label& label, const juce::String& text, float fontHeight)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colour (editorLabelGrey));
    label.setFont (juce::Font (fontHeight, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
}

void styleEditorComboBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF333333));
}

void styleEditorSlider (juce::Slider& slider, juce::uint32 trackColour, int textBoxWidth, int textBoxHeight)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, textBoxWidth, textBoxHeight);
    slider.setColour (juce::Slider::trackColourId, juce::Colour (trackColour));
}

juce::String divisionText (double value)
{
    // The cast drops the fraction before the limit applies: 3.9 names division 3 and 12.0 names
    // division 9.
    return Duration::divisionName (juce::jlimit (0, 9, (int) value));
}

int divisionFromText (const juce::String& text, int currentStep)
{
    auto wanted = text.trim();
    for (int i = 0; i <= 9; ++i)
        if (wanted.equalsIgnoreCase (Duration::divisionName (i)))
            return i;
    return currentStep;
}

juce::String gateText (double value)
{
    // Rounding matters because 0.29 * 100.0 lands just under 29, which a plain cast would show as
    // 28%.
    return juce::String ((int) std::round (value * 100.0)) + "%";
}

double percentFromText (const juce::String& text)
{
    // "75" and "75%" both give 0.75, "500%" is held at 4.0, and text without a number ends at
    // 0.01, so a gate typed here is never zero.
    return juce::jlimit (0.01, 4.0, text.upToFirstOccurrenceOf ("%", false, false).getDoubleValue() / 100.0);
}

void setUpDivisionSlider (juce::Slider& slider, Duration& duration, std::function<void()> onChange)
{
    styleEditorSlider (slider, divisionTrackColour);
    slider.setRange (0.0, 9.0, 1.0);
    slider.textFromValueFunction = [] (double v) { return divisionText (v); };
    // Unknown text falls back to the step the slider already has, so a typing error leaves it
    // where it was.
    slider.valueFromTextFunction = [&slider] (const juce::String& t) { return (double) divisionFromText (t, (int) slider.getValue()); };
    slider.setValue (juce::jlimit (0, 9, duration.step), juce::dontSendNotification);
    // setValue leaves the text box alone when the value does not change, as with step 0 on a
    // slider already at 0; this call makes the box show the division name anyway.
    slider.updateText();
    slider.onValueChange = [&slider, &duration, onChange]
    {
        duration.setStep ((int) slider.getValue());
        duration.mode = true;
        if (onChange)
            onChange();
    };
}

void setUpGateSlider (juce::Slider& slider, double& gate, std::function<void()> onChange)
{
    styleEditorSlider (slider, gateTrackColour);
    slider.setRange (0.01, 4.0, 0.01);
    slider.textFromValueFunction = [] (double v) { return gateText (v); };
    slider.valueFromTextFunction = [] (const juce::String& t) { return percentFromText (t); };
    // A gate outside the range is limited on the slider only; the bound value stays as it is until
    // the slider changes.
    slider.setValue (gate, juce::dontSendNotification);
    slider.updateText();
    slider.onValueChange = [&slider, &gate, onChange]
    {
        gate = slider.getValue();
        if (onChange)
            onChange();
    };
}

void layoutLabelledControl (juce::Rectangle<int>& area, juce::Component& label, juce::Component& control,
                            int labelWidth, int gap, int rowHeight)
{
    // With 30 px left, a 24 px row and a gap of 4, area keeps 2 px for the next call.
    auto row = area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));
    label.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), labelWidth)));
    control.setBounds (row);
    area.removeFromTop (juce::jmin (area.getHeight(), gap));
}

} // namespace Brisel
} // namespace Lumenstation
