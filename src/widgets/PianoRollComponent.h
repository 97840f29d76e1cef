#pragma once

#include "widgets/PianoGrid.h"

namespace finchwork::widgets
{

/** A PianoGrid inside a scrolling viewport, sized so that the whole grid can
    be scrolled: the vertical bar on the right, the horizontal bar at the top. */
class PianoRollComponent : public juce::Component
{
public:
    PianoRollComponent();
    ~PianoRollComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    PianoGrid& getGrid() noexcept           { return *grid; }
    juce::Viewport& getViewport() noexcept  { return *viewport; }

    static constexpr int scrollBarThickness = 12;

private:
    std::unique_ptr<PianoGrid> grid;
    std::unique_ptr<juce::Viewport> viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoRollComponent)
};

} // namespace finchwork::widgets
