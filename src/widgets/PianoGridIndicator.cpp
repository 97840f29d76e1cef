#include "widgets/PianoGridIndicator.h"
#include "app/look/LumenstationColourIds.h"

namespace finchwork::widgets
{

PianoGridIndicator::PianoGridIndicator (MidiGrid& owner) : grid (owner)
{
    setInterceptsMouseClicks (false, false);
}

void PianoGridIndicator::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Lumenstation::indicatorColourId));
}

} // namespace finchwork::widgets
