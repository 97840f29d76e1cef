/*
 * Draws the colour grid, turns clicks into a selected code and hands that code over on
 * confirmation. Painting and hit testing use the same origin, pitch and cell size, so a change to
 * one must be made in the other. A click only changes the selection and repaints; the callback
 * runs in confirm.
 */
#include "BriselColorOptions.h"

namespace Lumenstation::Brisel
{

BriselColorOptions::BriselColorOptions (juce::DialogWindow* d, std::function<void (int)> result, int initialCode)
    : dialog (d), onResult (std::move (result)), selectedCode (juce::jlimit (0, 127, initialCode))
{
    confirmButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFB608));
    confirmButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFFB608));
    confirmButton.onClick = [this] { confirm(); };
    addAndMakeVisible (confirmButton);
}

// Scales each field to 0-255. Code 90 is binary 101 10 10: red 5 * 255 / 7 = 182, green and blue 2
// * 85 = 170.
juce::Colour BriselColorOptions::colourOfCode (int code)
{
    return juce::Colour ((juce::uint8) (((code >> 4) & 7) * 255 / 7),
                         (juce::uint8) (((code >> 2) & 3) * 85),
                         (juce::uint8) ((code & 3) * 85));
}

// Point (50, 60) is 30 and 40 from the origin, so column 1, row 1 and code 17. Negative offsets
// are rejected before the division, which would round them towards cell 0.
int BriselColorOptions::codeAt (juce::Point<int> p)
{
    const int bx = p.x - gridOrigin, by = p.y - gridOrigin;
    if (bx < 0 || by < 0 || bx % cellPitch >= cellSize || by % cellPitch >= cellSize
        || p.x >= gridOrigin + 16 * cellPitch || by / cellPitch >= 8)
        return -1;
    return bx / cellPitch + (by / cellPitch) * 16;
}

void BriselColorOptions::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF605E5F));
    for (int i = 0; i < 128; ++i)
    {
        g.setColour (colourOfCode (i));
        g.fillRect (gridOrigin + (i % 16) * cellPitch, gridOrigin + (i / 16) * cellPitch, cellSize, cellSize);
    }
    g.setColour (juce::Colours::white);
    g.drawRect (gridOrigin + (selectedCode % 16) * cellPitch, gridOrigin + (selectedCode / 16) * cellPitch, cellSize, cellSize, 2);
}

void BriselColorOptions::mouseDown (const juce::MouseEvent& e)
{
    const int code = codeAt (e.getPosition());
    if (code < 0)
        return;
    selectedCode = code;
    repaint();
}

void BriselColorOptions::resized()
{
    confirmButton.setBounds ((getWidth() - 100) / 2, 242, 100, 32);
}

void BriselColorOptions::confirm()
{
    if (onResult)
        onResult (selectedCode);
    // The result is delivered before the modal state ends; without a dialog, delivery is all that
    // happens.
    if (dialog != nullptr)
    {
        dialog->exitModalState (1);
        dialog->setVisible (false);
    }
}

} // namespace Lumenstation::Brisel
