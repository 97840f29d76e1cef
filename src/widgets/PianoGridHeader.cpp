/*
 * Draws a numbered strip for a MidiGrid, reading the step count and resolution from the grid on
 * every paint, and passes clicks back as a fraction of the strip's width.
 */
#include "widgets/PianoGridHeader.h"
#include "widgets/MidiGrid.h"

namespace finchwork::widgets
{

PianoGridHeader::PianoGridHeader (MidiGrid& owner) : grid (owner)
{
    setOpaque (true);
}

void PianoGridHeader::paint (juce::Graphics& g)
{
    const auto n = grid.getNumSteps();
    const auto r = grid.getStepResolution();

    // Integer division: with no offset, 640 pixels over 16 steps give 40, which getStepPixels
    // returns from then on.
    if (autoWidth && n > 0)
        stepPixels = (getWidth() + offset) / n;

    const auto sub = r > 0 ? stepPixels / r : 0;
    const auto background = findColour (backgroundColourId);

    g.fillAll (background);
    g.setColour (background.contrasting (1.0f));

    for (int i = 0; i < n; ++i)
    {
        const auto stepX = i * stepPixels + offset;
        g.drawText (juce::String (i + 1), stepX + 1, 0, 22, getHeight(), juce::Justification::centredLeft, false);

        if (stepPixels >= 80 && r > 1)
            for (int j = 1; j < r; ++j)
                g.drawText (juce::String (j + 1) + "/" + juce::String (r), stepX + j * sub - 2, 0, 18, getHeight(),
                            juce::Justification::bottomLeft, false);
    }
}

void PianoGridHeader::mouseUp (const juce::MouseEvent& e)
{
    // A release outside the strip gives a fraction below 0 or above 1.
    if (getWidth() > 0)
        grid.headerClicked ((float) e.x / (float) getWidth());
}

} // namespace finchwork::widgets
