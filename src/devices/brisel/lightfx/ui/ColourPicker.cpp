/*
 * Lets the user choose a colour on a saturation and value square, a hue bar or a six-digit hex
 * field, and keeps a clickable list of colours. The picker's state is hue, saturation and value,
 * from which getColour derives the RGB colour on request. Mouse and hex edits change that state
 * and end in notifyColourChanged, which refreshes the field, repaints and tells the owner, whereas
 * setColour does the same without telling anyone. The rectangles set by resized serve both
 * painting and mouse handling, so the two agree on where a value lies.
 */
#include "ColourPicker.h"

#include <algorithm>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 outlineColour = 0xFF444444;
    constexpr juce::uint32 darkColour = 0xFF222222;
    constexpr int hueBarWidth = 18, barGap = 8;
}

//==============================================================================
ColorPickerHSV::ColorPickerHSV()
{
    // Wanting the focus lets a click on the picker take it away from the hex field, whose
    // onFocusLost then applies or restores the typed text.
    setWantsKeyboardFocus (true);

    hexField.setJustification (juce::Justification::centred);
    hexField.setInputRestrictions (6, "0123456789abcdefABCDEF");
    hexField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (darkColour));
    hexField.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFFFFF));
    hexField.setColour (juce::TextEditor::outlineColourId, juce::Colour (outlineColour));
    hexField.onReturnKey = [this] { applyHexText(); };
    hexField.onFocusLost = [this] { applyHexText(); };
    addAndMakeVisible (hexField);
}

// Meant for the owner to load a colour: onColourChanged is not called, so an owner can use it
// without setting off its own callback.
void ColorPickerHSV::setColour (Color c)
{
    const auto hsv = rgbToHsv (c);
    hue = hsv.hue;
    saturation = hsv.saturation;
    value = hsv.value;
    updateFromHsv();
    repaint();
}

Color ColorPickerHSV::getColour() const noexcept
{
    return hsvToRgb (hue, saturation, value);
}

void ColorPickerHSV::updateFromHsv()
{
    const auto c = getColour();
    // Each channel is padded to two digits because applyHexText reads them by place: 5 has to
    // appear as 05. The false argument keeps the text change from being sent to listeners.
    hexField.setText (juce::String::toHexString (c.r).paddedLeft ('0', 2).toUpperCase()
                          + juce::String::toHexString (c.g).paddedLeft ('0', 2).toUpperCase()
                          + juce::String::toHexString (c.b).paddedLeft ('0', 2).toUpperCase(),
                      false);
}

void ColorPickerHSV::notifyColourChanged()
{
    updateFromHsv();
    repaint();
    // Called last, so the owner finds the field and the state already up to date.
    if (onColourChanged)
        onColourChanged (getColour());
}

void ColorPickerHSV::setFromMouse (juce::Point<int> p)
{
    // Once the square has been touched, the flag keeps the drag going outside it, with the values
    // limited to the edges.
    if (svArea.contains (p) || draggingSv)
    {
        draggingSv = true;
        saturation = juce::jlimit (0.0, 1.0, (double) (p.x - svArea.getX()) / std::max (svArea.getWidth(), 1));
        // The value runs from 1 at the top to 0 at the bottom: in a square 180 px high, 45 px down
        // gives 0.75. The hue is left alone here, so it survives a drag through black or grey,
        // where an RGB colour could not hold it.
        value = juce::jlimit (0.0, 1.0, 1.0 - (double) (p.y - svArea.getY()) / std::max (svArea.getHeight(), 1));
        notifyColourChanged();
    }
    else if (hueArea.contains (p) || draggingHue)
    {
        draggingHue = true;
        // The hue runs from 0 at the top to 360 at the bottom, so 45 px down a bar of 180 px gives
        // 90.
        hue = juce::jlimit (0.0, 360.0, (double) (p.y - hueArea.getY()) / std::max (hueArea.getHeight(), 1) * 360.0);
        notifyColourChanged();
    }
}

void ColorPickerHSV::applyHexText()
{
    const auto text = hexField.getText();
    // An incomplete entry is dropped and the field goes back to the current colour; the owner is
    // not told.
    if (text.length() < 6)
    {
        updateFromHsv();
        return;
    }

    // Channels end at 63, so larger pairs are cut down: FF0000 is taken as 63, 0, 0 and the field
    // then shows 3F0000.
    auto channel = [&text] (int start) { return std::min (63, text.substring (start, start + 2).getHexValue32()); };
    const auto hsv = rgbToHsv (Color (channel (0), channel (2), channel (4)));
    hue = hsv.hue;
    saturation = hsv.saturation;
    value = hsv.value;
    notifyColourChanged();
}

void ColorPickerHSV::mouseDown (const juce::MouseEvent& e) { setFromMouse (e.getPosition()); }
void ColorPickerHSV::mouseDrag (const juce::MouseEvent& e) { setFromMouse (e.getPosition()); }

void ColorPickerHSV::mouseUp (const juce::MouseEvent&)
{
    // Without this reset, the next press anywhere on the picker would still count as a drag in the
    // square or the bar.
    draggingSv = false;
    draggingHue = false;
}

// Reserves up to 24 px at the bottom for the hex field and swatch, then gives the rest to the
// largest square that leaves room for the hue bar. For 220 x 210 the height allows 210 - 24 - 6 =
// 180 and the width 220 - 8 - 18 = 194, so the side is 180 and the group starts at x = 7. The side
// is at least 1.
void ColorPickerHSV::resized()
{
    const int W = getWidth(), H = getHeight();
    const int strip = std::min (H, 24);
    const int stripTop = H - strip;
    const int gap = std::min (H - strip, 6);
    const int side = std::max (1, std::min (H - strip - gap, W - barGap - hueBarWidth));
    const int left = std::max (0, (W - side - barGap - hueBarWidth) / 2);
    svArea = { left, 0, side, side };
    hueArea = { left + side + barGap, 0, hueBarWidth, side };

    const int fieldWidth = juce::jlimit (40, 90, W - 40);
    const int fieldLeft = std::max (0, (W - fieldWidth - barGap - hueBarWidth) / 2);
    hexField.setBounds (fieldLeft, stripTop + (strip - 22) / 2, fieldWidth, 22);
    swatchArea = { fieldLeft + fieldWidth + barGap, stripTop + (strip - 18) / 2, 18, 18 };
}

void ColorPickerHSV::paint (juce::Graphics& g)
{
    const auto sv = svArea.toFloat();
    const auto pureHue = juce::Colour::fromHSV ((float) (hue / 360.0), 1.0f, 1.0f, 1.0f);
    // Two layers make up the square: white to the pure hue from left to right, then clear to black
    // from top to bottom. The second must be drawn over the first, so that the bottom edge is
    // black at every saturation.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, sv.getTopLeft(), pureHue, sv.getTopRight(), false));
    g.fillRect (sv);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000), sv.getTopLeft(),
                                             juce::Colour (0xFF000000), sv.getBottomLeft(), false));
    g.fillRect (sv);
    g.setColour (juce::Colour (outlineColour));
    g.drawRect (sv, 1.0f);

    const juce::Point<float> marker (sv.getX() + (float) saturation * sv.getWidth(),
                                     sv.getY() + (float) (1.0 - value) * sv.getHeight());
    // A black ring around a white one stays visible on both light and dark colours.
    g.setColour (juce::Colours::black);
    g.drawEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (marker), 1.5f);
    g.setColour (juce::Colours::white);
    g.drawEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (marker), 1.5f);

    const auto bar = hueArea.toFloat();
    juce::ColourGradient hues (juce::Colour::fromHSV (0.0f, 1.0f, 1.0f, 1.0f), bar.getTopLeft(),
                               juce::Colour::fromHSV (1.0f, 1.0f, 1.0f, 1.0f), bar.getBottomLeft(), false);
    // Both ends of the bar are red, so a plain gradient would be red throughout; the five stops
    // between them bring in the other hues at every sixth.
    for (int i = 1; i <= 5; ++i)
        hues.addColour (i / 6.0, juce::Colour::fromHSV ((float) i / 6.0f, 1.0f, 1.0f, 1.0f));
    g.setGradientFill (hues);
    g.fillRect (bar);
    g.setColour (juce::Colour (outlineColour));
    g.drawRect (bar, 1.0f);

    const float y = bar.getY() + (float) (hue / 360.0) * bar.getHeight();
    const float x = bar.getX(), right = bar.getRight();
    juce::Path arrows;
    arrows.addTriangle (x - 1.0f, y - 4.0f, x - 1.0f, y + 4.0f, x + 4.0f, y);
    arrows.addTriangle (right + 1.0f, y - 4.0f, right + 1.0f, y + 4.0f, right - 4.0f, y);
    g.setColour (juce::Colours::black);
    g.fillPath (arrows);

    g.setColour (getColour().toDisplayColour());
    g.fillEllipse (swatchArea.toFloat());
    g.setColour (juce::Colour (darkColour));
    g.drawEllipse (swatchArea.toFloat(), 1.0f);
}

//==============================================================================
void ColorHistory::setColours (const std::vector<Color>& list)
{
    // Keeps the first maxColours entries of a longer list.
    colours.assign (list.begin(), list.begin() + (std::ptrdiff_t) std::min (list.size(), maxColours));
    repaint();
}

// Puts the colour at the front and removes an earlier equal entry, so adding C to A, B, C gives C,
// A, B. When the list is full, the last entry drops out.
void ColorHistory::addColour (Color c)
{
    const auto existing = std::find (colours.begin(), colours.end(), c);
    if (existing != colours.end())
        colours.erase (existing);
    colours.insert (colours.begin(), c);
    if (colours.size() > maxColours)
        colours.resize (maxColours);
    repaint();
}

void ColorHistory::mouseDown (const juce::MouseEvent& e)
{
    // Cells are squares as wide as the component: at a width of 24, a click at y = 50 gives index
    // 2. Clicks below the last colour are ignored.
    const int index = e.getPosition().y / std::max (getWidth(), 1);
    if (index >= 0 && index < (int) colours.size() && onColourClicked)
        onColourClicked (colours[(size_t) index]);
}

void ColorHistory::paint (juce::Graphics& g)
{
    const int cell = std::max (getWidth(), 10);
    const float side = (float) std::max (cell - 3, 0);
    for (size_t i = 0; i < colours.size(); ++i)
    {
        // A cell that does not fit whole is left out, along with those after it: at a width of 24
        // the third one needs a height of 72.
        if (cell * ((int) i + 1) > getHeight())
            break;
        const juce::Rectangle<float> r (1.5f, (float) (cell * (int) i) + 1.5f, side, side);
        g.setColour (colours[i].toDisplayColour());
        g.fillRect (r);
        g.setColour (juce::Colour (darkColour));
        g.drawRect (r, 1.0f);
    }
}

} // namespace Brisel
} // namespace Lumenstation
