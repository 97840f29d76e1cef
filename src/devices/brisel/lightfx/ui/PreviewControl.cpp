/*
 * Paints a small picture of pads inside a chain entry and turns mouse actions on it into press and
 * release reports. setContentArea computes the rectangles that painting and hit testing share, and
 * nothing is painted before it has run. Rectangles are numbered by LED while colours and reports
 * go by pad position, so padForRect translates on the way out.
 */
#include "PreviewControl.h"

#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

PreviewControl::PreviewControl() : DeviceControl ("Preview")
{
    setName ("Preview");
    colours.fill (black);
}

PreviewControl::~PreviewControl() = default;

int PreviewControl::preferredWidth() const
{
    return collapsed ? 30 : 216;
}

int PreviewControl::preferredHeight() const
{
    // Expanded, 200 / 1.95 rounds to 103, and 42 more makes 145.
    return collapsed ? 220 : (int) std::lround (200.0 / 1.95) + 42;
}

void PreviewControl::setContentArea (juce::Rectangle<int> body)
{
    const int width = std::min (body.getWidth(), 200);
    // Only the width limits the picture: a body 150 wide gives a height of 77, whatever the body's
    // own height.
    contentArea = { body.getX(), body.getY(), width, (int) std::lround (width / 1.95) };
    layoutPadRects (contentArea, padRects);
}

int PreviewControl::padIndexAt (juce::Point<int> p) const noexcept
{
    return rectIndexAt (padRects, p);
}

void PreviewControl::setColours (const std::array<Color, numPads>& padColours)
{
    colours = padColours;
    repaint();
}

void PreviewControl::paintContent (juce::Graphics& g, juce::Rectangle<int>)
{
    if (contentArea.getWidth() <= 0 || contentArea.getHeight() <= 0)
        return;

    g.setColour (juce::Colour (0xFF000000));
    g.fillRoundedRectangle (contentArea.toFloat(), 10.0f);

    for (int i = 0; i < numPadRects; ++i)
    {
        const auto r = padRects[(size_t) i].toFloat();
        const auto c = colours[(size_t) padForRect (i)];
        g.setColour (c.isLit() ? c.toDisplayColour() : juce::Colour (0xFF585858));
        g.fillRoundedRectangle (r.reduced (1.5f), 2.0f);

        // hoveredPad is a rectangle number, so it is compared with i and not with the translated
        // pad position.
        if (i == hoveredPad)
        {
            g.setColour (juce::Colour (0xFFFFEB3B));
            g.drawRoundedRectangle (r.reduced (0.5f), 2.0f, 1.5f);
        }
    }
}

void PreviewControl::hover (juce::Point<int> p)
{
    const int pad = padIndexAt (p);
    if (pad != hoveredPad)
    {
        hoveredPad = pad;
        repaint();
    }
}

void PreviewControl::mouseMove (const juce::MouseEvent& e)  { hover (e.getPosition()); }
void PreviewControl::mouseEnter (const juce::MouseEvent& e) { hover (e.getPosition()); }

void PreviewControl::mouseExit (const juce::MouseEvent&)
{
    if (hoveredPad != -1)
    {
        hoveredPad = -1;
        repaint();
    }
}

void PreviewControl::report (int led, bool on)
{
    const int pad = padForRect (led);
    // A rectangle without a pad position is dropped here, and the callback may be unset.
    if (pad >= 0 && onPadInput)
        onPadInput (pad, on);
}

void PreviewControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        DeviceControl::mouseDown (e);
        return;
    }
    if (collapsed)
        return;

    // Remembered as an LED number for mouseUp; -1, a press beside the pads, makes mouseUp report
    // nothing.
    pressedPad = padIndexAt (e.getPosition());
    if (pressedPad >= 0)
        report (pressedPad, true);
}

void PreviewControl::mouseUp (const juce::MouseEvent&)
{
    if (pressedPad >= 0)
        report (pressedPad, false);
    pressedPad = -1;
}

} // namespace Brisel
} // namespace Lumenstation
