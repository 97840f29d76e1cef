#pragma once

#include "FennickSequencerData.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
namespace Fennick
{

/** The step ruler above the note grid: the step numbers and one check box per step that turns
    the step on or off in the pattern. */
class SequencerIndex : public juce::Component
{
public:
    SequencerIndex() = default;

    void setPattern (PatternData* p)             { pattern = p; repaint(); }
    void setNumSteps (int n)                     { numSteps = n; updateSize(); repaint(); }
    int getNumSteps() const noexcept             { return numSteps; }
    void setStepWidth (float w)                  { stepWidth = w; updateSize(); repaint(); }
    float getStepWidth() const noexcept          { return stepWidth; }
    void setAccentColour (juce::Colour c)        { accent = c; repaint(); }
    juce::Colour getAccentColour() const noexcept { return accent; }
    void updateSize()                            { setSize ((int) (numSteps * stepWidth), (int) height); }
    /** Flips step s of the pattern (steps 0..63). */
    void toggleStep (int s);
    /** The check box of step s. */
    juce::Rectangle<float> checkBoxOf (int s) const noexcept;

    static constexpr float height = 22.0f;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    float stepWidth = 80.0f;
    int numSteps = 0;
    juce::Colour accent { 0xffffb608 };
    PatternData* pattern = nullptr;
};

/** The piano keys left of the note grid, one key per pitch row, highest at the top. */
class SequencerPiano : public juce::Component
{
public:
    SequencerPiano()                             { updateSize(); }

    void setKeyWidth (float w)                   { keyWidth = w; updateSize(); }
    void setRowHeight (float h)                  { rowHeight = h; updateSize(); }
    float getKeyWidth() const noexcept           { return keyWidth; }
    float getRowHeight() const noexcept          { return rowHeight; }
    void updateSize()                            { setSize ((int) keyWidth, (int) (rows * rowHeight + 12)); }

    static constexpr int rows = 128;

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    float keyWidth = 52.0f, rowHeight = 18.0f, blackKeyShare = 0.5f;
};

} // namespace Fennick
} // namespace Lumenstation
