/*
 * Draws a step ruler with check boxes and a column of piano keys, and switches pattern steps on
 * and off by mouse. The ruler takes its box position from checkBoxOf for both painting and
 * clicking, so the two cannot drift apart. A click that lands in a box goes to toggleStep, which
 * changes the pattern in place; the piano only draws.
 */
#include "FennickStepRuler.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{
namespace Fennick
{

juce::Rectangle<float> SequencerIndex::checkBoxOf (int s) const noexcept
{
    // At the height of 22 the side is 14 and the top is 4. With steps 80 wide, the box of step 2
    // starts at x = 164.
    const float side = juce::jmin (14.0f, height - 8.0f);
    return { s * stepWidth + 4.0f, (height - side) / 2.0f, side, side };
}

void SequencerIndex::toggleStep (int s)
{
    // The limit is the pattern's capacity, not the number of steps shown.
    if (pattern == nullptr || ! juce::isPositiveAndBelow (s, maxSteps))
        return;
    pattern->setStepOn (s, ! pattern->isStepOn (s));
    repaint();
}

void SequencerIndex::mouseUp (const juce::MouseEvent& e)
{
    // Negative positions must be refused here, because the cast below rounds towards zero and
    // would turn -3 into step 0.
    if (stepWidth <= 0.0f || e.position.x < 0.0f)
        return;
    const int s = (int) (e.position.x / stepWidth);
    if (juce::isPositiveAndBelow (s, numSteps) && checkBoxOf (s).contains (e.position))
        toggleStep (s);
}

void SequencerIndex::paint (juce::Graphics& g)
{
    const float w = stepWidth, h = height;
    g.setFont (11.0f);
    for (int s = 0; s < numSteps; ++s)
    {
        const juce::Rectangle<float> cell (s * w + 1.0f, 1.0f, w - 2.0f, h - 2.0f);
        g.setColour (juce::Colour (0xff2a2828));
        g.fillRect (cell);
        // Darkens every second group of four: steps 4 to 7, 12 to 15 and so on, counted from 0.
        if ((s / 4) % 2 == 1)
        {
            g.setColour (juce::Colours::black.withAlpha (0.1f));
            g.fillRect (cell);
        }

        const auto box = checkBoxOf (s);
        // Without a pattern each box is drawn as on.
        if (pattern == nullptr || pattern->isStepOn (s))
        {
            g.setColour (accent);
            g.drawRoundedRectangle (box, 3.0f, 1.0f);
            g.fillRoundedRectangle (box.reduced (2.0f), 2.0f);
        }
        else
        {
            g.setColour (juce::Colour (0xff4a4848));
            g.drawRoundedRectangle (box, 3.0f, 1.0f);
        }

        g.setColour (juce::Colour (0xff808080));
        const juce::Rectangle<float> number (box.getRight(), 0.0f, (s + 1) * w - box.getRight(), h);
        g.drawText (juce::String (s + 1), number, juce::Justification::centred, true);
    }
}

void SequencerPiano::paint (juce::Graphics& g)
{
    g.setFont (juce::Font (14.0f, juce::Font::plain));
    const int width = (int) keyWidth, height = (int) rowHeight;
    const int blackWidth = (int) (blackKeyShare * keyWidth);
    for (int n = rows - 1; n >= 0; --n)
    {
        // Turns the order round so the highest note is on top: at a row height of 18, note 127 is
        // at 0 and note 0 at 2286.
        const int y = (int) ((rows - 1 - n) * rowHeight);
        const int pitchClass = n % 12;
        g.setColour (juce::Colours::white);
        g.fillRect (0, y, width, height);
        g.setColour (juce::Colours::black);
        // The black keys of the octave. Each covers the left part of a white row, and the line
        // through the rest marks where the two white neighbours meet.
        if (pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10)
        {
            g.fillRect (0, y, blackWidth, height);
            const float middle = (float) y + rowHeight / 2.0f;
            g.drawLine (blackKeyShare * keyWidth, middle, keyWidth, middle);
        }
        else if (pitchClass == 0)
        {
            // Each C is named with its octave, counted so that note 60 is C4.
            g.drawText (juce::MidiMessage::getMidiNoteName (n, true, true, 4), 0, y, width, height, juce::Justification::centredRight, false);
        }
        else if (pitchClass == 4 || pitchClass == 11)
        {
            // E and B have no black key above them, so a line at their top edge separates them
            // from F and C.
            g.drawLine (0.0f, (float) y, keyWidth, (float) y);
        }
    }
}

} // namespace Fennick
} // namespace Lumenstation
