/*
 * Paints the keys from the top down, highest note first, reading the row count from the grid at
 * each paint. Black keys paint over their neighbours' edges, so the order of rows matters.
 */
#include "widgets/PianoRow.h"
#include "widgets/PianoGrid.h"

namespace finchwork::widgets
{

PianoRow::PianoRow (PianoGrid& owner) : grid (owner) {}

bool PianoRow::isBlackKey (int midiNote) noexcept
{
    // C++ remainders keep the sign, so 12 is added before the second one: note -1 gives -1, then
    // 11.
    switch (((midiNote % 12) + 12) % 12)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

juce::String PianoRow::getKeyLabel (int midiNote)
{
    if (((midiNote % 12) + 12) % 12 != 0)
        return {};

    return juce::MidiMessage::getMidiNoteName (midiNote, true, true, 3);
}

void PianoRow::paint (juce::Graphics& g)
{
    const auto numRows = grid.getNumRows();
    const auto w = (int) keyWidth;
    const auto h = (int) keyHeight;
    float y = 0.0f;

    for (int i = 0; i < numRows; ++i)
    {
        const auto note = numRows - 1 - i;
        const auto top = (int) y;
        const auto pitchClass = ((note % 12) + 12) % 12;

        if (isBlackKey (note))
        {
            g.setColour (juce::Colour (0xffffffff));
            // Spills one pixel into the row above, which is already painted; the row below then
            // paints over its own share.
            g.fillRect (-1, top - 1, juce::jmax (0, w + 2), juce::jmax (0, h + 2));
            g.setColour (juce::Colour (0xff000000));
            g.fillRect (0, top, (int) (blackKeyRatio * keyWidth), h);
            g.drawLine (keyWidth * blackKeyRatio, y + keyHeight * 0.5f, keyWidth, y + keyHeight * 0.5f);
            g.drawLine (keyWidth, y, keyWidth, y + keyHeight);
        }
        else
        {
            g.setColour (juce::Colour (0xffffffff));
            g.fillRect (0, top, w, h);
            g.setColour (juce::Colour (0xff000000));

            if (pitchClass == 4 || pitchClass == 11)
                g.drawLine (0.0f, y, keyWidth, y);
            else if (pitchClass == 0)
                g.drawText (getKeyLabel (note), 0, top, w, h, juce::Justification::centredRight, true);
        }

        // Dropping the fraction keeps each step equal to h: a height of 24.5 gives tops at 0, 24
        // and 48, with no gaps.
        y = (float) (int) (y + keyHeight);
    }
}

void PianoRow::resized()
{
    repaint();
}

} // namespace finchwork::widgets
