/*
 * Fills its whole area with one looked-up colour and lets clicks through to what lies beneath.
 */
#include "widgets/PianoGridIndicator.h"

namespace finchwork::widgets
{

PianoGridIndicator::PianoGridIndicator (MidiGrid& owner) : grid (owner)
{
    setInterceptsMouseClicks (false, false);
}

void PianoGridIndicator::paint (juce::Graphics& g)
{
    g.fillAll (findColour (indicatorColourId));
}

} // namespace finchwork::widgets
