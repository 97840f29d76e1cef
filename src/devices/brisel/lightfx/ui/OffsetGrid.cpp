/*
 * Lets the user place a copy offset by mouse and set an angle beside it. A mouse position becomes
 * a fraction of the inner area, then a target cell or a shift written into the bound offset;
 * markerPoint() maps the stored numbers back for drawing. The abs flag picks the pair in use, and
 * the other pair is left untouched. Each mouse edit ends in onChange, through which the
 * surrounding panel refreshes its coordinate text. The offset and angle belong to the caller and
 * must outlive the controls.
 */
#include "OffsetGrid.h"
#include "EditorButtons.h"
#include "EditorControls.h"

#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 gridFace = 0xFF222222;
    constexpr juce::uint32 gridOutline = 0xFF444444;
    constexpr juce::uint32 axisColour = 0xFF3A3A3A;
    constexpr juce::uint32 zeroDotColour = 0xFF777777;

    constexpr int shiftRange = 9;   // a shift runs -9..9
    constexpr int targetCells = 10; // ten target cells a side
}

juce::String offsetCoordinates (const CopyOffset& o)
{
    return o.abs ? "(" + juce::String (o.ax) + ", " + juce::String (o.ay) + ")"
                 : "(" + juce::String (o.x) + ", " + juce::String (o.y) + ")";
}

juce::Rectangle<float> OffsetGrid::innerArea() const
{
    // The lower limit of 0 keeps the size from going negative when the component is smaller than
    // its two margins.
    const auto b = getLocalBounds();
    return { (float) (b.getX() + margin), (float) (b.getY() + margin),
             (float) std::max (b.getWidth() - 2 * margin, 0), (float) std::max (b.getHeight() - 2 * margin, 0) };
}

juce::Point<float> OffsetGrid::markerPoint() const
{
    const auto a = innerArea();
    if (offset == nullptr)
        return a.getCentre();
    // A target is a cell, so the half puts the marker in its middle: with 100 px of width, ax 3
    // lies at 35 px.
    if (offset->abs)
        return { a.getX() + ((float) offset->ax + 0.5f) / (float) targetCells * a.getWidth(),
                 a.getY() + ((float) offset->ay + 0.5f) / (float) targetCells * a.getHeight() };
    // A shift is a point on a scale of 18 steps that reaches both edges: with 180 px of width, -9
    // lies at 0, 0 at 90 and 3 at 120.
    return { a.getX() + (float) (offset->x + shiftRange) / (float) (2 * shiftRange) * a.getWidth(),
             a.getY() + (float) (offset->y + shiftRange) / (float) (2 * shiftRange) * a.getHeight() };
}

void OffsetGrid::setOffsetFromMouse (juce::Point<float> p)
{
    if (offset == nullptr)
        return;

    const auto a = innerArea();
    // The divisor is at least 1, so an empty area causes no division by zero. Limiting the
    // fraction lets a drag that leaves the grid go on along its edge.
    const float fx = juce::jlimit (0.0f, 1.0f, (p.x - a.getX()) / std::max (a.getWidth(), 1.0f));
    const float fy = juce::jlimit (0.0f, 1.0f, (p.y - a.getY()) / std::max (a.getHeight(), 1.0f));

    // Target cells truncate, since a whole tenth of the width belongs to one cell: 0.37 gives cell
    // 3, whose marker is then drawn at 0.35.
    if (offset->abs)
    {
        // The far edge belongs to the last cell.
        offset->ax = juce::jlimit (0, targetCells - 1, (int) (fx * (float) targetCells));
        offset->ay = juce::jlimit (0, targetCells - 1, (int) (fy * (float) targetCells));
    }
    else
    {
        // Shifts round to the nearest point instead: a fraction of 0.7 gives 12.6 - 9 = 3.6,
        // stored as 4. Truncating would pull positions towards 0 and make the zero shift cover
        // twice the width of its neighbours.
        offset->x = juce::jlimit (-shiftRange, shiftRange, (int) std::round (fx * (float) (2 * shiftRange) - (float) shiftRange));
        offset->y = juce::jlimit (-shiftRange, shiftRange, (int) std::round (fy * (float) (2 * shiftRange) - (float) shiftRange));
    }

    // The offset is written before onChange runs, so the callback sees the new numbers. It runs
    // for every press or drag event, even when the cell stays the same.
    repaint();
    if (onChange)
        onChange();
}

void OffsetGrid::mouseDown (const juce::MouseEvent& e) { setOffsetFromMouse (e.position); }
void OffsetGrid::mouseDrag (const juce::MouseEvent& e) { setOffsetFromMouse (e.position); }

void OffsetGrid::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (gridFace));
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (juce::Colour (gridOutline));
    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);

    if (offset == nullptr)
        return;

    const auto a = innerArea();
    // The axes and the zero dot mark the shift of (0, 0) in the centre; target cells have no such
    // origin.
    if (! offset->abs)
    {
        const auto zero = a.getCentre();
        g.setColour (juce::Colour (axisColour));
        g.drawLine (a.getX(), zero.y, a.getRight(), zero.y, 0.5f);
        g.drawLine (zero.x, a.getY(), zero.x, a.getBottom(), 0.5f);
        g.setColour (juce::Colour (zeroDotColour));
        g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (zero));
    }

    // Drawn last, the 10 px marker covers the 4 px zero dot when the shift is (0, 0). At the
    // outermost shifts it reaches 5 px beyond the inner area.
    const auto marker = juce::Rectangle<float> (10.0f, 10.0f).withCentre (markerPoint());
    g.setColour (juce::Colour (editorAccent));
    g.fillEllipse (marker);
    g.setColour (juce::Colours::black);
    g.drawEllipse (marker, 1.5f);
}

OffsetGridAngle::OffsetGridAngle (CopyOffset* o, int* a, bool angleEnabled)
    : grid (o), offset (o), angle (a)
{
    // This callback is what keeps the coordinate text in step with the grid; assigning another one
    // to grid.onChange replaces it.
    grid.onChange = [this] { updateCoordLabel(); };
    addAndMakeVisible (grid);

    coordLabel.setColour (juce::Label::textColourId, juce::Colour (editorAccent));
    coordLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    coordLabel.setJustificationType (juce::Justification::centred);
    // The first text has to be set here, because onChange runs only after a mouse edit.
    updateCoordLabel();
    addAndMakeVisible (coordLabel);

    styleEditorLabel (angleLabel, "Angle");
    angleLabel.setAlpha (angleEnabled ? 1.0f : 0.5f);
    addAndMakeVisible (angleLabel);

    styleEditorSlider (angleSlider, editorAccent, 40, 16);
    // The range must precede setValue, which limits to the range in force: under a slider's
    // default 0..10, an angle of 45 would be loaded as 10.
    angleSlider.setRange (-angleLimit, angleLimit, 1.0);
    angleSlider.setNumDecimalPlacesToDisplay (0);
    if (angle != nullptr)
        angleSlider.setValue (*angle, juce::dontSendNotification);
    angleSlider.setEnabled (angleEnabled);
    // Installed after the angle is loaded. Without a bound angle the slider still moves but writes
    // nothing.
    angleSlider.onValueChange = [this]
    {
        if (angle != nullptr)
            *angle = (int) angleSlider.getValue();
    };
    addAndMakeVisible (angleSlider);
}

void OffsetGridAngle::updateCoordLabel()
{
    if (offset != nullptr)
        coordLabel.setText (offsetCoordinates (*offset), juce::dontSendNotification);
}

void OffsetGridAngle::resized()
{
    auto area = getLocalBounds();

    // The angle row and the coordinate text are cut from the bottom first, and the grid gets what
    // remains.
    auto angleRow = area.removeFromBottom (std::min (area.getHeight(), 22));
    angleLabel.setBounds (angleRow.removeFromLeft (std::min (angleRow.getWidth(), 40)));
    angleSlider.setBounds (angleRow);
    coordLabel.setBounds (area.removeFromBottom (std::min (area.getHeight(), 16)));

    // The grid stays square and at least 1 px wide: a panel of 120 x 150 leaves 120 x 112, so the
    // side is 112 and the grid starts 4 px from the left.
    const int side = std::max (1, std::min (area.getWidth(), area.getHeight()));
    grid.setBounds (area.getX() + (area.getWidth() - side) / 2, area.getY(), side, side);
}

} // namespace Brisel
} // namespace Lumenstation
