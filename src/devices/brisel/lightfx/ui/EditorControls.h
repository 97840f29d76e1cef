#pragma once

#include "devices/brisel/lightfx/engine/Duration.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Lumenstation
{
namespace Brisel
{

/** The grey of the operation panels' labels. */
constexpr juce::uint32 editorLabelGrey = 0xFFBDBDBD;
/** Track colours of the panels' sliders. */
constexpr juce::uint32 divisionTrackColour = 0xFFFF7A1A;
constexpr juce::uint32 gateTrackColour = 0xFF1AA3FF;

/** A panel label: grey text of the given height, centred-left. */
void styleEditorLabel (juce::Label& label, const juce::String& text, float fontHeight = 11.0f);
/** A combo box of the panels: white text on dark grey. */
void styleEditorComboBox (juce::ComboBox& box);
/** A horizontal slider with an editable text box of the given size on the right. */
void styleEditorSlider (juce::Slider& slider, juce::uint32 trackColour, int textBoxWidth = 48, int textBoxHeight = 16);

/** The division name of a slider value (truncated, limited to 0..9). */
juce::String divisionText (double value);
/** The index of the division named by text (trimmed, any case); currentStep when it names none. */
int divisionFromText (const juce::String& text, int currentStep);
/** A gate value as a whole percentage: 0.5 -> "50%". */
juce::String gateText (double value);
/** The number before the first "%", divided by 100 and limited to 0.01..4; no number reads as 0. */
double percentFromText (const juce::String& text);

/** A division slider bound to a duration: 0..9 in whole steps, shown and read as division names,
    starting at the duration's step. A user change writes the step and makes the duration
    beat-synced; showing the slider alone leaves a free length as it is, so that opening an effect
    never changes its timing. onChange runs after each write. */
void setUpDivisionSlider (juce::Slider& slider, Duration& duration, std::function<void()> onChange = {});
/** A gate slider bound to a gate value: 0.01..4 in steps of 0.01, shown as a percentage. */
void setUpGateSlider (juce::Slider& slider, double& gate, std::function<void()> onChange = {});

/** Takes a row of min (rest, rowHeight) off the top of area: the label gets its left
    min (width, labelWidth) px and the control the rest; then a gap of min (rest, gap) px. */
void layoutLabelledControl (juce::Rectangle<int>& area, juce::Component& label, juce::Component& control,
                            int labelWidth, int gap, int rowHeight = 24);

} // namespace Brisel
} // namespace Lumenstation
