#pragma once

#include "devices/brisel/lightfx/engine/ShapeOperations.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Lumenstation
{
namespace Brisel
{

/** "(ax, ay)" for an absolute offset, else "(x, y)". */
juce::String offsetCoordinates (const CopyOffset& offset);

/** A square field on which the user picks one offset with the mouse: a shift of -9..9 a side
    around the centre, or, for an absolute offset, one of 10 x 10 target cells. Without an offset
    it ignores the mouse and draws only its background. */
class OffsetGrid : public juce::Component
{
public:
    static constexpr int margin = 8;

    explicit OffsetGrid (CopyOffset* edited = nullptr) : offset (edited) {}

    /** Called after every change made with the mouse. */
    std::function<void()> onChange;
    /** Not owned; may be null. */
    CopyOffset* offset;

    /** The field inside the margin, in local coordinates. */
    juce::Rectangle<float> innerArea() const;
    /** Where the offset's marker is drawn: the shift's position, or the centre of the target cell. */
    juce::Point<float> markerPoint() const;
    /** Sets the offset from a position on the field (limited to it), repaints, calls onChange. */
    void setOffsetFromMouse (juce::Point<float> position);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
};

/** An offset grid with the offset's coordinates below it and a slider for the arc angle that
    leads to the offset (only active while the angle is in use). */
class OffsetGridAngle : public juce::Component
{
public:
    static constexpr int angleLimit = 150;

    OffsetGridAngle (CopyOffset* offset, int* angle, bool angleEnabled);

    void updateCoordLabel();
    void resized() override;

    OffsetGrid grid;
    CopyOffset* offset;
    juce::Label coordLabel, angleLabel;
    juce::Slider angleSlider;
    int* angle;
};

} // namespace Brisel
} // namespace Lumenstation
