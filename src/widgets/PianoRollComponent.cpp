/*
 * Shows a PianoGrid through a viewport and, on each resize, gives the grid its full size from its
 * steps and rows.
 */
#include "widgets/PianoRollComponent.h"

namespace finchwork::widgets
{

PianoRollComponent::PianoRollComponent()
{
    grid = std::make_unique<PianoGrid>();
    addChildComponent (*grid);

    viewport = std::make_unique<juce::Viewport>();
    viewport->setScrollBarsShown (true, true, false, false);
    viewport->setScrollBarPosition (true, false);
    viewport->setScrollBarThickness (scrollBarThickness);
    // With false the viewport does not delete the grid, which the unique_ptr owns.
    viewport->setViewedComponent (grid.get(), false);
    addAndMakeVisible (*viewport);
    grid->viewport = viewport.get();

    // Comes last because it triggers resized, which uses both children.
    setSize (600, 400);
}

PianoRollComponent::~PianoRollComponent()
{
    // Cleared first, so the grid never holds a pointer to a deleted viewport.
    grid->viewport = nullptr;
    viewport.reset();
    grid.reset();
}

void PianoRollComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff605e5f));
}

void PianoRollComponent::resized()
{
    viewport->setBounds (getLocalBounds());
    grid->setSize (grid->getStepWidth() * grid->getNumSteps() + grid->getLeftMargin(),
                   grid->getRowHeight() * grid->getNumRows());
}

} // namespace finchwork::widgets
