#pragma once

#include "ColourPicker.h"
#include "DeviceControl.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/TimedOperations.h"

#include <array>

namespace Lumenstation
{
namespace Brisel
{

/** The panels of the colour operations. Each sets its controls from its operation once, when it
    is built, and writes every control change straight into the operation; a replaced operation
    gets a new panel. */

/** A colour picker that gives every lit signal its colour. */
class PaintEditor : public DeviceEditor
{
public:
    explicit PaintEditor (Paint* operation);

    int preferredWidth() const override { return 220; }
    int preferredHeight() const override { return 210; }
    void resized() override;

    Paint* const paint;
    ColorPickerHSV picker;
};

/** One labelled slider per double parameter of an operation, in rows of equal height. */
template <size_t NumRows>
class SliderRowsEditor : public DeviceEditor
{
public:
    struct Row
    {
        const char* label;
        double* parameter;
        double minimum, maximum, interval;
    };

    SliderRowsEditor (Device* operation, const std::array<Row, NumRows>& rows, int labelWidth);

    void resized() override;

    std::array<juce::Label, NumRows> labels;
    std::array<juce::Slider, NumRows> sliders;

private:
    const int labelColumnWidth;
};

/** Hue shift and the saturation and value ranges of a Tone. */
class ToneEditor : public SliderRowsEditor<5>
{
public:
    explicit ToneEditor (Tone* operation);

    int preferredWidth() const override { return 220; }
    int preferredHeight() const override { return 120; }

    Tone* const tone;
};

/** Target colour and tolerances of a Color Filter. */
class ColorFilterEditor : public SliderRowsEditor<6>
{
public:
    explicit ColorFilterEditor (ColorFilter* operation);

    int preferredWidth() const override { return 230; }
    int preferredHeight() const override { return 144; }

    ColorFilter* const filter;
};

/** A gradient bar with draggable stop markers above the play mode, duration, gate and a colour
    picker for the selected stop. The bar reads the fade's lists at every paint and mouse event.

    Stops are the entries that have both a colour and a position: when a file gives lists of
    different lengths, the extra entries of the longer one are kept but neither shown nor edited,
    so no index ever runs past either list. */
class FadeEditor : public DeviceEditor
{
public:
    explicit FadeEditor (Fade* operation);

    int preferredWidth() const override { return 240; }
    int preferredHeight() const override { return 336; }

    /** Selects a stop (limited to the stops there are) and shows its colour on the picker. */
    void selectStop (int index);
    /** The first stop whose marker lies within 7 px of x; -1 below the bar or when none does. */
    int stopIndexAt (juce::Point<int> p) const;
    /** Inserts a stop at a position (limited to 0.001..0.999) in the gradient's colour there. */
    void addStopAt (double position);
    /** Removes an inner stop and selects the one before it; the end stops stay. */
    void removeStop (int index);

    /** The number of stops: entries with both a colour and a position. */
    int stopCount() const noexcept;
    /** The gradient's colour at a position, from neighbouring stops by straight blending. */
    Color colourAt (double position) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    Fade* const fade;
    juce::ComboBox playModeBox;
    juce::Slider durationSlider, gateSlider;
    ColorPickerHSV picker;
    int selectedStop = 0;
    int dragStop = -1;
    juce::Rectangle<int> markerRow, barArea, positionArea, durationRow, gateRow;

private:
    bool isInnerStop (int index) const noexcept { return index > 0 && index < stopCount() - 1; }
};

} // namespace Brisel
} // namespace Lumenstation
