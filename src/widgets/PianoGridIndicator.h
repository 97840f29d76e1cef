#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace finchwork::widgets
{

class MidiGrid;

/** The thin play-position line of a MidiGrid; it takes no mouse clicks. */
class PianoGridIndicator : public juce::Component
{
public:
    /** Colour id of the play-position indicator; the look-and-feel sets it. */
    enum ColourIds
    {
        indicatorColourId = 0x99002007
    };

    explicit PianoGridIndicator (MidiGrid& owner);

    void paint (juce::Graphics&) override;

private:
    MidiGrid& grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoGridIndicator)
};

} // namespace finchwork::widgets
