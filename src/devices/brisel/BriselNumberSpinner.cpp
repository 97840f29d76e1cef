/*
 * Keeps one integer in step with a text field, two arrows and the mouse wheel. Arrows, wheel and a
 * finished edit go through setValue, which clamps, rewrites the text and reports; typing goes
 * through textEditorTextChanged, which stores and reports but leaves the text alone. updateHover
 * decides which arrow is under the mouse, and mouseDown and paint rely on its flags.
 */
#include "BriselNumberSpinner.h"

namespace Lumenstation
{

BriselNumberSpinner::BriselNumberSpinner()
{
    // Digits only, so a minus sign cannot be typed.
    editor.setInputRestrictions (4, "0123456789");
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFB608));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xFFFFB608));
    editor.setJustification (juce::Justification::centredLeft);
    editor.addListener (this);
    addAndMakeVisible (editor);
}

BriselNumberSpinner::~BriselNumberSpinner()
{
    editor.removeListener (this);
}

void BriselNumberSpinner::setValue (int newValue, bool notify)
{
    value = juce::jlimit (minimum, maximum, newValue);
    // Silent, so that showing the value does not come back as a typed change.
    editor.setText (juce::String (value), juce::dontSendNotification);
    // Reported even when the value did not change, for instance on an arrow click at a limit.
    if (notify && onValueChanged)
        onValueChanged (value);
}

int BriselNumberSpinner::parsedText() const
{
    const auto text = editor.getText();
    // At most four digits can be typed; anything else reads as 0.
    const int parsed = text.isNotEmpty() && text.containsOnly ("0123456789") && text.length() <= 9 ? text.getIntValue() : 0;
    return juce::jlimit (minimum, maximum, parsed);
}

void BriselNumberSpinner::commitText()
{
    setValue (parsedText(), true);
}

void BriselNumberSpinner::textEditorTextChanged (juce::TextEditor&)
{
    // With the default limits, typing 200 into an empty field stores 2, 20 and then 127 while the
    // field still shows 200; commitText later rewrites it as 127.
    const int parsed = parsedText();
    if (parsed == value)
        return;
    value = parsed;
    if (onValueChanged)
        onValueChanged (value);
}

void BriselNumberSpinner::textEditorReturnKeyPressed (juce::TextEditor&) { commitText(); }
void BriselNumberSpinner::textEditorFocusLost (juce::TextEditor&)        { commitText(); }

void BriselNumberSpinner::updateHover (juce::Point<int> p)
{
    // The arrow zone is a square as wide as the control is high: at 100 by 24 it starts at x = 76,
    // and y values under 12 belong to the up arrow.
    const bool inZone = p.x >= getWidth() - getHeight();
    const bool up = inZone && p.y < getHeight() / 2;
    const bool down = inZone && ! up;
    if (up != upHovered || down != downHovered)
    {
        upHovered = up;
        downHovered = down;
        repaint();
    }
}

void BriselNumberSpinner::mouseMove (const juce::MouseEvent& e)  { updateHover (e.getPosition()); }
void BriselNumberSpinner::mouseEnter (const juce::MouseEvent& e) { updateHover (e.getPosition()); }

void BriselNumberSpinner::mouseExit (const juce::MouseEvent&)
{
    upHovered = downHovered = upPressed = downPressed = false;
    repaint();
}

void BriselNumberSpinner::mouseDown (const juce::MouseEvent& e)
{
    // Refreshes the flags from the press position, since a press may come without a move before
    // it.
    updateHover (e.getPosition());
    upPressed = upHovered;
    downPressed = downHovered;
    repaint();
    if (upHovered)
        setValue (value + step, true);
    else if (downHovered)
        setValue (value - step, true);
}

void BriselNumberSpinner::mouseUp (const juce::MouseEvent&)
{
    upPressed = downPressed = false;
    repaint();
}

void BriselNumberSpinner::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per wheel event, whatever the size of its delta.
    setValue (value + (wheel.deltaY > 0.0f ? step : -step), true);
}

void BriselNumberSpinner::resized()
{
    // Ends where the arrow zone begins: 100 by 24 gives x = 1 and width 75.
    editor.setBounds (1, 0, juce::jmax (0, getWidth() - getHeight() - 1), getHeight());
}

void BriselNumberSpinner::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f), juce::jmax (0.0f, (float) getHeight() - 1.0f));
    g.setColour (juce::Colour (0xFF333333));
    g.fillRect (r);

    const float height = (float) getHeight();
    const float xs = r.getRight() - height;
    g.setColour (juce::Colour (0xFF585858));
    g.drawLine (xs, r.getY() + 2.0f, xs, r.getBottom() - 2.0f, 1.0f);
    g.drawLine (xs, r.getY() + height / 2.0f, r.getRight() - 2.0f, r.getY() + height / 2.0f, 1.0f);

    // Half an arrow's height is a, and c is the middle of the arrow zone; the arrows are centred
    // at 28% and 72% of the height.
    const float h = r.getHeight(), c = xs + height / 2.0f, a = 0.2f * height;
    const juce::Colour arrow (0xFFFFB608);
    juce::Path up, down;
    up.addTriangle (c, r.getY() + 0.28f * h - a, c - 1.3f * a, r.getY() + 0.28f * h + a, c + 1.3f * a, r.getY() + 0.28f * h + a);
    down.addTriangle (c, r.getY() + 0.72f * h + a, c - 1.3f * a, r.getY() + 0.72f * h - a, c + 1.3f * a, r.getY() + 0.72f * h - a);
    g.setColour (upPressed || upHovered ? arrow.darker (0.3f) : arrow);
    g.fillPath (up);
    g.setColour (downPressed || downHovered ? arrow.darker (0.3f) : arrow);
    g.fillPath (down);
}

} // namespace Lumenstation
