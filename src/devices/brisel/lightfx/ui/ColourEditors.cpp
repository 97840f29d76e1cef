/*
 * Fills the panels of four colour operations and carries edits from their controls straight into
 * the operation each panel points to. PaintEditor passes on a single picked colour, and ToneEditor
 * and ColorFilterEditor only hand a table of parameter pointers to SliderRowsEditor, which does
 * the wiring and layout. In FadeEditor the mouse handlers find a stop with stopIndexAt and go on
 * to selectStop, addStopAt or removeStop, while a drag writes the position itself. Painting and
 * hit testing both rely on the rectangles that resized stores. The fade's colours and positions
 * are parallel lists, so a stop has to enter or leave both at the same index.
 */
#include "ColourEditors.h"
#include "EditorControls.h"

#include <algorithm>
#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 rowTrackColour = 0xFFFFB608;
    constexpr juce::uint32 selectedMarkerColour = 0xFFFFB608;
    // The half width equals the 6 px inset of the bar in FadeEditor::resized, so the markers at
    // positions 0 and 1 are not cut off at the panel's sides.
    constexpr int markerHalfWidth = 6, markerHitDistance = 8;
    // Smallest distance a drag leaves between a stop and its neighbours, which keeps the positions
    // in rising order.
    constexpr double minStopGap = 0.001;
}

//==============================================================================
PaintEditor::PaintEditor (Paint* operation) : DeviceEditor (operation), paint (operation)
{
    // setColour does not call onColourChanged, so opening the panel leaves the stored colour as it
    // is; only an edit on the picker writes to it.
    picker.setColour (paint->color);
    picker.onColourChanged = [this] (Color c) { paint->color = c; };
    addAndMakeVisible (picker);
}

void PaintEditor::resized()
{
    picker.setBounds (getLocalBounds());
}

//==============================================================================
template <size_t NumRows>
SliderRowsEditor<NumRows>::SliderRowsEditor (Device* operation, const std::array<Row, NumRows>& rows, int labelWidth)
    : DeviceEditor (operation), labelColumnWidth (labelWidth)
{
    for (size_t i = 0; i < NumRows; ++i)
    {
        // This reference is good only during construction, because the callers pass a temporary
        // array.
        const auto& row = rows[i];
        styleEditorLabel (labels[i], row.label);
        addAndMakeVisible (labels[i]);

        auto& slider = sliders[i];
        styleEditorSlider (slider, rowTrackColour, 42, 16);
        // The range has to be set before the value, since the slider limits and snaps a value to
        // its range. A parameter outside the range is therefore shown at the nearest limit, but
        // keeps its stored value until the slider is moved.
        slider.setRange (row.minimum, row.maximum, row.interval);
        slider.setValue (*row.parameter, juce::dontSendNotification);
        // The parameter pointer is copied into the lambda because the row table is gone once the
        // constructor returns. The slider can be held by reference, as it lives in this object's
        // own array.
        slider.onValueChange = [&slider, parameter = row.parameter] { *parameter = slider.getValue(); };
        addAndMakeVisible (slider);
    }
}

template <size_t NumRows>
void SliderRowsEditor<NumRows>::resized()
{
    auto area = getLocalBounds();
    // Whole pixels only: a height of 123 with 5 rows gives rows of 24 and leaves 3 px unused at
    // the bottom.
    const int rowHeight = std::max (area.getHeight() / (int) NumRows, 1);
    for (size_t i = 0; i < NumRows; ++i)
    {
        auto row = area.removeFromTop (std::min (rowHeight, area.getHeight()));
        // Leaves 1 px free above and below: the height on the right is still that of the full row,
        // so 24 becomes 22.
        row = row.withTrimmedTop (1).withHeight (std::max (row.getHeight() - 2, 0));
        labels[i].setBounds (row.removeFromLeft (std::min (row.getWidth(), labelColumnWidth)));
        sliders[i].setBounds (row);
    }
}

// The template's member functions are defined in this source file, so each row count used
// elsewhere needs an explicit instantiation here; a new count without one fails to link.
template class SliderRowsEditor<5>;
template class SliderRowsEditor<6>;

// The row pointers are taken from the constructor argument because the base class is built before
// the tone member is set. The order of the entries is the order on screen, and the operation must
// not be null and must outlive the panel.
ToneEditor::ToneEditor (Tone* operation)
    : SliderRowsEditor<5> (operation,
                           { { { "Hue", &operation->hue, -180.0, 180.0, 1.0 },
                               { "Sat Hi", &operation->satHigh, 0.0, 1.0, 0.01 },
                               { "Sat Lo", &operation->satLow, 0.0, 1.0, 0.01 },
                               { "Val Hi", &operation->valHigh, 0.0, 1.0, 0.01 },
                               { "Val Lo", &operation->valLow, 0.0, 1.0, 0.01 } } },
                           44),
      tone (operation)
{
}

// Works as ToneEditor does, with a label column of 52 px instead of 44 for the longer names.
ColorFilterEditor::ColorFilterEditor (ColorFilter* operation)
    : SliderRowsEditor<6> (operation,
                           { { { "Hue", &operation->hue, -180.0, 180.0, 1.0 },
                               { "Sat", &operation->saturation, 0.0, 1.0, 0.01 },
                               { "Val", &operation->value, 0.0, 1.0, 0.01 },
                               { "Hue Tol", &operation->hueT, 0.0, 1.0, 0.01 },
                               { "Sat Tol", &operation->satT, 0.0, 1.0, 0.01 },
                               { "Val Tol", &operation->valT, 0.0, 1.0, 0.01 } } },
                           52),
      filter (operation)
{
}

//==============================================================================
FadeEditor::FadeEditor (Fade* operation) : DeviceEditor (operation), fade (operation)
{
    styleEditorComboBox (playModeBox);
    playModeBox.addItem ("Mono", 1);
    playModeBox.addItem ("Loop", 2);
    // Item ids start at 1 because a combo box uses 0 for no selection, so mode 1 is id 2. Any
    // other stored mode is shown as Mono and stays unchanged until the user chooses an item.
    playModeBox.setSelectedId (fade->playMode == 1 ? 2 : 1, juce::dontSendNotification);
    playModeBox.onChange = [this] { fade->playMode = playModeBox.getSelectedId() == 2 ? 1 : 0; };
    addAndMakeVisible (playModeBox);

    // Showing the fade leaves a free length free; moving the slider makes it beat-synced.
    setUpDivisionSlider (durationSlider, fade->time);
    addAndMakeVisible (durationSlider);

    setUpGateSlider (gateSlider, fade->gate);
    addAndMakeVisible (gateSlider);

    picker.onColourChanged = [this] (Color c)
    {
        // The check covers a fade without colours, where selectStop still leaves selectedStop at
        // 0.
        if (selectedStop >= 0 && selectedStop < (int) fade->colors.size())
            fade->colors[(size_t) selectedStop] = c;
        repaint();
    };
    addAndMakeVisible (picker);

    selectStop (0);
}

int FadeEditor::stopCount() const noexcept
{
    return (int) std::min (fade->colors.size(), fade->positions.size());
}

void FadeEditor::selectStop (int index)
{
    // With no stops both limits are 0, so the index becomes 0 and the test below keeps it from
    // being used on an empty list.
    selectedStop = juce::jlimit (0, std::max (stopCount() - 1, 0), index);
    // The picker is loaded without a callback, so selecting a stop never writes a colour back.
    if (selectedStop < stopCount())
        picker.setColour (fade->colors[(size_t) selectedStop]);
    repaint();
}

int FadeEditor::stopIndexAt (juce::Point<int> p) const
{
    // Only the lower edge is tested, so the marker row above the bar counts as part of the target.
    if (p.y >= barArea.getBottom())
        return -1;

    // Where markers overlap, the stop with the lowest index wins.
    for (int i = 0; i < stopCount(); ++i)
    {
        // In doubles: a file may hold positions far outside 0..1, which no int could take.
        const double markerX = std::trunc (barArea.getWidth() * fade->positions[(size_t) i]);
        if (std::abs (p.x - barArea.getX() - markerX) < markerHitDistance)
            return i;
    }
    return -1;
}

// Walks the neighbouring pairs and blends within the first one that encloses the position. With
// red 0 at position 0 and red 63 at position 1, a position of 0.25 gives 15.75, cut to 15.
// Channels are limited to 63.
Color FadeEditor::colourAt (double a) const
{
    const auto& colours = fade->colors;
    const auto& positions = fade->positions;
    const int n = stopCount();

    for (int j = 0; j + 1 < n; ++j)
    {
        const double p0 = positions[(size_t) j], p1 = positions[(size_t) j + 1];
        if (p0 <= a && a <= p1)
        {
            // Two stops at the same position would divide by zero; t is 0 there, which gives the
            // first one's colour.
            const double t = p0 < p1 ? (a - p0) / (p1 - p0) : 0.0;
            const auto& c0 = colours[(size_t) j];
            const auto& c1 = colours[(size_t) j + 1];
            auto blend = [t] (int from, int to) { return std::min ((int) (from + (to - from) * t), 63); };
            return { blend (c0.r, c1.r), blend (c0.g, c1.g), blend (c0.b, c1.b) };
        }
    }
    // Past the last stop its colour carries on. The index comes from the stop count and not from
    // the end of the colour list, which may be longer than the positions.
    return n > 0 ? colours[(size_t) n - 1] : fullWhite;
}

void FadeEditor::addStopAt (double position)
{
    // Keeps a new stop off the exact ends 0 and 1.
    const double a = juce::jlimit (0.001, 0.999, position);
    const int n = stopCount();

    int i = 0;
    while (i < n && fade->positions[(size_t) i] < a)
        ++i;

    // The colour has to be read before the lists change, while every colour still belongs to its
    // position.
    const auto colour = colourAt (a);
    fade->colors.insert (fade->colors.begin() + i, colour);
    fade->positions.insert (fade->positions.begin() + i, a);

    auto& types = fade->types;
    // Types are kept per gap between stops, one entry fewer than the stops. Adding 0.7 to the
    // positions 0, 0.5 and 1 gives i = 2, so a 0 goes in at index 1: the gap from 0.5 to 0.7 gets
    // type 0 and the one from 0.7 to 1 keeps its old type. The limits keep the index valid when
    // the list is shorter than expected.
    types.insert (types.begin() + std::min (std::max (i - 1, 0), (int) types.size()), 0);

    selectStop (i);
}

void FadeEditor::removeStop (int index)
{
    // Also turns away the -1 that stopIndexAt returns when a click hits no marker.
    if (! isInnerStop (index))
        return;

    fade->colors.erase (fade->colors.begin() + index);
    fade->positions.erase (fade->positions.begin() + index);

    auto& types = fade->types;
    // Drops the type of the gap before the stop, the reverse of addStopAt, limited to the last
    // entry when the list is short.
    if (! types.empty())
        types.erase (types.begin() + std::min (index - 1, (int) types.size() - 1));

    selectStop (index - 1);
}

void FadeEditor::paint (juce::Graphics& g)
{
    const int n = stopCount();
    if (n < 2)
        return;

    const auto& colours = fade->colors;
    const auto& positions = fade->positions;
    const auto bar = barArea.toFloat();

    // The first and last stops colour the ends of the bar whatever their positions are; only the
    // inner stops are placed by position.
    juce::ColourGradient gradient (colours.front().toDisplayColour(), bar.getX(), bar.getY(),
                                   colours[(size_t) n - 1].toDisplayColour(), bar.getRight(), bar.getY(), false);
    for (int i = 1; i < n - 1; ++i)
        gradient.addColour (juce::jlimit (0.0, 1.0, positions[(size_t) i]), colours[(size_t) i].toDisplayColour());
    g.setGradientFill (gradient);
    g.fillRect (bar);
    g.setColour (juce::Colour (0xFF444444));
    g.drawRect (bar, 1.0f);

    for (int j = 0; j < n; ++j)
    {
        // Markers of positions a file put far outside 0..1 are drawn just off the panel.
        const auto px = (float) juce::jlimit (-2.0 * markerHalfWidth, getWidth() + 2.0 * markerHalfWidth,
                                              bar.getX() + positions[(size_t) j] * bar.getWidth());
        const auto top = (float) markerRow.getY();
        const auto half = (float) markerHalfWidth;
        juce::Path marker;
        marker.startNewSubPath (px - half, top);
        marker.lineTo (px + half, top);
        marker.lineTo (px + half, top + 9.0f);
        marker.lineTo (px, top + 16.0f);
        marker.lineTo (px - half, top + 9.0f);
        marker.closeSubPath();
        g.setColour (j == selectedStop ? juce::Colour (selectedMarkerColour) : juce::Colours::white);
        g.fillPath (marker);
        g.setColour (juce::Colours::black);
        g.strokePath (marker, juce::PathStrokeType (1.0f));
    }

    // The limit keeps the percentage within what an int can hold: 1.0e6 times 100 is still in
    // range, and a position of 0.256 reads 26%.
    const double shown = selectedStop >= 0 && selectedStop < n ? juce::jlimit (-1.0e6, 1.0e6, positions[(size_t) selectedStop]) : 0.0;
    g.setColour (juce::Colour (editorLabelGrey));
    g.setFont (13.0f);
    g.drawText ("Position: " + juce::String ((int) std::round (shown * 100.0)) + "%", positionArea,
                juce::Justification::centredLeft, true);

    const auto bounds = getLocalBounds().toFloat();
    const auto lineY = (float) durationRow.getY() - 4.0f;
    g.setColour (juce::Colour (0xFF555555));
    g.drawLine (bounds.getX() + 2.0f, lineY, bounds.getRight() - 2.0f, lineY, 1.0f);

    g.setColour (juce::Colour (editorLabelGrey));
    g.setFont (12.0f);
    g.drawText ("Duration", durationRow.withWidth (std::min (58, durationRow.getWidth())), juce::Justification::centredLeft);
    g.drawText ("Gate", gateRow.withWidth (std::min (58, gateRow.getWidth())), juce::Justification::centredLeft);
}

// Cuts the panel from top to bottom, each strip limited to the height that is left, so a small
// panel gives empty areas and not negative ones. At the preferred 240 x 336 the picker gets the
// remaining 216 px. Paint uses the stored rectangles for the bar, the markers and the texts.
void FadeEditor::resized()
{
    auto area = getLocalBounds();
    const int w = area.getWidth();

    markerRow = area.removeFromTop (std::min (area.getHeight(), 16));
    barArea = juce::Rectangle<int> (area.getX() + 6, area.getY(), std::max (w - 12, 0), std::min (area.getHeight(), 24));
    area.removeFromTop (barArea.getHeight());
    area.removeFromTop (std::min (area.getHeight(), 2));

    auto modeRow = area.removeFromTop (std::min (area.getHeight(), 22));
    playModeBox.setBounds (modeRow.removeFromRight (std::min (w, 90)).reduced (0, 1));
    positionArea = modeRow.withWidth (std::max (w - 90 - std::min (w - 90, 6), 0));
    area.removeFromTop (std::min (area.getHeight(), 6));

    durationRow = area.removeFromTop (std::min (area.getHeight(), 22));
    durationSlider.setBounds (durationRow.withTrimmedLeft (std::min (60, durationRow.getWidth())));
    gateRow = area.removeFromTop (std::min (area.getHeight(), 22));
    gateSlider.setBounds (gateRow.withTrimmedLeft (std::min (60, gateRow.getWidth())));

    area.removeFromTop (std::min (area.getHeight(), 6));
    picker.setBounds (area);
}

void FadeEditor::mouseDown (const juce::MouseEvent& e)
{
    const int i = stopIndexAt (e.getPosition());
    if (e.mods.isRightButtonDown())
    {
        // The index may be -1 or an end stop here; removeStop ignores both.
        removeStop (i);
        return;
    }
    if (i >= 0)
    {
        selectStop (i);
        dragStop = i;
    }
}

void FadeEditor::mouseDrag (const juce::MouseEvent& e)
{
    // The end stops cannot be dragged. The test also guarantees that both neighbours read below
    // exist.
    if (! isInnerStop (dragStop))
        return;

    auto& positions = fade->positions;
    const auto d = (size_t) dragStop;
    // Between neighbours at 0.2 and 0.6 the stop can move from 0.201 to 0.599. Since it cannot
    // pass them, dragStop stays the right index for the whole drag.
    const double lo = positions[d - 1] + minStopGap, hi = positions[d + 1] - minStopGap;
    if (lo > hi)
        return;   // neighbours from a file too close (or out of order) to leave the stop any room

    positions[d] = juce::jlimit (lo, hi, (double) (e.x - barArea.getX()) / std::max (barArea.getWidth(), 1));
    repaint();
}

void FadeEditor::mouseUp (const juce::MouseEvent&)
{
    dragStop = -1;
}

void FadeEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int i = stopIndexAt (e.getPosition());
    // An end marker is not an inner stop, so a double click on it goes on to the insertion below.
    if (isInnerStop (i))
    {
        removeStop (i);
        return;
    }

    const auto p = e.position;
    if (p.x >= (float) barArea.getX() && p.x < (float) barArea.getRight()
        && p.y >= (float) markerRow.getY() && p.y < (float) barArea.getBottom())
        addStopAt ((double) (p.x - (float) barArea.getX()) / std::max (barArea.getWidth(), 1));
}

} // namespace Brisel
} // namespace Lumenstation
