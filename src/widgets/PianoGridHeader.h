#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace finchwork::widgets
{

class MidiGrid;

/** The strip of step numbers above a MidiGrid. A click reports its position
    along the strip to the grid. */
class PianoGridHeader : public juce::Component
{
public:
    /** Colour id of the step header's background; the look-and-feel sets it. */
    enum ColourIds
    {
        backgroundColourId = 0x99002006
    };

    explicit PianoGridHeader (MidiGrid& owner);

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void setStepPixels (int pixels) noexcept   { stepPixels = pixels; }
    int getStepPixels() const noexcept         { return stepPixels; }
    void setOffset (int pixels) noexcept       { offset = pixels; }
    int getOffset() const noexcept             { return offset; }
    void setAutoWidth (bool shouldAuto) noexcept { autoWidth = shouldAuto; }
    bool isAutoWidth() const noexcept          { return autoWidth; }

    static constexpr int height = 12;

private:
    int offset = 0;
    int stepPixels = 130;
    bool autoWidth = false;
    MidiGrid& grid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoGridHeader)
};

} // namespace finchwork::widgets
